// What the enable-database run hands DesignGraft besides the main window's own texts.
#ifndef OUTFITTER_OUTFITTER_ENABLE_RUN_H
#define OUTFITTER_OUTFITTER_ENABLE_RUN_H

#include <string>
#include <vector>

namespace outfitter {

// The chosen note IDs as DesignGraft reads them: joined by ":", no separator at either end.
std::string FormIdListText(const std::vector<std::string> &formIds);

}  // namespace outfitter

#endif
