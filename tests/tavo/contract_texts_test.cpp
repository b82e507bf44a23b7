// The texts the suite shows and writes the same way everywhere: note IDs, the "Local" server
// rule, the progress-log line and the engine's line for a form it opened.
#include <gtest/gtest.h>

#include "tavo/local_server.h"
#include "tavo/log_line.h"
#include "tavo/note_id.h"

namespace {

TEST(ContractTextsTest, NoteIdsAreShownAsEightHexDigits)
{
    EXPECT_EQ(tavo::NoteIdText(258), "NT00000102");
    EXPECT_EQ(tavo::NoteIdText(266), "NT0000010A");
    EXPECT_EQ(tavo::NoteIdText(0), "NT00000000");
    EXPECT_EQ(tavo::NoteIdText(0x80000000u), "NT80000000");
    EXPECT_EQ(tavo::NoteIdText(0xFFFFFFFFu), "NTFFFFFFFF");
}

TEST(ContractTextsTest, LocalInAnyLetterCaseIsTheEmptyServerName)
{
    const struct {
        const char *server;
        const char *forNotes;
    } cases[] = {
        {"Local", ""},    {"LOCAL", ""},
        {"local", ""},    {"Locale", "Locale"},
        {"Loca", "Loca"}, {"CN=Hub/O=Acme", "CN=Hub/O=Acme"},
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(tavo::ServerForNotes(c.server), c.forNotes) << c.server;
        EXPECT_EQ(tavo::IsLocalServer(c.server), std::string(c.forNotes).empty() && *c.server)
            << c.server;
    }
}

TEST(ContractTextsTest, ProgressLogPrefixFollowsTheKind)
{
    const struct {
        const char *text;
        int kind;
        const char *line;
    } cases[] = {
        {"Ready", tavo::kLogInformation, "STAMP   INFO: Ready"},
        {"Error loading", tavo::kLogError, "STAMP   ERROR: Error loading"},
        {"DLL: OK.", 7, "STAMP   DLL: OK."},
        {"", tavo::kLogInformation, "STAMP   INFO: "},
        {nullptr, tavo::kLogError, "STAMP   ERROR: "},
        {"x", -1, "STAMP   x"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(tavo::ProgressLogLine("STAMP", c.text, c.kind), c.line) << c.kind;
    }
}

// The engine's line for a form it opened is read back for the form's note ID, whatever the
// name holds; no other line names a form.
TEST(ContractTextsTest, TheFormOpenedLineGivesBackItsNoteId)
{
    EXPECT_EQ(tavo::FormOpenedLine("Order", 0x106),
              "DLL: Form 'Order' (NT00000106) initialized and opened...");
    for (const char *name :
         {"Order", "", "It's (NT00000001) initialized and opened...' (", "Caf\xE9"}) {
        EXPECT_EQ(tavo::FormOpenedIn(tavo::FormOpenedLine(name, 0xFFFFFFFEu)), 0xFFFFFFFEu) << name;
    }
    for (const char *line : {"DLL: 'Tavo Client' subform inserted and form saved.",
                             "DLL: Form 'Order' (NT0000010g) initialized and opened...",
                             "DLL: Form 'Order' (XX00000106) initialized and opened...",
                             "DLL: Form 'Order' (NT00000106) initialized and opened",
                             "DLL: Form (NT00000106) initialized and opened...",
                             "DLL: Form '(NT00000106) initialized and opened...", ""}) {
        EXPECT_EQ(tavo::FormOpenedIn(line), std::nullopt) << line;
    }
}

}  // namespace
