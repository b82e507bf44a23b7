// TavoInsertTavoClientSubform: adds a reference to the "Tavo Client" subform at the end of the
// body of each chosen form that does not hold one yet.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine_state.h"
#include "list_token.h"
#include "notes/subform_target.h"
#include "step_unit.h"
#include "tavo/design_elements.h"
#include "tavo/note_id.h"

using namespace designgraft;

namespace {

constexpr const char *kBodyItem = "$Body";

std::string OpenedFormLine(const std::string &name, NOTEID noteId)
{
    return "DLL: Form '" + name + "' (" + tavo::NoteIdText(noteId) + ") initialized and opened...";
}

// Reads the whole list before any form is touched, so a list that does not match its count
// changes nothing. false after logging why.
bool ReadChosenForms(const char *formIdList, int32_t count, std::vector<NOTEID> &ids)
{
    switch (ReadFormIdList(formIdList, count, ids)) {
    case FormIdListResult::Read: return true;
    case FormIdListResult::TooFewFields:
        Log("DLL: The form ID list holds fewer IDs than the count given. Aborting...");
        return false;
    case FormIdListResult::FieldTooLong:
        Log("DLL: A form ID in the list is longer than 15 characters. Aborting...");
        return false;
    }
    return false;
}

// The form the loop is at, so that a failure's line can name it: by name once it is open, by
// note ID before (an ID that names no form has no name).
struct FormAtWork {
    NOTEID id = 0;
    std::string name;
    bool named = false;

    std::string Label() const
    {
        return named ? "the form '" + name + "' (" + tavo::NoteIdText(id) + ")"
                     : "note " + tavo::NoteIdText(id);
    }
};

void LogFailure(const FormAtWork &form, const std::string &reason)
{
    Log(std::string("DLL: Error inserting '") + tavo::kClientSubform + "' subform into " +
            form.Label() + ": " + reason,
        DESIGNGRAFT_LOG_ERROR);
}

}  // namespace

extern "C" DESIGNGRAFT_EXPORT int32_t WINAPI TavoInsertTavoClientSubform(const char *formIdList,
                                                                         int32_t count)
{
    std::optional<FormAtWork> atWork;  // none until the loop reaches the first form
    try {
        Log("DLL: SUBFORM insertion initialized...");
        std::vector<NOTEID> ids;
        if (!ReadChosenForms(formIdList, count, ids)) return -1;
        LNDatabase &target = TargetDb();
        StepUnit step;
        LNSubform subform;
        if (target.GetSubform(LNString(tavo::kClientSubform), &subform) != LNNOERROR) return -1;
        ThrowOnFailure(subform.Open(0));
        Log(std::string("DLL: '") + tavo::kClientSubform +
            "' subform opened and prepared for insertion.");

        LNForm form;
        LNRichText body;
        LNRTCursor cursor;
        LNRTSubform reference;
        for (const NOTEID noteId : ids) {
            atWork = FormAtWork{noteId, std::string(), false};
            target.GetNote(noteId, &form);
            ThrowOnFailure(form.Open(0));
            atWork->name = AnsiText(form.GetName());
            atWork->named = true;
            Log(OpenedFormLine(atWork->name, noteId));
            // A cursor on a body that is not there would insert into nothing and save the form
            // unchanged, reporting success.
            if (const auto why = LNWhySubformCannotBeAppended(form)) {
                LogFailure(*atWork, *why);
                return -1;
            }
            form.GetItem(LNString(kBodyItem), &body);
            if (body.GetRTSubform(LNString(tavo::kClientSubform), &reference) == NotFoundStatus) {
                ThrowOnFailure(body.GetCursor(&cursor));
                cursor.GotoLast(LNRTTYPE_ELEMENT);
                cursor++;
                body.InsertSubform(subform, &cursor);
                subform.Close();
                form.Save(0);
                Log(std::string("DLL: '") + tavo::kClientSubform +
                    "' subform inserted and form saved.");
            } else {
                Log(std::string("DLL: '") + tavo::kClientSubform +
                    "' signature found in the body of the form. Skipping...");
            }
        }
        step.Commit();
        Log("DLL: SUBFORM insertion finished.");
        return 0;
    } catch (LNSTATUS status) {
        // The caller adds its own line for the step; forms saved before are undone with it.
        if (atWork) LogFailure(*atWork, NotesErrorText(status));
        return -1;
    } catch (...) {
        if (atWork) LogFailure(*atWork, "Unknown error occured!");
        return -1;
    }
}
