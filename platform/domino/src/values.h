// Texts and lists of texts between COM and the Notes store: BSTRs in and out, item values as
// one-dimensional SAFEARRAYs of BSTR.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "com/oaidl.h"

namespace domino {

std::string textOf(BSTR text);  // UTF-8; null is the empty text
BSTR newBstr(const std::string &text);

// A value given for an item: a BSTR, or an array of BSTRs (or of VARIANTs holding BSTRs, as
// late-bound clients build them) of one dimension, directly or by reference. Nothing for any
// other value.
struct ItemValue {
    std::vector<std::string> texts;
    bool isList = false;
};
std::optional<ItemValue> itemValueOf(const VARIANT &value);

// `texts` as VT_ARRAY|VT_BSTR with lower bound 0.
HRESULT textArray(const std::vector<std::string> &texts, VARIANT *out);

}  // namespace domino
