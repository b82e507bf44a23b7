// The program's four about texts, shown by the splash screen and by the about box.
#ifndef OUTFITTER_OUTFITTER_ABOUT_TEXTS_H
#define OUTFITTER_OUTFITTER_ABOUT_TEXTS_H

#include "suite_version.h"

namespace outfitter {

inline constexpr const char *kAboutTitle = "DbOutfitter - rel. " OUTFITTER_VERSION;
inline constexpr const char *kAboutVersion = "Version " OUTFITTER_VERSION;
inline constexpr const char *kAboutNotice =
    "Copyright (c) Tavo d.o.o. All rights reserved.\r"
    "This program is protected by copyright law and international treaties.\r"
    "Unauthorized copying or distribution may result in civil and criminal penalties.";
inline constexpr const char *kAboutPortions =
    "Portions of this program use the Lotus Notes/Domino interfaces,\r"
    "Copyright (c) Lotus Development Corporation, an IBM company.";

}  // namespace outfitter

#endif
