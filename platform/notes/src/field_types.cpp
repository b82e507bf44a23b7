// The names of the field types of form bodies: one table for every reader and writer of
// design text, so that they never spell a type differently.
#include "notes/admin.h"

#include <iterator>

namespace notes::admin {
namespace {

constexpr const char *kFieldTypeNames[] = {
    "text",    "datetime", "number", "keyword", "richtext",
    "formula", "password", "names",  "authors", "readers",
};
constexpr int kFieldTypeCount = static_cast<int>(std::size(kFieldTypeNames));
static_assert(LNFIELDTYPE_READERS - LNFIELDTYPE_TEXT + 1 == kFieldTypeCount);

}  // namespace

const char *FieldTypeName(int fieldType)
{
    const int index = fieldType - LNFIELDTYPE_TEXT;
    return index >= 0 && index < kFieldTypeCount ? kFieldTypeNames[index] : nullptr;
}

std::optional<int> FieldTypeNamed(const std::string &name)
{
    for (int index = 0; index < kFieldTypeCount; ++index) {
        if (name == kFieldTypeNames[index]) return LNFIELDTYPE_TEXT + index;
    }
    return std::nullopt;
}

std::vector<std::string> FieldTypeNames()
{
    return {std::begin(kFieldTypeNames), std::end(kFieldTypeNames)};
}

}  // namespace notes::admin
