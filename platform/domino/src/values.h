// Texts and lists of texts between COM and the Notes store: BSTRs in and out, item values as
// one-dimensional SAFEARRAYs of BSTR.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "com/oaidl.h"

namespace domino {

// UTF-8 of the whole BSTR (its length, not its first NUL); null is the empty text. Nothing
// when it holds a NUL: passed on, the text would end there ("apps/x.nsf\0../../etc/passwd"
// would open apps/x.nsf), so such a text is refused, never cut.
std::optional<std::string> textOf(BSTR text);
BSTR newBstr(const std::string &text);

// A value given for an item: a BSTR, or an array of BSTRs (or of VARIANTs holding BSTRs, as
// late-bound clients build them) of one dimension, directly or by reference.
struct ItemValue {
    std::vector<std::string> texts;
    bool isList = false;
};
enum class ValueProblem {
    None,
    NotText,           // another type of value, or an array of other values or dimensions
    HoldsNul,          // a text holding a NUL
    BoundsOutOfRange,  // an array whose last index does not fit a LONG
};
// The problem as the second half of a sentence; "" for None.
const char *problemText(ValueProblem problem);
// Nothing, with the problem, for a value that is not such a text or list.
std::optional<ItemValue> itemValueOf(const VARIANT &value, ValueProblem &problem);

// `texts` as VT_ARRAY|VT_BSTR with lower bound 0.
HRESULT textArray(const std::vector<std::string> &texts, VARIANT *out);

}  // namespace domino
