#include "database_forms.h"

#include "database_access.h"
#include "picker_text.h"

namespace pickers {

namespace {

// Copies what the API gives for one form into its record; false when its note cannot be
// opened (the record then stays empty).
bool ReadForm(LNForm form, FormRecord &record)
{
    if (form.Open(0) != LNNOERROR) return false;
    WriteBounded(TranslateNotesText(form.GetName(), TAVO_FORM_NAME_UNITS), record.Name,
                 TAVO_FORM_NAME_UNITS);
    WriteBounded(TranslateNotesText(form.GetAlias(), TAVO_FORM_ALIAS_UNITS), record.Aliases,
                 TAVO_FORM_ALIAS_UNITS);
    record.NoteID = form.GetNoteID();
    form.Close();
    return true;
}

}  // namespace

std::vector<FormRecord> BuildFormList(std::u16string_view server, std::u16string_view database)
{
    OpenedDatabase opened(server, database);
    LNFormArray forms;
    const LNSTATUS status = opened.Get().GetForms(&forms);
    if (status == NotFoundStatus) return {};
    if (status != LNNOERROR) throw status;

    std::vector<FormRecord> records(static_cast<std::size_t>(forms.GetCount()), FormRecord{});
    for (LNINT i = 0; i < forms.GetCount(); ++i)
        ReadForm(forms[i], records[i]);
    return records;
}

}  // namespace pickers
