// The shared table of ill-formed and edge texts through LNString and LNStringTranslate. A Notes
// text is kept as UTF-8: bytes that are well-formed UTF-8 are taken as such, any other bytes as
// the ANSI code page; a NUL ends the text, as it ends a C string.
#include <gtest/gtest.h>

#include <string>

#include "notes_fixture.h"
#include "test_support/ill_formed_texts.h"

namespace {

using illformed::kByteTexts;
using illformed::UpToNul;

TEST(IllFormedTexts, LNStringKeepsUtf8AndReadsOtherBytesAsTheCodePage)
{
    for (const auto &row : kByteTexts) {
        SCOPED_TRACE(row.name);
        const LNString text(row.bytes.data(), row.bytes.size());
        EXPECT_EQ(std::string(text.GetBuf()), row.validUtf8 ? UpToNul(row.bytes) : row.ansiAsUtf8);

        char16_t wide[64];
        ASSERT_EQ(LNStringTranslate(text, 0, 64, wide), LNNOERROR);
        EXPECT_EQ(std::u16string(wide), row.validUtf8 ? UpToNul(row.fromUtf8) : row.fromAnsi);
    }
}

}  // namespace
