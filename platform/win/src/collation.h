// Linguistic ordering of texts for CompareString: symbols before digits before letters,
// accented letters next to their base letter, case and accents deciding only between texts
// that are otherwise equal.
#pragma once

#include <string_view>

namespace win::collation {

struct Options {
    bool ignoreCase = false;
    bool ignoreNonSpace = false;  // accents and other marks
    bool ignoreSymbols = false;
};

// Negative, zero or positive as first sorts before, with or after second.
int Compare(std::u16string_view first, std::u16string_view second, const Options &options);

}  // namespace win::collation
