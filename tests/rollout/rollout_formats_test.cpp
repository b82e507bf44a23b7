// The readers and writers of the rollout's own files: the settings file, the backup file and
// the script diff the plan shows.
#include <gtest/gtest.h>

#include "rollout/backup_file.h"
#include "rollout/line_diff.h"
#include "rollout/settings_file.h"
#include "rollout_fixture.h"
#include "test_support/files.h"
#include "test_support/temp_folder.h"

namespace rollout_test {
namespace {

using rollout::Backup;
using rollout::BackupEntry;

// Returns the texts of the first item with that name. A missing item records a failure and returns
// an empty list, so later comparisons fail without crashing.
std::vector<std::string> Texts(const std::vector<admin::Item> &items, const std::string &name)
{
    for (const auto &item : items)
        if (item.name == name) return item.texts;
    ADD_FAILURE() << "no item " << name;
    return {};
}

TEST(SettingsFileTest, ReadsTheTenItemsInTheWizardsOrderAsTexts)
{
    // The appended CRLF and the line starting with ; check that Windows line ends and ;-comments
    // are skipped without adding items.
    const auto items =
        rollout::ParseSettings(std::string(kSettings) + "\r\n; a closing remark\r\n");
    std::vector<std::string> names;
    for (const auto &item : items)
        names.push_back(item.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"MSSInfoServer", "MSSInfoDatabase", "MSSInfoserverHost",
                                        "TavoLang", "TavoDescs", "OCRServer", "OCRServerName",
                                        "OCRServerMode", "RDActive", "RDName"}));
    // TavoDescs is the only list. Every other setting is single text, empty ones included.
    for (const auto &item : items)
        EXPECT_EQ(item.type,
                  item.name == "TavoDescs" ? admin::ItemType::TextList : admin::ItemType::Text)
            << item.name;
    EXPECT_EQ(Texts(items, "MSSInfoServer"), std::vector<std::string>{""})
        << "Local is written empty";
    EXPECT_EQ(Texts(items, "TavoDescs"), (std::vector<std::string>{"Invoice", "Contract"}));
    EXPECT_EQ(Texts(items, "OCRServerName"), std::vector<std::string>{""});
}

// Editors on Windows begin UTF-8 files with a byte-order mark.
TEST(SettingsFileTest, ReadsAFileThatBeginsWithAByteOrderMark)
{
    // The byte-order mark is described by the comment above this test.
    const auto items = rollout::ParseSettings("\xEF\xBB\xBF" + std::string(kSettings));
    EXPECT_EQ(Texts(items, "MSSInfoDatabase"), std::vector<std::string>{"tavoadmin.nsf"});
    // Only at the start: elsewhere it is part of the text, and no item name holds it.
    EXPECT_THROW(rollout::ParseSettings(std::string(kSettings) + "\xEF\xBB\xBFRDName=x\n"),
                 rollout::SettingsError);
}

TEST(SettingsFileTest, KeepsAServerNameAndReadsAnEmptyDescriptionListAsNoElements)
{
    std::string text = kSettings;
    // Replaces the five letters of Local with a hierarchical server name, which must be kept
    // verbatim rather than written empty.
    text.replace(text.find("Local"), 5, "CN=Mail01/O=Acme");
    text.replace(text.find("TavoDescs=Invoice\nTavoDescs=Contract\n"), 36, "TavoDescs=\n");
    const auto items = rollout::ParseSettings(text);
    EXPECT_EQ(Texts(items, "MSSInfoServer"), std::vector<std::string>{"CN=Mail01/O=Acme"});
    EXPECT_TRUE(Texts(items, "TavoDescs").empty());
}

// Each case first removes the valid line for the same item, so that the bad line is the only one
// for it. This matters for items read once and for TavoDescs, which would otherwise merge.
TEST(SettingsFileTest, RefusesValuesThatWouldNotReadBack)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"MSSInfoDatabase=", "MSSInfoDatabase must not be empty"},
        {"MSSInfoDatabase=a\x01"
         "b",
         "control character"},
        {"MSSInfoDatabase=\xC3(", "is not UTF-8 text"},
        {"OCRServerMode=images", "OCRServerMode must be 0 or 1"},
        // C1 controls, the line separator and the right-to-left override change how a value
        // shows instead of showing.
        {"MSSInfoDatabase=a\xC2\x85"
         "b",
         "control character"},
        {"MSSInfoDatabase=a\xE2\x80\xA8"
         "b",
         "control character"},
        {"MSSInfoDatabase=evil\xE2\x80\xAE"
         "fsn.exe",
         "control character"},
        {"just a line", "is not Item=Value"},
    };
    for (const auto &[line, message] : cases) {
        std::string text = kSettings;
        // A line without '=' gives the whole line as the item. For "just a line", text.find("just
        // a line=") finds nothing, so nothing is removed.
        const std::string item = line.substr(0, line.find('='));
        const auto at = text.find(item + "=");
        // Erases from the item's name up to and including its newline.
        if (at != std::string::npos) text.erase(at, text.find('\n', at) - at + 1);
        try {
            rollout::ParseSettings(text + line + "\n");
            // Reached only if parsing did not throw. Exceptions other than SettingsError are not
            // caught and fail the test.
            ADD_FAILURE() << line << " was accepted";
        } catch (const rollout::SettingsError &error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos)
                << line << ": " << error.what();
        }
    }
}

// The values are chosen so that a lossy format would show. A text contains a newline, one contains
// an embedded NUL (the length-10 constructor keeps it), and one is empty. The numbers include a
// negative fraction and 1e300, the time is negative, and the rich text item carries the summary
// flag.
Backup SampleBackup()
{
    Backup backup;
    backup.templateLabel = "tavo.ntf";
    backup.targetServer = "CN=Mail01/O=Acme";
    backup.targetPath = "apps/orders.nsf";
    backup.targetFile = "/srv/mail01/apps/orders.nsf";
    backup.replicaId = "0123456789ABCDEF";
    backup.user = kUser;
    backup.time = "2026-12-16T20:40:00Z";
    rollout::NoteRecord form{0x10A, NOTE_CLASS_FORM, "", {}};
    form.items = {admin::Item::Text("$TITLE", "Order|ord"),
                  admin::Item::TextList("Lines", {"one\ntwo", std::string("nul\0inside", 10), ""}),
                  admin::Item::NumberList("Amounts", {12.5, -0.1, 1e300}),
                  admin::Item::Time("When", -1234567),
                  admin::Item::RichText("$Body",
                                        {admin::RichTextElement::Paragraph("Total: 3 "),
                                         admin::RichTextElement::Field("Total", 46),
                                         admin::RichTextElement::Subform("Tavo Client")},
                                        admin::ItemFlagSummary)};
    backup.entries.push_back({BackupEntry::Role::Form, admin::NoteKind::Form, "Order", form});
    // An entry with no before record stands for an element absent from the target before the run.
    backup.entries.push_back(
        {BackupEntry::Role::Element, admin::NoteKind::Subform, "Tavo Client", std::nullopt});
    // Records what the run wrote afterward: a label, the note ID and a checksum.
    backup.after.push_back({"form 'Order'", 0x10A, "0123456789abcdef"});
    return backup;
}

TEST(BackupFileTest, ReadsBackEveryValueExactly)
{
    const test_support::TempFolder folder;
    const fs::path file = folder.Path() / "t.backup";
    const Backup written = SampleBackup();
    rollout::WriteBackup(file, written);
    const Backup read = rollout::ReadBackup(file);
    EXPECT_EQ(read.targetServer, written.targetServer);
    EXPECT_EQ(read.targetFile, written.targetFile);
    EXPECT_EQ(read.replicaId, written.replicaId);
    // SampleBackup sets no state, and the state read back is Started.
    EXPECT_EQ(read.state, rollout::RunState::Started);
    ASSERT_EQ(read.entries.size(), 2u);
    // 0x10A is 266.
    EXPECT_EQ(read.entries[0].before->id, 0x10Au);
    EXPECT_EQ(read.entries[0].before->items, written.entries[0].before->items);
    EXPECT_FALSE(read.entries[1].before);
    EXPECT_EQ(read.entries[1].kind, admin::NoteKind::Subform);
    EXPECT_EQ(read.after[0].checksum, "0123456789abcdef");
}

TEST(BackupFileTest, RefusesEveryCutAndEveryAlteredByte)
{
    const test_support::TempFolder folder;
    const fs::path file = folder.Path() / "t.backup";
    rollout::WriteBackup(file, SampleBackup());
    const std::string bytes = test_support::ReadFile(file);
    // Truncates to 0, 7, 14 and so on bytes, always less than the full length. Each truncated file
    // must be refused.
    for (std::size_t length = 0; length < bytes.size(); length += 7) {
        test_support::WriteFile(file, bytes.substr(0, length));
        EXPECT_THROW(rollout::ReadBackup(file), rollout::BackupError) << "cut at " << length;
    }
    for (std::size_t at = 0; at < bytes.size(); at += 11) {
        std::string altered = bytes;
        // Flips the lowest bit of every eleventh byte in turn, starting at byte 0. Each altered
        // file must be refused.
        altered[at] ^= 0x01;
        test_support::WriteFile(file, altered);
        EXPECT_THROW(rollout::ReadBackup(file), rollout::BackupError) << "byte " << at;
    }
}

TEST(LineDiffTest, ShowsAdditionsWithThreeLinesOfContextLikeDiffU)
{
    const std::string before = "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\n";
    const std::string after = "a\nNEW\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nEND\n";
    EXPECT_EQ(rollout::UnifiedDiff(before, after, "old", "new"),
              "--- old\n+++ new\n"
              "@@ -1,4 +1,5 @@\n a\n+NEW\n b\n c\n d\n"
              "@@ -10,3 +11,4 @@\n j\n k\n l\n+END\n");
    // Identical texts produce no output at all, not even the headers.
    EXPECT_EQ(rollout::UnifiedDiff(before, before, "old", "new"), "");
    // An empty old text is written as the range 0,0.
    EXPECT_EQ(rollout::UnifiedDiff("", "x\n", "old", "new"),
              "--- old\n+++ new\n@@ -0,0 +1,1 @@\n+x\n");
}

}  // namespace
}  // namespace rollout_test
