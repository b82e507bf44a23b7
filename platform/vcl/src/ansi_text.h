// The Qt boundary for texts: ANSI (Windows-1252) std::string <-> QString, through the
// platform's code-page conversions.
#ifndef OUTFITTER_VCL_ANSI_TEXT_H
#define OUTFITTER_VCL_ANSI_TEXT_H

#include <QString>
#include <string>

#include "vcl/export.h"

namespace vcl::detail {

// Exported although internal: the window-framework tests check the Qt boundary itself.
VCL_EXPORT QString ToQt(const std::string &ansi);
// Characters outside the code page become '?'.
VCL_EXPORT std::string FromQt(const QString &text);

}  // namespace vcl::detail

#endif
