// The arrays that NotesUtilities hands to its clients, built from the picker library's records
// and alias texts. Each builder leaves its out VARIANT VT_EMPTY when it fails (no memory), so a
// caller keeps the rest of its results.
#pragma once

#include <span>
#include <string_view>

#include "com/oleauto.h"
#include "notespickers/notes_pickers.h"

namespace comlayer {

// VT_ARRAY | VT_VARIANT, bounds 0 to forms.size() - 1 and 0 to 2: (i, 0) the name, (i, 1) the
// alias text unsplit (both VT_BSTR), (i, 2) the note ID's bits as VT_I4.
HRESULT FormsToVariantArray(std::span<const FormRecord> forms, VARIANT &out);

// VT_ARRAY | VT_VARIANT, bounds 0 to fields.size() - 1 and 0 to 1: (i, 0) the name (VT_BSTR),
// (i, 1) the field type widened to VT_I4.
HRESULT FieldsToVariantArray(std::span<const FieldRecord> fields, VARIANT &out);

// Splits an alias text at "|" into VT_ARRAY | VT_BSTR, bounds 0 to count - 1, each part trimmed
// of leading and trailing characters up to the space. A text without "|" is kept whole, not
// trimmed. Returns the number of elements, or -1 (out left VT_EMPTY) when it fails.
LONG SplitAliases(std::u16string_view aliasText, VARIANT &out);

}  // namespace comlayer
