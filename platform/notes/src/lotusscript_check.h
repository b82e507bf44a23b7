// The structural check behind NSFNoteLSCompile: section markers, Sub/Function/Property/
// Class/Type blocks and string literals. It does not type-check statements.
#ifndef OUTFITTER_NOTES_LOTUSSCRIPT_CHECK_H
#define OUTFITTER_NOTES_LOTUSSCRIPT_CHECK_H

#include <optional>
#include <string>

namespace lnimpl {

// nullopt when the script is well formed, else "Line N: reason".
std::optional<std::string> CheckLotusScript(const std::string &script);

}  // namespace lnimpl

#endif
