// TavoInsertTavoClientSubform: adds a reference to the "Tavo Client" subform at the end of the
// body of each chosen form that does not hold one yet.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine_state.h"
#include "list_token.h"
#include "step_unit.h"

using namespace designgraft;

namespace {

constexpr const char *kClientSubform = "Tavo Client";
constexpr const char *kBodyItem = "$Body";

std::string OpenedFormLine(const LNForm &form, NOTEID noteId)
{
    char noteIdText[16];
    std::snprintf(noteIdText, sizeof noteIdText, "NT%08X", static_cast<unsigned>(noteId));
    return "DLL: Form '" + AnsiText(form.GetName()) + "' (" + noteIdText +
           ") initialized and opened...";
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

}  // namespace

extern "C" DESIGNGRAFT_EXPORT int32_t WINAPI TavoInsertTavoClientSubform(const char *formIdList,
                                                                         int32_t count)
{
    try {
        Log("DLL: SUBFORM insertion initialized...");
        std::vector<NOTEID> ids;
        if (!ReadChosenForms(formIdList, count, ids)) return -1;
        LNDatabase &target = TargetDb();
        StepUnit step;
        LNSubform subform;
        if (target.GetSubform(LNString(kClientSubform), &subform) != LNNOERROR) return -1;
        ThrowOnFailure(subform.Open(0));
        Log("DLL: 'Tavo Client' subform opened and prepared for insertion.");

        LNForm form;
        LNRichText body;
        LNRTCursor cursor;
        LNRTSubform reference;
        for (const NOTEID noteId : ids) {
            target.GetNote(noteId, &form);
            ThrowOnFailure(form.Open(0));
            Log(OpenedFormLine(form, noteId));
            form.GetItem(LNString(kBodyItem), &body);
            if (body.GetRTSubform(LNString(kClientSubform), &reference) == NotFoundStatus) {
                ThrowOnFailure(body.GetCursor(&cursor));
                cursor.GotoLast(LNRTTYPE_ELEMENT);
                cursor++;
                body.InsertSubform(subform, &cursor);
                subform.Close();
                form.Save(0);
                Log("DLL: 'Tavo Client' subform inserted and form saved.");
            } else {
                Log("DLL: 'Tavo Client' signature found in the body of the form. Skipping...");
            }
        }
        step.Commit();
        Log("DLL: SUBFORM insertion finished.");
        return 0;
    } catch (...) {
        // The caller reports the failure; forms saved before are undone with the step.
        return -1;
    }
}
