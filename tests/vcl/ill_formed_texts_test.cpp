// The shared table of ill-formed and edge texts across the Qt boundary: the framework's ANSI
// texts are read and written as the code page, whatever bytes they hold.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "ansi_text.h"
#include "test_support/ill_formed_texts.h"

namespace {

using illformed::kByteTexts;
using illformed::kWideTexts;

QString Qt(std::u16string_view text) { return QString::fromStdU16String(std::u16string(text)); }

TEST(IllFormedTexts, AnsiTextsReachQtAsTheCodePage)
{
    for (const auto &row : kByteTexts) {
        SCOPED_TRACE(row.name);
        const QString shown = vcl::detail::ToQt(std::string(row.bytes));
        EXPECT_EQ(shown.toStdU16String(), row.fromAnsi);
    }
}

TEST(IllFormedTexts, QtTextsComeBackInTheCodePage)
{
    for (const auto &row : kWideTexts) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(vcl::detail::FromQt(Qt(row.text)), row.toAnsi);
    }
}

}  // namespace
