/*
 * Compares two item lists regardless of order: equal lengths, and each item of the first equals
 * some item of the second.
 */
#include "notes/same_items.h"

#include <algorithm>

namespace notes::admin {

bool SameItems(const std::vector<Item> &first, const std::vector<Item> &second)
{
    if (first.size() != second.size()) return false;
    return std::all_of(first.begin(), first.end(), [&second](const Item &item) {
        return std::find(second.begin(), second.end(), item) != second.end();
    });
}

}  // namespace notes::admin
