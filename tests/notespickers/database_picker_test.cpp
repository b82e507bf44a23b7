// TavoGetDatabase driven as a user would: the tree order, choosing by selection and by
// double-click, the immediate hints, and the outcomes without a choice.
#include <gtest/gtest.h>

#include "pickers_fixture.h"

namespace pickers_test {
namespace {

using namespace vcl;
using Lines = std::vector<std::string>;

// SetUp creates local databases whose paths vary in folder spelling, extension case and title,
// including duplicate and empty titles, to test ordering, folder merging and the kind of each
// entry.
class DatabasePickerTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The server lists paths in byte order, so Mail\ comes before mail\ and its
        // spelling names the merged folder.
        for (const auto &[path, title] :
             std::vector<std::pair<std::string, std::string>>{{"mail/a.nsf", "Alpha"},
                                                              {"Mail/b.nsf", "Beta"},
                                                              {"zeta/z.nsf", "Zed"},
                                                              {"_under/u.nsf", "U"},
                                                              {"Apps/x2.nsf", "App"},
                                                              {"b.box", "box file"},
                                                              {"readme", "Read me"},
                                                              {"x.NTF", "A template"},
                                                              {"y.Nsf", "database y"},
                                                              {"same1.nsf", "Same"},
                                                              {"same2.nsf", "Same"},
                                                              {"empty.nsf", ""},
                                                              {"lower.nsf", "apple"},
                                                              {"Banana.nsf", "Banana"}})
            CreateDatabase(path, title);
    }

    // The server name is passed through as given, and the result path goes into database_.
    int32_t Pick(const char16_t *server, const char16_t *title = u"Choose a database")
    {
        return TavoGetDatabase(server, database_.Out(), title, 1);
    }
    std::u16string Chosen() const { return ResultText(database_, 513); }

    TextBlock database_;
};

TEST_F(DatabasePickerTest, FoldersComeFirstThenTemplatesDatabasesAndOtherFilesIgnoringCase)
{
    ModalHook::Next()
        .Inspect([](TForm &dialog) {
            EXPECT_EQ(dialog.Caption(), "Choose a database");
            EXPECT_EQ(dialog.ClientWidth(), 384);
            EXPECT_EQ(dialog.ClientHeight(), 351);
            const auto &tree = Find<TTreeView>(dialog, "DBTreeCtrl");
            EXPECT_FALSE(tree.ShowRoot());
            // In these trees the number after # follows the node kind: 1 root, 2 folder, 3
            // template, 4 database, 5 other file. Folders come first, and _under sorts after zeta,
            // so case is ignored as if letters were compared in upper case ('_' comes after 'Z').
            // Next come templates, then databases by title ignoring case, with the empty title
            // first, and last the files that are neither .nsf nor .ntf.
            EXPECT_EQ(TreeLines(tree),
                      (Lines{
                          "Local #1 +",   "  Apps #2",     "    App #4",      "  Mail #2",
                          "    Alpha #4", "    Beta #4",   "  zeta #2",       "    Zed #4",
                          "  _under #2",  "    U #4",      "  A template #3", "   #4",
                          "  apple #4",   "  Banana #4",   "  database y #4", "  Same #4",
                          "  Same #4",    "  box file #5", "  Read me #5",
                      }));
        })
        .Click("OkBtn");
    ASSERT_EQ(Pick(u"Local"), TAVO_PICKER_CHOSEN);
    // OK with no selection still returns TAVO_PICKER_CHOSEN, but the path is empty.
    EXPECT_EQ(Chosen(), u"") << "nothing was selected";
}

TEST_F(DatabasePickerTest, TheSelectedEntryShowsItsPathAndFoldersShowNone)
{
    // Each step selects a node and then checks editFilename; selecting the root or a folder shows
    // an empty path.
    const struct {
        Lines node;
        std::string path;
    } steps[] = {
        {{"local", "Mail", "Alpha"}, "Mail\\a.nsf"},  // merged folder: the first spelling
        {{"local", "Mail"}, ""},
        {{"local", "Same"}, "same2.nsf"},  // equal titles: the one listed later stands first
        {{"local"}, ""},
        {{"local", "Read me"}, "readme"},
        {{"local", "Mail", "Beta"}, "Mail\\b.nsf"},
    };
    // All steps go into one script and run in order within a single dialog; each step is captured
    // by reference, which works because steps outlives Pick.
    ModalScript &script = ModalHook::Next();
    for (const auto &step : steps) {
        script.SelectNode("DBTreeCtrl", step.node).Inspect([&step](TForm &dialog) {
            EXPECT_EQ(Find<TEdit>(dialog, "editFilename").Text(), step.path) << step.node.back();
        });
    }
    script.Click("OkBtn");
    // The root is labelled with the server name as passed.
    ASSERT_EQ(Pick(u"local"), TAVO_PICKER_CHOSEN);
    // Only the last selection, Beta, decides the result.
    EXPECT_EQ(Chosen(), u"Mail\\b.nsf");
}

// A double-click on a folder leaves ModalResult at mrNone, so the dialog stays open and only the
// path is cleared.
TEST_F(DatabasePickerTest, DoubleClickChoosesAnEntryButOnlyClearsThePathOfAFolder)
{
    ModalHook::Next()
        .SelectNode("DBTreeCtrl", {"Local", "Apps"})
        .DblClick("DBTreeCtrl")
        .Inspect([](TForm &dialog) {
            EXPECT_EQ(dialog.ModalResult(), mrNone);
            EXPECT_EQ(Find<TEdit>(dialog, "editFilename").Text(), "");
        })
        .SelectNode("DBTreeCtrl", {"Local", "Apps", "App"})
        .DblClick("DBTreeCtrl");
    ASSERT_EQ(Pick(u"Local"), TAVO_PICKER_CHOSEN);
    EXPECT_EQ(Chosen(), u"Apps\\x2.nsf");
}

TEST_F(DatabasePickerTest, AnEntryShowsItsHintAtOnceAndTheApplicationPausesStay)
{
    // The application-wide pauses are set before the dialog so the test can check afterwards that
    // showing an entry's hint did not change them.
    Application->SetHintPause(500);
    Application->SetHintHidePause(2500);
    ModalHook::Next()
        .MouseMoveToNode("DBTreeCtrl", {"Local", "Mail"})
        .Inspect([](TForm &dialog) {
            EXPECT_FALSE(Application->HintShowing()) << "folders have no hint";
            EXPECT_FALSE(Find<TTreeView>(dialog, "DBTreeCtrl").ShowHint());
        })
        .MouseMoveToNode("DBTreeCtrl", {"Local", "database y"})
        .Inspect([](TForm &dialog) {
            EXPECT_TRUE(Application->HintShowing());
            EXPECT_EQ(Application->HintControl(), &Find<TTreeView>(dialog, "DBTreeCtrl"));
            // The hint has three lines: size, title and file name as stored; these test databases
            // show "N/A" as the size.
            EXPECT_EQ(Application->CurrentHint(), "Size: N/A\nName: database y\nFilename: y.Nsf");
            EXPECT_EQ(Application->HintPause(), 500);
            EXPECT_EQ(Application->HintHidePause(), 2500);
        })
        .MouseMoveToNode("DBTreeCtrl", {"Local", "Read me"})
        .Inspect([](TForm &) {
            EXPECT_EQ(Application->CurrentHint(), "Size: N/A\nName: Read me\nFilename: readme");
        })
        .Click("CancelBtn");
    EXPECT_EQ(Pick(u"Local"), TAVO_PICKER_CANCELLED);
}

// With an empty server name the root label is empty (" #1 +"), yet the local directory is still
// listed beneath it.
TEST_F(DatabasePickerTest, AnEmptyServerNameListsTheLocalDirectoryUnderAnEmptyLabel)
{
    ModalHook::Next()
        .Inspect([](TForm &dialog) {
            const Lines lines = TreeLines(Find<TTreeView>(dialog, "DBTreeCtrl"));
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines[0], " #1 +");
            EXPECT_EQ(lines[1], "  Apps #2");
        })
        .SelectNode("DBTreeCtrl", {"", "y"})  // no such entry: the hook fails the step
        .Click("OkBtn");
    // The failed hook step leaves the dialog cancelled, and TakeErrors hands over the failure so
    // the test can check that there was exactly one.
    EXPECT_EQ(Pick(u""), TAVO_PICKER_CANCELLED);
    const auto errors = ModalHook::TakeErrors();
    EXPECT_EQ(errors.size(), 1u);
}

// This fixture creates nothing on Mail01/Acme, so the tree holds only the root node, and OK
// returns an empty path.
TEST_F(DatabasePickerTest, AServerWithoutDatabasesShowsItsNodeAlone)
{
    ModalHook::Next()
        .Inspect([](TForm &dialog) {
            EXPECT_EQ(TreeLines(Find<TTreeView>(dialog, "DBTreeCtrl")), Lines{"Mail01/Acme #1 +"});
        })
        .Click("OkBtn");
    ASSERT_EQ(Pick(u"Mail01/Acme"), TAVO_PICKER_CHOSEN);
    EXPECT_EQ(Chosen(), u"");
}

TEST_F(DatabasePickerTest, APathLongerThanTheStoreHoldsIsLeftOutRatherThanCut)
{
    // The path is 130 + 1 + 130 + 1 + 8 = 270 bytes, so the entry is left out of the tree
    // entirely, while the short one on the same server is still listed.
    const std::string deep = std::string(130, 'd') + "/" + std::string(130, 'e') + "/long.nsf";
    CreateServerDatabase(kMailServer, deep, "Too deep");
    CreateServerDatabase(kMailServer, "short.nsf", "Short");
    ModalHook::Next()
        .Inspect([](TForm &dialog) {
            EXPECT_EQ(TreeLines(Find<TTreeView>(dialog, "DBTreeCtrl")),
                      (Lines{"CN=Mail01/O=Acme #1 +", "  Short #4"}));
        })
        .Click("CancelBtn");
    EXPECT_EQ(Pick(u"CN=Mail01/O=Acme"), TAVO_PICKER_CANCELLED);
}

// Each outcome without a choice still writes an empty text that can be read back, and the block is
// freed before the next Pick.
TEST_F(DatabasePickerTest, EveryOutcomeWithoutAChoiceLeavesAValidEmptyBuffer)
{
    // An unreachable server fails before any dialog exists; nothing is queued for one.
    ASSERT_EQ(Pick(u"Archive/Acme"), TAVO_PICKER_FAILED);
    EXPECT_EQ(Chosen(), u"");
    database_.Free();

    // The close box cancels the same way CancelBtn does.
    ModalHook::Next().Close();
    ASSERT_EQ(Pick(u"Local"), TAVO_PICKER_CANCELLED);
    EXPECT_EQ(Chosen(), u"");
    database_.Free();

    ModalHook::Next().SelectNode("DBTreeCtrl", {"Local", "apple"}).Click("CancelBtn");
    ASSERT_EQ(Pick(u"Local"), TAVO_PICKER_CANCELLED);
    EXPECT_EQ(Chosen(), u"");
}

}  // namespace
}  // namespace pickers_test
