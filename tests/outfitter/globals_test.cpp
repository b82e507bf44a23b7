// The texts the program builds from values: ACL level names, shortened labels, replica IDs and
// a form's line in the form choice.
#include <gtest/gtest.h>

#include "outfitter/form_list.h"
#include "outfitter/globals.h"
#include "outfitter/notes_databases.h"

using namespace outfitter;

namespace {

TEST(GlobalsTest, AclLevelNamesCoverTheSevenLevelsAndNothingElse)
{
    // Levels 0 to 6 have names. Level 7, negative levels and large levels all give "Unknown ACL
    // level".
    const struct {
        int level;
        const char *name;
    } cases[] = {
        {0, "No access"},          {1, "Depositor access"},
        {2, "Reader access"},      {3, "Author access"},
        {4, "Editor access"},      {5, "Designer access"},
        {6, "Manager access"},     {7, "Unknown ACL level"},
        {-1, "Unknown ACL level"}, {1000, "Unknown ACL level"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AclLevelName(c.level), c.name) << c.level;
    }
}

TEST(GlobalsTest, ShortenTextKeepsHeadAndTailAroundAnEllipsis)
{
    const std::string forty(40, 'a');
    std::string fortyOne;
    // The letters cycle from A to Z, so the kept head and tail show which positions survived,
    // which a run of one letter would not.
    for (int i = 0; i < 41; ++i) {
        fortyOne += static_cast<char>('A' + i % 26);
    }
    // Worked example: 41 characters at width 40 keep the first 18, then "...", then characters 22
    // to 40 (19 of them), giving 18+3+19=40. Width 9 gives 8 characters, 2 from the head and 3
    // from the tail. Width 1 gives "..." alone.
    const struct {
        const char *what;
        std::string text;
        int width;
        std::string expected;
    } cases[] = {
        {"exactly the width", forty, 40, forty},
        {"one over the width", fortyOne, 40, fortyOne.substr(0, 18) + "..." + fortyOne.substr(22)},
        {"empty", "", 40, ""},
        {"odd width", "abcdefghijkl", 9, "ab...jkl"},
        {"width too small for both ends", "abcdef", 1, "..."},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ShortenText(c.text, c.width), c.expected) << c.what;
    }
    // Checks the length and the place of the ellipsis separately from the expected string built
    // above.
    const std::string shortened = ShortenText(fortyOne, 40);
    EXPECT_EQ(shortened.size(), 40u);
    EXPECT_EQ(shortened.substr(18, 3), "...") << "positions 19 to 21, counted from 1";
}

TEST(GlobalsTest, ReplicaIdsAreSplitAfterTheEighthDigit)
{
    // A 16-digit ID is split into two 8-digit halves joined by a colon. An 8-digit ID has no
    // second half, so it comes back unchanged.
    EXPECT_EQ(ReplicaIdText("C1257A2B0036F1E2"), "C1257A2B:0036F1E2");
    EXPECT_EQ(ReplicaIdText("C1257A2B"), "C1257A2B");
}

TEST(GlobalsTest, FormLinesNameMissingPartsNone)
{
    // Note IDs are printed as eight hex digits: 258 is 0x102, 266 is 0x10A and 270 is 0x10E. An
    // empty name or empty aliases are printed as "None".
    const struct {
        const char *name;
        const char *aliases;
        std::int32_t noteId;
        const char *line;
    } cases[] = {
        {"Order", "ord|o", 258, "Form: Order   (aliases: ord|o;  NoteID: NT00000102"},
        {"Invoice", "", 266, "Form: Invoice   (aliases: None;  NoteID: NT0000010A"},
        {"", "", 270, "Form: None   (aliases: None;  NoteID: NT0000010E"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FormLineText(c.name, c.aliases, c.noteId), c.line);
    }
}

}  // namespace
