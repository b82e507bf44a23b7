// TavoComboGetDatabase driven as a user would: the local tree at the start, another server,
// an unreachable one, a server added by name, a file of the workstation, cancel.
#include <gtest/gtest.h>

#include "pickers_fixture.h"
#include "test_support/files.h"

namespace pickers_test {
namespace {

using namespace vcl;
using Lines = std::vector<std::string>;

// SetUp creates two local databases and one on each of two servers, so the local tree, Mail01/Acme
// and the server added by name each have something to list.
class ComboPickerTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        CreateDatabase("apps/orders.nsf", "Orders");
        CreateDatabase("tavo.ntf", "Tavo template");
        CreateServerDatabase(kMailServer, "mail/ana.nsf", "Ana's mail");
        CreateServerDatabase(kHubServer, "apps/orders2026.nsf", "Orders 2026");
    }

    int32_t Pick(const char16_t *title = u"Select database")
    {
        // The ModalHook script queued before the call drives the modal dialog while
        // TavoComboGetDatabase blocks, and the chosen server and path are written into the two
        // TextBlocks.
        return TavoComboGetDatabase(server_.Out(), database_.Out(), title, 1);
    }
    std::pair<std::u16string, std::u16string> Chosen() const
    {
        return {ResultText(server_, 513), ResultText(database_, 513)};
    }
    using Choice = std::pair<std::u16string, std::u16string>;

    TextBlock server_;
    TextBlock database_;
};

// TreeLines renders DBTreeCtrl as one indented line per node, which the tests compare as whole
// lists.
Lines Tree(TForm &dialog) { return TreeLines(Find<TTreeView>(dialog, "DBTreeCtrl")); }

TEST_F(ComboPickerTest, OpensOnTheLocalTreeAndReturnsTheChosenEntry)
{
    ModalHook::Next()
        .Inspect([](TForm &dialog) {
            EXPECT_EQ(dialog.Caption(), "Select database");
            EXPECT_EQ(dialog.ClientWidth(), 320);
            EXPECT_EQ(dialog.ClientHeight(), 434);
            auto &combo = Find<TComboBox>(dialog, "comboSrvNames");
            // Local comes first and is preselected, followed by the servers in the order the
            // fixture provides them.
            EXPECT_EQ(ItemsOf(combo.Items()), (Lines{"Local", "Mail01/Acme", "Archive/Acme"}));
            EXPECT_EQ(combo.ItemIndex(), 0);
            EXPECT_EQ(Tree(dialog),
                      (Lines{"Local #1 +", "  apps #2", "    Orders #4", "  Tavo template #3"}));
            EXPECT_EQ(Find<TLabel>(dialog, "Label1").Caption(), "Server name:");
            EXPECT_EQ(Find<TLabel>(dialog, "Label2").Caption(), "Database:");
        })
        .SelectNode("DBTreeCtrl", {"Local", "apps", "Orders"})
        .Click("OkBtn");
    ASSERT_EQ(Pick(), TAVO_PICKER_CHOSEN);
    // The path is relative to the data directory and uses backslashes, although the database was
    // created with a forward slash.
    EXPECT_EQ(Chosen(), (Choice{u"Local", u"apps\\orders.nsf"}));
}

// Choosing another server rebuilds the tree from that server and empties editFilename, so the
// earlier local selection does not carry over, and the cursor is back to default once the rebuild
// is done.
TEST_F(ComboPickerTest, ChangingTheServerRebuildsTheTreeAndClearsThePath)
{
    ModalHook::Next()
        .SelectNode("DBTreeCtrl", {"Local", "Tavo template"})
        .Select("comboSrvNames", 1)
        .Inspect([](TForm &dialog) {
            EXPECT_EQ(Tree(dialog), (Lines{"Mail01/Acme #1 +", "  mail #2", "    Ana's mail #4"}));
            EXPECT_EQ(Find<TEdit>(dialog, "editFilename").Text(), "");
            EXPECT_EQ(dialog.Cursor(), crDefault);
        })
        .SelectNode("DBTreeCtrl", {"Mail01/Acme", "mail", "Ana's mail"})
        .DblClick("DBTreeCtrl");
    ASSERT_EQ(Pick(), TAVO_PICKER_CHOSEN);
    EXPECT_EQ(Chosen(), (Choice{u"Mail01/Acme", u"mail\\ana.nsf"}));
}

TEST_F(ComboPickerTest, AnUnreachableServerLeavesTheNoneNodeAndNoDatabase)
{
    ModalHook::Next()
        .Select("comboSrvNames", 2)
        .Inspect([](TForm &dialog) {
            // The unreachable server leaves only a "None" node; OK still returns
            // TAVO_PICKER_CHOSEN, with the server name and an empty path.
            EXPECT_EQ(Tree(dialog), Lines{"None #0"});
            EXPECT_EQ(dialog.Cursor(), crDefault);
        })
        .Click("OkBtn");
    ASSERT_EQ(Pick(), TAVO_PICKER_CHOSEN);
    EXPECT_EQ(Chosen(), (Choice{u"Archive/Acme", u""}));
}

// Each click on NewSrvBtn takes the next queued input-box answer: the first adds Hub/Acme, selects
// it at index 3 and loads its tree, while the second differs only in letter case and is treated as
// already listed.
TEST_F(ComboPickerTest, AddingAReachableServerSelectsItAndShowsItsDatabases)
{
    ModalHook::Next()
        .Click("NewSrvBtn")
        .Inspect([](TForm &dialog) {
            auto &combo = Find<TComboBox>(dialog, "comboSrvNames");
            EXPECT_EQ(ItemsOf(combo.Items()),
                      (Lines{"Local", "Mail01/Acme", "Archive/Acme", "Hub/Acme"}));
            EXPECT_EQ(combo.ItemIndex(), 3);
            EXPECT_EQ(Tree(dialog), (Lines{"Hub/Acme #1 +", "  apps #2", "    Orders 2026 #4"}));
        })
        .Click("NewSrvBtn")  // listed already, in another letter case: nothing changes
        .Inspect([](TForm &dialog) {
            EXPECT_EQ(Find<TComboBox>(dialog, "comboSrvNames").Items().Count(), 4);
            EXPECT_EQ(dialog.Cursor(), crDefault);
        })
        .SelectNode("DBTreeCtrl", {"Hub/Acme", "apps", "Orders 2026"})
        .Click("OkBtn");
    // The answers are queued before Pick because the dialog consumes them while Pick blocks.
    ModalHook::AnswerInputBox("Hub/Acme");
    ModalHook::AnswerInputBox("hub/acme");
    ASSERT_EQ(Pick(), TAVO_PICKER_CHOSEN);
    EXPECT_EQ(Chosen(), (Choice{u"Hub/Acme", u"apps\\orders2026.nsf"}));
}

// Choosing a file through BitBtn1 switches the combo back to Local at index 0, rebuilds the local
// tree and puts the full path in editFilename, which OK returns unchanged.
TEST_F(ComboPickerTest, BrowsingToAFileReturnsLocalAndTheFullPath)
{
    // Outside the data directory: any existing file may be chosen.
    const fs::path picked = DataFolder().parent_path() / "elsewhere" / "picked.nsf";
    fs::create_directories(picked.parent_path());
    test_support::WriteFile(picked, "not looked at");
    const std::string file = picked.string();
    ModalHook::Next()
        .Select("comboSrvNames", 1)
        .Click("BitBtn1")
        .Inspect([&file](TForm &dialog) {
            EXPECT_EQ(Find<TComboBox>(dialog, "comboSrvNames").ItemIndex(), 0);
            EXPECT_EQ(Tree(dialog).front(), "Local #1 +");
            EXPECT_EQ(Find<TEdit>(dialog, "editFilename").Text(), file);
        })
        .Click("OkBtn");
    ModalHook::ChooseFile(file);
    ASSERT_EQ(Pick(), TAVO_PICKER_CHOSEN);
    // The expected text is the file's path widened character by character.
    EXPECT_EQ(Chosen(), (Choice{u"Local", std::u16string(file.begin(), file.end())}));
}

TEST_F(ComboPickerTest, CancellingTheFileDialogChangesNothing)
{
    ModalHook::Next()
        .Select("comboSrvNames", 1)
        .Click("BitBtn1")
        .Inspect([](TForm &dialog) {
            // After the file dialog is cancelled, the combo stays on the server chosen before.
            EXPECT_EQ(Find<TComboBox>(dialog, "comboSrvNames").ItemIndex(), 1);
        })
        .Click("OkBtn");
    ModalHook::CancelFileDialog();
    ASSERT_EQ(Pick(), TAVO_PICKER_CHOSEN);
    EXPECT_EQ(Chosen(), (Choice{u"Mail01/Acme", u""}));
}

// Both routes give TAVO_PICKER_CANCELLED and two empty texts, even after a node was selected.
TEST_F(ComboPickerTest, CancelAndTheCloseBoxGiveTwoEmptyTexts)
{
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "CancelBtn");
        ModalScript &script =
            ModalHook::Next().SelectNode("DBTreeCtrl", {"Local", "apps", "Orders"});
        if (closeBox)
            script.Close();
        else
            script.Click("CancelBtn");
        // The blocks are freed before each pass so that each pass checks only what its own Pick
        // wrote.
        server_.Free();
        database_.Free();
        // An empty title is accepted.
        ASSERT_EQ(Pick(u""), TAVO_PICKER_CANCELLED);
        EXPECT_EQ(Chosen(), (Choice{u"", u""}));
    }
}

}  // namespace
}  // namespace pickers_test
