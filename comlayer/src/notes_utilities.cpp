/*
 * Implements each NotesUtilities method as a MethodFrame, built from that method's outs, running a
 * lambda. The lambda calls the same-named picker export with null inputs read as empty text and
 * kTerminateSession. Each block the library returns is held in a GlobalBlock, which frees it when
 * the lambda returns or throws. Only when the result is TAVO_PICKER_CHOSEN are the blocks turned
 * into BSTRs or VARIANT arrays, with record lists first checked against their block's size. Cancel
 * and failure results pass back unchanged and leave the outs empty.
 */
#include "notes_utilities.h"

#include <optional>
#include <span>

#include "automation_text.h"
#include "global_block.h"
#include "method_frame.h"
#include "notespickers/notes_pickers.h"
#include "variant_arrays.h"

namespace comlayer {

namespace {

// Every call asks the library to end its Notes session afterwards, so the object holds none.
constexpr int32_t kTerminateSession = 1;

// The text of a block the library filled, read no further than the block reaches.
std::u16string BlockText(const GlobalBlock<WCHAR> &block)
{
    // The unit limit comes from the block's size: a 10-byte block is read as at most 5 units, and
    // a null block has 0 bytes, giving empty text and so a null BSTR.
    return BufferText(block.Get(), block.Bytes() / sizeof(WCHAR));
}

BSTR BlockBstr(const GlobalBlock<WCHAR> &block) { return NewBstr(BlockText(block)); }

// The records of a block, or nothing when the count does not fit the block.
template <class Record>
std::optional<std::span<const Record>> RecordsOf(const GlobalBlock<Record> &block, int32_t count)
{
    // A zero count gives an empty span even for a null block. Otherwise the count must be positive
    // and fit whole records into the block: a 100-byte block of 24-byte records holds 4, so a
    // count of 5 is refused.
    if (count == 0) return std::span<const Record>();
    if (count < 0 || static_cast<size_t>(count) > block.Bytes() / sizeof(Record))
        return std::nullopt;
    return std::span<const Record>(block.Get(), static_cast<size_t>(count));
}

}  // namespace

HRESULT TNotesUtilities::TavoComboGetDatabase(BSTR *SelectedServer, BSTR *SelectedDatabase,
                                              BSTR DialogTitle, LONG *ReturnValue)
{
    return MethodFrame({SelectedServer, SelectedDatabase}, {}, {}).Run(ReturnValue, [&]() -> LONG {
        GlobalBlock<WCHAR> server, database;
        // GlobalBlock::Out hands the library the address to fill; each block starts null.
        const LONG result = ::TavoComboGetDatabase(server.Out(), database.Out(),
                                                   InText(DialogTitle), kTerminateSession);
        if (result == TAVO_PICKER_CHOSEN) {
            *SelectedServer = BlockBstr(server);
            *SelectedDatabase = BlockBstr(database);
        }
        return result;
    });
}

HRESULT TNotesUtilities::TavoGetDatabase(BSTR ServerName, BSTR *SelectedDatabase, BSTR DialogTitle,
                                         LONG *ReturnValue)
{
    return MethodFrame({SelectedDatabase}, {}, {}).Run(ReturnValue, [&]() -> LONG {
        GlobalBlock<WCHAR> database;
        const LONG result = ::TavoGetDatabase(InText(ServerName), database.Out(),
                                              InText(DialogTitle), kTerminateSession);
        if (result == TAVO_PICKER_CHOSEN) *SelectedDatabase = BlockBstr(database);
        return result;
    });
}

HRESULT TNotesUtilities::TavoGetServer(BSTR *SelectedServer, BSTR DialogTitle, LONG *ReturnValue)
{
    return MethodFrame({SelectedServer}, {}, {}).Run(ReturnValue, [&]() -> LONG {
        GlobalBlock<WCHAR> server;
        const LONG result = ::TavoGetServer(server.Out(), InText(DialogTitle), kTerminateSession);
        if (result == TAVO_PICKER_CHOSEN) *SelectedServer = BlockBstr(server);
        return result;
    });
}

HRESULT TNotesUtilities::TavoGetDBForm(BSTR ServerName, BSTR DatabaseName, BSTR *SelectedFormName,
                                       VARIANT *SelectedFormAliasArray,
                                       LONG *SelectedFormAliasCount, BSTR DialogTitle,
                                       LONG *ReturnValue)
{
    // SelectedFormAliasCount is only checked by the frame, so it is written solely on the chosen
    // path.
    return MethodFrame({SelectedFormName}, {SelectedFormAliasArray}, {SelectedFormAliasCount})
        .Run(ReturnValue, [&]() -> LONG {
            GlobalBlock<WCHAR> name, aliases;
            const LONG result =
                ::TavoGetDBForm(InText(ServerName), InText(DatabaseName), name.Out(), aliases.Out(),
                                InText(DialogTitle), kTerminateSession);
            if (result == TAVO_PICKER_CHOSEN) {
                *SelectedFormName = BlockBstr(name);
                *SelectedFormAliasCount = SplitAliases(BlockText(aliases), *SelectedFormAliasArray);
            }
            return result;
        });
}

HRESULT TNotesUtilities::TavoGetFormFields(BSTR ServerName, BSTR DatabaseName, BSTR FormNameOrAlias,
                                           VARIANT *Fields, LONG *FieldCount, LONG *ReturnValue)
{
    return MethodFrame({}, {Fields}, {FieldCount}).Run(ReturnValue, [&]() -> LONG {
        GlobalBlock<FieldRecord> records;
        // Starting at 0 keeps the count defined when the library does not write it.
        int32_t count = 0;
        const LONG result =
            ::TavoGetFormFields(InText(ServerName), InText(DatabaseName), InText(FormNameOrAlias),
                                records.Out(), &count, kTerminateSession);
        if (result == TAVO_PICKER_CHOSEN) {
            // A list that cannot be built leaves Fields empty; the count and result stand.
            if (const auto fields = RecordsOf(records, count))
                FieldsToVariantArray(*fields, *Fields);
            *FieldCount = count;
        }
        return result;
    });
}

HRESULT TNotesUtilities::TavoGetForms(BSTR ServerName, BSTR DatabaseName, VARIANT *Forms,
                                      LONG *FormCount, LONG *ReturnValue)
{
    return MethodFrame({}, {Forms}, {FormCount}).Run(ReturnValue, [&]() -> LONG {
        GlobalBlock<FormRecord> records;
        int32_t count = 0;
        const LONG result = ::TavoGetForms(InText(ServerName), InText(DatabaseName), records.Out(),
                                           &count, kTerminateSession);
        if (result == TAVO_PICKER_CHOSEN) {
            // A list that cannot be built leaves Forms empty; the count and result stand.
            if (const auto forms = RecordsOf(records, count)) FormsToVariantArray(*forms, *Forms);
            *FormCount = count;
        }
        return result;
    });
}

}  // namespace comlayer
