// TavoInsertTavoClientSubform: adds a reference to the "Tavo Client" subform at the end of the
// body of each chosen form that does not hold one yet.
#include <cstdint>
#include <string>
#include <vector>

#include "engine_state.h"
#include "list_token.h"
#include "notes/subform_target.h"
#include "step_unit.h"
#include "tavo/design_elements.h"
#include "tavo/log_line.h"

using namespace designgraft;

namespace {

constexpr const char *kBodyItem = "$Body";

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
        if (target.GetSubform(LNString(tavo::kClientSubform), &subform) != LNNOERROR) return -1;
        ThrowOnFailure(subform.Open(0));
        Log(std::string("DLL: '") + tavo::kClientSubform +
            "' subform opened and prepared for insertion.");

        LNForm form;
        LNRichText body;
        LNRTCursor cursor;
        LNRTSubform reference;
        for (const NOTEID noteId : ids) {
            target.GetNote(noteId, &form);
            ThrowOnFailure(form.Open(0));
            Log(tavo::FormOpenedLine(AnsiText(form.GetName()), noteId));
            // A cursor on a body that is not there would insert into nothing and save the form
            // unchanged, reporting success. The call fails instead, as on any other failure
            // (the caller's line carries it; the forms saved before are undone with the step).
            if (LNWhySubformCannotBeAppended(form)) return -1;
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
    } catch (...) {
        // The caller reports the failure; forms saved before are undone with the step.
        return -1;
    }
}
