// The program's four about texts, shown by the splash screen and by the about box.
#ifndef OUTFITTER_OUTFITTER_ABOUT_TEXTS_H
#define OUTFITTER_OUTFITTER_ABOUT_TEXTS_H

#include "suite_version.h"

namespace outfitter {

inline constexpr const char *kAboutTitle = "DbOutfitter - rel. " OUTFITTER_VERSION;
inline constexpr const char *kAboutVersion = "Version " OUTFITTER_VERSION;
// Each line fits the box's width in the reference font.
inline constexpr const char *kAboutNotice =
    "Copyright (c) Tavo d.o.o. All rights reserved.\r"
    "Protected by copyright law and international treaties.\r"
    "Unauthorized copying or distribution is prohibited.";
inline constexpr const char *kAboutPortions =
    "Portions of this program use the Lotus Notes/Domino\r"
    "programming interfaces of the installed Notes client.";

}  // namespace outfitter

#endif
