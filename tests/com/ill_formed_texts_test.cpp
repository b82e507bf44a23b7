// The shared table of ill-formed and edge texts through the COM runtime's text entries: the
// UTF-8 helpers programs and tools use, and the ANSI registry calls, which convert value texts
// between the code page and the UTF-16 the registry keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/text.h"
#include "test_support.h"
#include "test_support/ill_formed_texts.h"

namespace {

using illformed::kByteTexts;
using illformed::kWideTexts;
using illformed::UpToNul;

TEST(IllFormedTexts, Utf8HelpersGiveTheTableAnswers)
{
    for (const auto &row : kByteTexts) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(com::utf8ToUtf16(row.bytes), row.fromUtf8);
    }
    for (const auto &row : kWideTexts) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(com::utf16ToUtf8(row.text), row.toUtf8);
        // An OLE text ends at its terminator.
        const std::u16string terminated(row.text);
        EXPECT_EQ(com::toUtf8(terminated.c_str()), UpToNul(row.toUtf8));
    }
    EXPECT_EQ(com::toUtf8(nullptr), "");
}

class IllFormedRegistryTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Texts", 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override { RegCloseKey(key_); }

    std::vector<BYTE> query(bool ansi)
    {
        DWORD size = 0;
        const LONG sized = ansi ? RegQueryValueExA(key_, "Text", nullptr, nullptr, nullptr, &size)
                                : RegQueryValueExW(key_, u"Text", nullptr, nullptr, nullptr, &size);
        EXPECT_EQ(sized, ERROR_SUCCESS);
        std::vector<BYTE> data(size);
        const LONG read =
            ansi ? RegQueryValueExA(key_, "Text", nullptr, nullptr, data.data(), &size)
                 : RegQueryValueExW(key_, u"Text", nullptr, nullptr, data.data(), &size);
        EXPECT_EQ(read, ERROR_SUCCESS);
        data.resize(size);
        return data;
    }

    comtest::TempRegistry registry_;
    HKEY key_ = nullptr;
};

// The value is given without its terminator, so every byte of the row, NULs included, is text.
TEST_F(IllFormedRegistryTexts, AnsiValueTextsAreReadAsTheCodePage)
{
    for (const auto &row : kByteTexts) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(RegSetValueExA(key_, "Text", 0, REG_SZ,
                                 reinterpret_cast<const BYTE *>(row.bytes.data()),
                                 static_cast<DWORD>(row.bytes.size())),
                  ERROR_SUCCESS);
        const std::vector<BYTE> data = query(false);
        ASSERT_EQ(data.size() % 2, 0u);
        std::u16string stored(data.size() / 2, u'\0');
        for (size_t i = 0; i < stored.size(); ++i)
            stored[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        EXPECT_EQ(stored, row.fromAnsi);
    }
}

TEST_F(IllFormedRegistryTexts, WideValueTextsAreWrittenInTheCodePage)
{
    for (const auto &row : kWideTexts) {
        SCOPED_TRACE(row.name);
        std::vector<BYTE> data;
        for (char16_t c : row.text) {
            data.push_back(static_cast<BYTE>(c & 0xFF));
            data.push_back(static_cast<BYTE>(c >> 8));
        }
        ASSERT_EQ(
            RegSetValueExW(key_, u"Text", 0, REG_SZ, data.data(), static_cast<DWORD>(data.size())),
            ERROR_SUCCESS);
        const std::vector<BYTE> ansi = query(true);
        EXPECT_EQ(std::string(ansi.begin(), ansi.end()), row.toAnsi);
    }
}

}  // namespace
