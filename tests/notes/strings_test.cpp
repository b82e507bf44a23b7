// LNString, LNStringCompare, LNStringTranslate and the status texts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "notes_fixture.h"

// The constructor keeps valid UTF-8 sequences byte for byte and converts each byte that does not
// start a valid sequence from Windows-1252 into UTF-8, so GetBuf returns UTF-8 either way.
TEST(LNStringTest, KeepsUtf8AndReadsOtherBytesAsWindows1252)
{
    EXPECT_STREQ("Ko\xC5\xA1ta", LNString("Ko\xC5\xA1ta").GetBuf());  // UTF-8 kept
    // 0x99 (trade mark), 0xE9 (e acute) are ANSI bytes, not UTF-8.
    EXPECT_STREQ("Tavo\xE2\x84\xA2 caf\xC3\xA9", LNString("Tavo\x99 caf\xE9").GetBuf());
    // A null pointer gives an empty string of length 0 instead of failing.
    EXPECT_EQ(0, LNString(static_cast<const char *>(nullptr)).GetLength());
    // Even with an explicit length of 5, the copy stops at the embedded NUL, so only "ab" remains.
    EXPECT_STREQ("ab", LNString("ab\0cd", 5).GetBuf());
}

TEST(LNStringTest, FindCountsCharactersFromZero)
{
    // The leading letter takes two bytes but counts as one character, so the first newline is
    // found at character 4 although it sits at byte 5.
    const LNString s("\xC5\xA0ola\nSub Initialize\n");  // starts with a two-byte letter
    LNINT at = -1;
    EXPECT_EQ(LNNOERROR, s.Find("\n", 0, &at));
    EXPECT_EQ(4, at);
    // "Sub" begins right after the newline, at character 5, and a start of 2 is still before it.
    EXPECT_EQ(LNNOERROR, s.Find("Sub", 2, &at));
    EXPECT_EQ(5, at);
    // A start of 6 is one past where "Sub" begins, and with no later occurrence the result is
    // NotFoundStatus.
    EXPECT_EQ(NotFoundStatus, s.Find("Sub", 6, &at));
    // A start beyond the end counts as not found, while a negative start is an argument error; the
    // two cases give different statuses.
    EXPECT_EQ(NotFoundStatus, s.Find("x", 100, &at));
    EXPECT_EQ(LNERR_INVALID_ARGUMENT, s.Find("x", -1, &at));
}

TEST(LNStringTest, InsertPlacesTextBeforeThePosition)
{
    LNString s("\xC5\xA0"
               "ab");
    // Position 1 is a character index, so "X" lands after the whole two-byte letter, not between
    // its bytes.
    s.Insert(1, "X");
    EXPECT_STREQ("\xC5\xA0Xab", s.GetBuf());
    // Inserting at GetLength() is allowed and appends; any position above the length or below zero
    // throws LNERR_INVALID_ARGUMENT, which ThrownBy catches.
    s.Insert(s.GetLength(), "!");
    s.Append("?");
    EXPECT_STREQ("\xC5\xA0Xab!?", s.GetBuf());
    EXPECT_EQ(LNERR_INVALID_ARGUMENT, ThrownBy([&] { s.Insert(99, "y"); }));
    EXPECT_EQ(LNERR_INVALID_ARGUMENT, ThrownBy([&] { s.Insert(-1, "y"); }));
    LNString copy;
    // After copy assignment the copy owns its own text, so Assign on it leaves s unchanged.
    copy = s;
    copy.Assign("z");
    EXPECT_STREQ("\xC5\xA0Xab!?", s.GetBuf());
}

TEST(LNStringTest, CompareIsZeroOnlyForEqualTexts)
{
    EXPECT_EQ(0, LNStringCompare("abc", "abc", 0));
    // Flag 0 compares case-sensitively.
    EXPECT_NE(0, LNStringCompare("abc", "ABC", 0));
    // With LNCOMPARE_IGNORE_CASE the two-byte letters at the start must fold together too, not
    // only the ASCII ones.
    EXPECT_EQ(0, LNStringCompare("\xC4\x8C"
                                 "abc",
                                 "\xC4\x8D"
                                 "ABC",
                                 LNCOMPARE_IGNORE_CASE));
    // A negative result means the first text sorts before the second.
    EXPECT_LT(LNStringCompare("a", "b", 0), 0);
}

TEST(LNStringTranslateTest, GivesTerminatedUtf16NeverPastTheSize)
{
    // The buffer is prefilled with '#' so that the test can see which units were written.
    char16_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // The size counts char16_t units including the terminator; the three-byte sequence becomes one
    // unit, so 8 leaves plenty of room.
    EXPECT_EQ(LNNOERROR, LNStringTranslate("T\xE2\x84\xA2", 0, 8, buffer));
    EXPECT_EQ(std::u16string(u"T\u2122"), std::u16string(buffer));

    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // A size of 4 holds three characters and the terminator; LNERR_TEXT_TRUNCATED reports the cut,
    // and buffer[4] still holding '#' shows that nothing was written past the size.
    EXPECT_EQ(LNERR_TEXT_TRUNCATED, LNStringTranslate("abcdefgh", 0, 4, buffer));
    EXPECT_EQ(std::u16string(u"abc"), std::u16string(buffer));
    EXPECT_EQ(u'#', buffer[4]);

    // A character outside the BMP is never cut in half.
    EXPECT_EQ(LNERR_TEXT_TRUNCATED, LNStringTranslate("a\xF0\x9F\x98\x80", 0, 3, buffer));
    EXPECT_EQ(std::u16string(u"a"), std::u16string(buffer));

    // A size of 1 holds only the terminator, so the result is empty and still counts as truncated.
    EXPECT_EQ(LNERR_TEXT_TRUNCATED, LNStringTranslate("x", 0, 1, buffer));
    EXPECT_EQ(u'\0', buffer[0]);
    // A size of 0 cannot hold even the terminator, and 5 as the second argument with the
    // one-character text "x" is rejected as well.
    EXPECT_EQ(LNERR_INVALID_ARGUMENT, LNStringTranslate("x", 0, 0, buffer));
    EXPECT_EQ(LNERR_INVALID_ARGUMENT, LNStringTranslate("x", 5, 8, buffer));
}

// Every status must map to a non-empty text without "Unknown", and the texts must differ from one
// another.
TEST(ErrorTextTest, EveryStatusHasItsOwnText)
{
    const LNSTATUS statuses[] = {NotFoundStatus,
                                 LNERR_SESSION_NOT_INITIALIZED,
                                 LNERR_WORKSTATION_FILE,
                                 LNERR_DATA_DIRECTORY,
                                 LNERR_WORKSTATION_USER,
                                 LNERR_UNKNOWN_SERVER,
                                 LNERR_SERVER_UNAVAILABLE,
                                 LNERR_FILE_NOT_FOUND,
                                 LNERR_NOT_A_DATABASE,
                                 LNERR_DATABASE_BUSY,
                                 LNERR_PATH_OUTSIDE_ROOT,
                                 LNERR_INVALID_PATH,
                                 LNERR_DATABASE_NOT_BOUND,
                                 LNERR_DATABASE_NOT_OPEN,
                                 LNERR_NOTE_NOT_BOUND,
                                 LNERR_NOTE_NOT_OPEN,
                                 LNERR_INVALID_NOTEID,
                                 LNERR_NOTE_DELETED,
                                 LNERR_NOTE_DAMAGED,
                                 LNERR_WRONG_NOTE_CLASS,
                                 LNERR_ITEM_WRONG_TYPE,
                                 LNERR_RICHTEXT_DAMAGED,
                                 LNERR_EMPTY_NAME,
                                 LNERR_INVALID_ARGUMENT,
                                 LNERR_INDEX_OUT_OF_RANGE,
                                 LNERR_TEXT_TRUNCATED,
                                 LNERR_FILE_EXISTS,
                                 LNERR_STORAGE,
                                 LNERR_NOT_AUTHORIZED,
                                 LNERR_LS_COMPILE,
                                 LNERR_NAME_INDEX_DAMAGED,
                                 LNERR_NO_NOTE_ID_LEFT,
                                 LNERR_TEXT_WITH_NUL,
                                 LNERR_INVALID_DESIGN_NAME,
                                 LNERR_DATABASE_SCRIPT_EXISTS,
                                 LNERR_UNIT_SPOILED,
                                 ERR_NOT_FOUND,
                                 ERR_INVALID_HANDLE,
                                 ERR_INVALID_ARGUMENT,
                                 ERR_LSCOMPILE};
    std::set<std::string> seen;
    for (LNSTATUS s : statuses) {
        char buffer[512];
        // The return value is the length of the text written, so 0 would mean that no text was
        // given.
        const LNINT n = LNGetErrorMessageText(s, buffer, 512, 0);
        EXPECT_GT(n, 0) << std::hex << s;
        EXPECT_EQ(std::string::npos, std::string(buffer).find("Unknown")) << std::hex << s;
        seen.insert(buffer);
    }
    // There are 40 statuses and 39 distinct texts are expected, so exactly one text is shared by
    // two statuses.
    EXPECT_EQ(std::size(statuses) - 1, seen.size());  // only the invalid-argument pair shares
    char buffer[512];
    LNGetErrorMessageText(LNERR_NOT_AUTHORIZED, buffer, 512, 0);
    EXPECT_STREQ("You are not authorized to perform that operation", buffer);
    // A status with no text of its own gives "Unknown status" followed by the value as 0x and
    // eight uppercase hex digits.
    LNGetErrorMessageText(0xD0FFFFFF, buffer, 512, 0);
    EXPECT_STREQ("Unknown status 0xD0FFFFFF", buffer);
}

TEST(ErrorTextTest, TextIsCutToTheBuffer)
{
    char buffer[6] = "#####";
    // The size includes the terminating NUL, so 6 leaves room for five characters, and the return
    // value 5 is the count written, not the full message length.
    EXPECT_EQ(5, LNGetErrorMessageText(LNERR_NOT_AUTHORIZED, buffer, 6, 0));
    EXPECT_STREQ("You a", buffer);
}
