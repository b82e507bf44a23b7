// The Qt boundary for texts: ANSI std::string (the system's ANSI code page) <-> QString,
// through the platform's code-page conversions.
#ifndef OUTFITTER_VCL_ANSI_TEXT_H
#define OUTFITTER_VCL_ANSI_TEXT_H

#include <QString>
#include <string>

namespace vcl::detail {

QString ToQt(const std::string &ansi);
// Characters outside the code page become '?'.
std::string FromQt(const QString &text);

}  // namespace vcl::detail

#endif
