/*
 * Checks whether a subform can be appended to a note: the first item named $Body, in any case,
 * must exist and be rich text, or a reason is returned.
 */
#include "notes/subform_target.h"

#include <algorithm>

#include "win/case_folding.h"

namespace notes::admin {

std::optional<std::string> WhySubformCannotBeAppended(const std::vector<Item> &items)
{
    const auto body = std::find_if(items.begin(), items.end(), [](const Item &item) {
        return win::text::EqualsIgnoringCase(item.name, "$Body");
    });
    if (body == items.end()) return "it has no $Body item";
    if (body->type != ItemType::RichText) return "its $Body item is not rich text";
    return std::nullopt;
}

}  // namespace notes::admin
