// The two exports without a user interface: the forms of a database and the fields of a form.
#include <cstring>
#include <new>

#include "database_forms.h"
#include "export_call.h"
#include "form_fields.h"
#include "picker_text.h"
#include "result_buffer.h"

using namespace pickers;

namespace {

// The records copied into one new zero-filled block stored through out (null for none).
// False when the block could not be allocated.
template <class Record>
bool HandOutRecords(const std::vector<Record> &records, Record **out)
{
    if (records.empty()) {
        *out = nullptr;
        return true;
    }
    *out = static_cast<Record *>(AllocateResultBlock(records.size() * sizeof(Record)));
    if (!*out) return false;
    std::memcpy(*out, records.data(), records.size() * sizeof(Record));
    return true;
}

}  // namespace

extern "C" int32_t WINAPI TavoGetForms(LPCWSTR serverName, LPCWSTR databaseName, FormRecord **forms,
                                       int32_t *formCount, int32_t terminateSession)
{
    return RunExport(terminateSession, [&] {
        if (!forms || !formCount || !EnsureNotesSession()) return TAVO_PICKER_FAILED;
        const auto records = BuildFormList(ArgumentText(serverName), ArgumentText(databaseName));
        if (!HandOutRecords(records, forms)) return TAVO_PICKER_FAILED;
        *formCount = static_cast<int32_t>(records.size());
        return TAVO_PICKER_CHOSEN;
    });
}

extern "C" int32_t WINAPI TavoGetFormFields(LPCWSTR serverName, LPCWSTR databaseName,
                                            LPCWSTR formNameOrAlias, FieldRecord **fields,
                                            int32_t *fieldCount, int32_t terminateSession)
{
    return RunExport(terminateSession, [&] {
        if (!fields || !fieldCount || !EnsureNotesSession()) return TAVO_PICKER_FAILED;
        *fields = nullptr;
        *fieldCount = -1;
        const auto records = ListFormFields(ArgumentText(serverName), ArgumentText(databaseName),
                                            ArgumentText(formNameOrAlias));
        if (!HandOutRecords(records, fields)) throw std::bad_alloc();
        *fieldCount = static_cast<int32_t>(records.size());
        return TAVO_PICKER_CHOSEN;
    });
}
