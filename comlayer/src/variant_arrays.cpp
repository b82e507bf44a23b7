/*
 * Turns the picker library's form and field records into two-dimensional VARIANT grids, and splits
 * a form's alias text into a BSTR vector. Each builder creates its SAFEARRAY inside an ArrayHolder
 * and fills it cell by cell. The out VARIANT is reset with VariantInit first and receives the
 * array only at the end. Any early return or bad_alloc on the way lets the holder destroy the
 * half-filled array, so the caller gets either a complete array or VT_EMPTY.
 */
#include "variant_arrays.h"

#include <cstddef>
#include <new>
#include <vector>

#include "automation_text.h"

namespace comlayer {

namespace {

// Owns an array until it is handed to the out VARIANT.
class ArrayHolder {
public:
    explicit ArrayHolder(SAFEARRAY *array) : array_(array) {}
    ~ArrayHolder()
    {
        // Runs on every return that comes before HandTo; SafeArrayDestroy also frees the BSTRs and
        // VARIANTs already stored in the elements.
        if (array_) SafeArrayDestroy(array_);
    }
    ArrayHolder(const ArrayHolder &) = delete;
    ArrayHolder &operator=(const ArrayHolder &) = delete;

    SAFEARRAY *Get() const { return array_; }
    void HandTo(VARIANT &out, VARTYPE elementType)
    {
        out.vt = static_cast<VARTYPE>(VT_ARRAY | elementType);
        out.parray = array_;
        // Cleared so the destructor no longer destroys the array that out now owns.
        array_ = nullptr;
    }

private:
    SAFEARRAY *array_;
};

// Element (row, column) of a two-dimensional VARIANT array; the array owns what is stored there.
VARIANT &Cell(SAFEARRAY *array, LONG row, LONG column)
{
    LONG index[2] = {row, column};
    void *cell = nullptr;
    // A failed lookup is thrown as bad_alloc so that BuildGrid's single handler reports it as
    // E_OUTOFMEMORY, like any allocation failure.
    if (FAILED(SafeArrayPtrOfIndex(array, index, &cell))) throw std::bad_alloc();
    return *static_cast<VARIANT *>(cell);
}

void StoreText(VARIANT &cell, std::u16string_view text)
{
    cell.bstrVal = NewBstr(text);
    // The type is set only after the string is in place, so if NewBstr throws, the cell stays
    // VT_EMPTY and destroying the grid frees nothing stray.
    cell.vt = VT_BSTR;
}

void StoreLong(VARIANT &cell, LONG value)
{
    cell.vt = VT_I4;
    cell.lVal = value;
}

// Fills a new rows x columns VARIANT array row by row through `fillRow` and hands it to `out`.
template <class Record, class FillRow>
HRESULT BuildGrid(std::span<const Record> records, ULONG columns, VARIANT &out, FillRow fillRow)
{
    VariantInit(&out);
    // Zero lower bounds on both dimensions; two records with three columns, for example, give a 2
    // x 3 grid.
    SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(records.size()), 0}, {columns, 0}};
    ArrayHolder grid(SafeArrayCreate(VT_VARIANT, 2, bounds));
    if (!grid.Get()) return E_OUTOFMEMORY;
    try {
        for (size_t row = 0; row < records.size(); ++row)
            fillRow(grid.Get(), static_cast<LONG>(row), records[row]);
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    }
    grid.HandTo(out, VT_VARIANT);
    return S_OK;
}

// A text field of a packed record, read without taking an unaligned WCHAR pointer.
template <class Record, size_t offset>
std::u16string RecordText(const Record &record, size_t units)
{
    return BufferText(reinterpret_cast<const unsigned char *>(&record) + offset, units);
}

// Any code unit up to and including the space counts as padding, so tabs, line breaks and other
// control characters are trimmed too.
bool IsTrimmed(char16_t c) { return c <= u' '; }

std::u16string_view Trim(std::u16string_view text)
{
    while (!text.empty() && IsTrimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsTrimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::u16string_view> AliasParts(std::u16string_view text)
{
    std::vector<std::u16string_view> parts;
    // Each pass cuts at the first bar of what remains, so "A | B|C " gives "A", "B" and "C". The
    // final part is pushed as it stands: it is trimmed only if some bar was found, and an empty
    // text still yields one empty part.
    for (size_t bar = text.find(u'|'); bar != std::u16string_view::npos; bar = text.find(u'|')) {
        parts.push_back(Trim(text.substr(0, bar)));
        text = Trim(text.substr(bar + 1));
    }
    parts.push_back(text);
    return parts;
}

}  // namespace

HRESULT FormsToVariantArray(std::span<const FormRecord> forms, VARIANT &out)
{
    return BuildGrid(forms, 3, out, [](SAFEARRAY *grid, LONG row, const FormRecord &form) {
        StoreText(Cell(grid, row, 0),
                  RecordText<FormRecord, offsetof(FormRecord, Name)>(form, TAVO_FORM_NAME_UNITS));
        StoreText(Cell(grid, row, 1), RecordText<FormRecord, offsetof(FormRecord, Aliases)>(
                                          form, TAVO_FORM_ALIAS_UNITS));
        StoreLong(Cell(grid, row, 2), static_cast<LONG>(form.NoteID));
    });
}

HRESULT FieldsToVariantArray(std::span<const FieldRecord> fields, VARIANT &out)
{
    return BuildGrid(fields, 2, out, [](SAFEARRAY *grid, LONG row, const FieldRecord &field) {
        StoreText(Cell(grid, row, 0), RecordText<FieldRecord, offsetof(FieldRecord, Name)>(
                                          field, TAVO_FIELD_NAME_UNITS));
        StoreLong(Cell(grid, row, 1), field.FieldType);
    });
}

LONG SplitAliases(std::u16string_view aliasText, VARIANT &out)
{
    VariantInit(&out);
    try {
        const std::vector<std::u16string_view> parts = AliasParts(aliasText);
        ArrayHolder array(SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(parts.size())));
        if (!array.Get()) return -1;
        for (LONG i = 0; i < static_cast<LONG>(parts.size()); ++i) {
            void *slot = nullptr;
            if (FAILED(SafeArrayPtrOfIndex(array.Get(), &i, &slot))) return -1;
            *static_cast<BSTR *>(slot) = NewBstr(parts[static_cast<size_t>(i)]);
        }
        array.HandTo(out, VT_BSTR);
        return static_cast<LONG>(parts.size());
    } catch (const std::bad_alloc &) {
        return -1;
    }
}

}  // namespace comlayer
