// Where a line of LotusScript source stands, in the layout the Notes script editor writes:
// sections opened by marker lines, procedures between their "Sub" and "End Sub" lines. The
// database-script patching checks its result with these before it reports a line as added.
#ifndef OUTFITTER_TAVO_SCRIPT_LAYOUT_H
#define OUTFITTER_TAVO_SCRIPT_LAYOUT_H

#include <string_view>

namespace tavo {

// Whether a line that starts with `lineStart` stands in a section whose marker line starts
// with `sectionMarker` (followed by ":" or the line end). text has its line ends as "\n".
bool HasLineInSection(std::string_view text, std::string_view sectionMarker,
                      std::string_view lineStart);

// Whether a line that starts with `lineStart` stands inside the Sub `subName` (after its
// "Sub" line, before its "End Sub" line) in such a section. Keywords and the name are
// compared without case, as LotusScript reads them.
bool HasLineInSub(std::string_view text, std::string_view sectionMarker, std::string_view subName,
                  std::string_view lineStart);

}  // namespace tavo

#endif
