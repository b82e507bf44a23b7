/*
 * Lists the fields of one form as fixed-size records. The form is found by name or alias in an
 * opened database, its form fields are read, and each field gets a bounded name and a suite field
 * type from MapFieldType.
 */
#include "form_fields.h"

#include <array>

#include "database_access.h"
#include "picker_text.h"

namespace pickers {

namespace {

constexpr std::size_t kFormTextBytes = 1024;
constexpr LNINT kFirstFieldType = LNFIELDTYPE_TEXT;

// Indexed by API code - 44: the suite's order differs from the API's.
constexpr std::array<uint8_t, 10> kFieldTypes = {
    TAVO_LNFIELDTYPE_TEXT,     TAVO_LNFIELDTYPE_TIME,      TAVO_LNFIELDTYPE_NUMBER,
    TAVO_LNFIELDTYPE_KEYWORDS, TAVO_LNFIELDTYPE_RICH_TEXT, TAVO_LNFIELDTYPE_FORMULA,
    TAVO_LNFIELDTYPE_PASSWORD, TAVO_LNFIELDTYPE_NAMES,     TAVO_LNFIELDTYPE_AUTHORS,
    TAVO_LNFIELDTYPE_READERS,
};

}  // namespace

uint8_t MapFieldType(int32_t apiFieldType)
{
    // Widening to 64 bits keeps the subtraction from overflowing for any int32. For example,
    // kFirstFieldType + 1 gives index 1, TAVO_LNFIELDTYPE_TIME, while anything outside the ten
    // entries gives TAVO_LNFIELDTYPE_UNKNOWN.
    const int64_t index = int64_t{apiFieldType} - kFirstFieldType;
    if (index < 0 || index >= static_cast<int64_t>(kFieldTypes.size()))
        return TAVO_LNFIELDTYPE_UNKNOWN;
    return kFieldTypes[static_cast<std::size_t>(index)];
}

std::vector<FieldRecord> ListFormFields(std::u16string_view server, std::u16string_view database,
                                        std::u16string_view formNameOrAlias)
{
    OpenedDatabase opened(server, database);
    LNForm form;
    // Each Notes step goes through CheckNotes before the next one uses its result; the form name
    // is converted within kFormTextBytes.
    CheckNotes(opened.Get().GetFormXYZ(NotesArgument(formNameOrAlias, kFormTextBytes), &form));
    CheckNotes(form.Open(0));
    LNFormFieldArray fields;
    CheckNotes(form.GetFormFields(LNRTTYPE_FORM_FIELD, &fields));

    // Every record starts zeroed before its name and type are written, and a form without fields
    // gives an empty vector.
    std::vector<FieldRecord> records(static_cast<std::size_t>(fields.GetCount()), FieldRecord{});
    for (LNINT i = 0; i < fields.GetCount(); ++i) {
        const LNFormField &field = fields[i];
        WriteBounded(TranslateNotesText(field.GetName(), TAVO_FIELD_NAME_UNITS), records[i].Name,
                     TAVO_FIELD_NAME_UNITS);
        records[i].FieldType = MapFieldType(field.GetType());
    }
    return records;
}

}  // namespace pickers
