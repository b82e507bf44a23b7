/*
 * Converts texts between the ANSI std::string used by the framework and Qt's QString, by way of
 * UTF-16.
 */
#include "ansi_text.h"

#include "win/text_codecs.h"

namespace vcl::detail {

QString ToQt(const std::string &ansi)
{
    return QString::fromStdU16String(win::text::AnsiToUtf16(ansi));
}

std::string FromQt(const QString &text) { return win::text::Utf16ToAnsi(text.toStdU16String()); }

}  // namespace vcl::detail
