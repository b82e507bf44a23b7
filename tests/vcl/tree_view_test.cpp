// The tree view: nodes with data and icons, selection, hit tests and per-node hints.
#include <chrono>
#include <thread>

#include "sample_dialog.h"
#include "vcl_test_support.h"

using namespace vcl;

namespace {

// Node data for the tree: the hint text shown for the node. An empty hint makes the mouse-move
// handler turn the tree's hints off.
struct Entry {
    std::string hint;
};

class TreeViewTest : public VclTest {
protected:
    // Builds a root with no data, holding a folder (with one database node) and a template node.
    // Their image indices follow the IconLibrary order. Expand(false) opens one level only, so the
    // database node inside the folder stays hidden.
    void SetUp() override
    {
        VclTest::SetUp();
        dialog = CreateForm<TSampleDlg>();
        TTreeNodes &items = dialog->DBTreeCtrl->Items();
        root = items.AddChild(nullptr, "Local");
        SetImage(root, 1);
        folder = items.AddChildObject(root, "mail", &folderEntry);
        SetImage(folder, 2);
        mailbox = items.AddChildObject(folder, "Mail box", &mailEntry);
        SetImage(mailbox, 4);
        tmpl = items.AddChildObject(root, "Tavo template", &templateEntry);
        SetImage(tmpl, 3);
        root->Expand(false);
    }

    // The selected index is set to the same value, so a node keeps its icon when it is selected.
    static void SetImage(TTreeNode *node, int index)
    {
        node->SetImageIndex(index);
        node->SetSelectedIndex(index);
    }

    // What the picker dialogs do on a mouse move: show an entry's hint at once.
    void ShowEntryHints()
    {
        TTreeView *tree = dialog->DBTreeCtrl;
        // The hint only moves over an icon or a label. Anywhere else the hint is cancelled, but
        // lastHintNode is left as it was, so moving back onto the same node shows no new hint.
        tree->OnMouseMove = [this, tree](TObject *, TShiftState, int x, int y) {
            if ((tree->GetHitTestInfoAt(x, y) & (htOnIcon | htOnLabel)) == 0) {
                Application->CancelHint();
                return;
            }
            TTreeNode *node = tree->GetNodeAt(x, y);
            // A repeated move over the same node does nothing, so the hint is not re-shown on
            // every pixel of movement.
            if (node == nullptr || node == lastHintNode) {
                return;
            }
            lastHintNode = node;
            auto *entry = static_cast<Entry *>(node->Data());
            // The root has no data, so moving over it changes nothing, not even ShowHint.
            if (entry == nullptr) {
                return;
            }
            // The folder's empty hint lands here and switches the tree's hints off.
            if (entry->hint.empty()) {
                tree->SetShowHint(false);
                return;
            }
            // The application pauses are saved, and a zero show pause with a ten-second hide pause
            // is used only for the HintMouseMessage call, so the hint appears at once. Both pauses
            // are then restored; the test checks they are back to 500 and 2500.
            const int pause = Application->HintPause();
            const int hidePause = Application->HintHidePause();
            tree->SetShowHint(true);
            Application->CancelHint();
            Application->SetHintPause(0);
            Application->SetHintHidePause(10000);
            tree->SetHint(entry->hint);
            Application->HintMouseMessage(tree, 0, 0);
            Application->SetHintPause(pause);
            Application->SetHintHidePause(hidePause);
        };
    }

    // The folder entry has an empty hint so that the hint-off branch runs. The other two carry
    // multi-line hints.
    Entry folderEntry{""};
    Entry mailEntry{"Size: N/A\nName: Mail box\nFilename: mail\\box.nsf"};
    Entry templateEntry{"Size: N/A\nName: Tavo template\nFilename: tavo.ntf"};
    // The fixture owns the dialog. The node pointers belong to the tree's items and are only
    // borrowed here.
    FormPtr<TSampleDlg> dialog;
    TTreeNode *root = nullptr;
    TTreeNode *folder = nullptr;
    TTreeNode *mailbox = nullptr;
    TTreeNode *tmpl = nullptr;
    TTreeNode *lastHintNode = nullptr;
};

TEST_F(TreeViewTest, NodesKeepStructureDataAndImages)
{
    const TTreeNodes &items = dialog->DBTreeCtrl->Items();
    // Four nodes: the root, the folder, the database node and the template node. Level counts from
    // 0 at the root, so the database node is at level 2.
    EXPECT_EQ(items.Count(), 4);
    EXPECT_EQ(items.GetFirstNode(), root);
    EXPECT_EQ(root->Count(), 2);
    EXPECT_EQ(root->GetFirstChild(), folder);
    EXPECT_EQ(folder->GetNextSibling(), tmpl);
    EXPECT_EQ(tmpl->GetNextSibling(), nullptr);
    EXPECT_EQ(mailbox->Parent(), folder);
    EXPECT_EQ(mailbox->Level(), 2);
    EXPECT_EQ(mailbox->Data(), &mailEntry);
    EXPECT_EQ(tmpl->ImageIndex(), 3);
    EXPECT_TRUE(root->Expanded());
    EXPECT_FALSE(folder->Expanded()) << "expanding one level leaves sub-folders collapsed";
}

TEST_F(TreeViewTest, SelectingANodeFiresOnChangeAndReadsBack)
{
    std::vector<std::string> changes;
    dialog->DBTreeCtrl->OnChange = [&](TObject *, TTreeNode *node) {
        changes.push_back(node->Text());
    };
    // The node is chosen by its path of captions from the root, which requires the collapsed
    // folder to be opened.
    ModalHook::Next().SelectNode("DBTreeCtrl", {"Local", "mail", "Mail box"}).Click("OkBtn");
    ASSERT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(dialog->DBTreeCtrl->Selected(), mailbox);
    EXPECT_TRUE(mailbox->Selected());
    EXPECT_EQ(changes, std::vector<std::string>{"Mail box"});
    // Clearing the items must empty the selection without firing OnChange.
    dialog->DBTreeCtrl->Items().Clear();
    EXPECT_EQ(dialog->DBTreeCtrl->Selected(), nullptr);
    EXPECT_EQ(changes.size(), 1u) << "clearing the tree is no selection change";
}

TEST_F(TreeViewTest, HitTestsTellIconLabelAndEmptySpaceApart)
{
    // The hit tests run inside the modal script because DisplayRect and hit testing depend on the
    // tree being laid out on screen; the height assertion guards that. From the template row's
    // left edge, +8 must land on the icon, +30 on the label, +280 to the right of the label, and
    // -5 on the indent. x = -1 is left of the tree, and y = 180 lies below the visible rows.
    ModalHook::Next()
        .Inspect([&](TForm &) {
            TTreeView &tree = *dialog->DBTreeCtrl;
            const TRect rect = tmpl->DisplayRect();
            ASSERT_GT(rect.Height(), 0);
            const int middle = (rect.Top + rect.Bottom) / 2;
            EXPECT_EQ(tree.GetHitTestInfoAt(rect.Left + 8, middle), htOnItem | htOnIcon);
            EXPECT_EQ(tree.GetHitTestInfoAt(rect.Left + 30, middle), htOnItem | htOnLabel);
            EXPECT_EQ(tree.GetHitTestInfoAt(rect.Left + 280, middle), htOnRight);
            EXPECT_EQ(tree.GetHitTestInfoAt(rect.Left - 5, middle), htOnIndent);
            EXPECT_EQ(tree.GetHitTestInfoAt(rect.Left + 30, 180), htNowhere);
            EXPECT_EQ(tree.GetHitTestInfoAt(-1, middle), htToLeft);
            EXPECT_EQ(tree.GetNodeAt(rect.Left + 30, middle), tmpl);
            EXPECT_EQ(tree.GetNodeAt(rect.Left + 280, middle), tmpl);
            EXPECT_EQ(tree.GetNodeAt(rect.Left + 30, 180), nullptr);
            EXPECT_LT(root->DisplayRect().Left, rect.Left) << "children are indented";
        })
        .Click("CancelBtn");
    dialog->ShowModal();
}

TEST_F(TreeViewTest, EntryHintShowsAtOnceAndTheApplicationPausesAreRestored)
{
    // The handler must not leave its zero show pause and long hide pause behind: after the hint is
    // shown, the 500 and 2500 set here must still be in place.
    ShowEntryHints();
    Application->SetHintPause(500);
    Application->SetHintHidePause(2500);
    TTreeView *tree = dialog->DBTreeCtrl;
    ModalHook::Next()
        .MouseMoveToNode("DBTreeCtrl", {"Local", "mail"})
        .Inspect([&](TForm &) {
            EXPECT_FALSE(Application->HintShowing()) << "folders have no hint";
            EXPECT_FALSE(tree->ShowHint());
        })
        .MouseMoveToNode("DBTreeCtrl", {"Local", "Tavo template"})
        .Inspect([&](TForm &) {
            EXPECT_TRUE(Application->HintShowing());
            EXPECT_EQ(Application->CurrentHint(), templateEntry.hint);
            EXPECT_EQ(Application->HintControl(), tree);
            EXPECT_EQ(Application->HintPause(), 500);
            EXPECT_EQ(Application->HintHidePause(), 2500);
        })
        .MouseMove("DBTreeCtrl", 5, 190)
        .Inspect([&](TForm &) { EXPECT_FALSE(Application->HintShowing()); })
        .Click("CancelBtn");
    dialog->ShowModal();
}

TEST_F(TreeViewTest, AControlHintHidesAfterTheHidePauseAndWaitsForTheMouseToLeave)
{
    dialog->OkBtn->SetHint("Accept the choice");
    dialog->OkBtn->SetShowHint(true);
    // With a 300 ms hide pause, the loop pumps messages every 10 ms for at most 500 rounds, about
    // five seconds, until the hint goes away. A further move within the same button must not bring
    // the hint back.
    Application->SetHintPause(0);
    Application->SetHintHidePause(300);
    ModalHook::Next()
        .MouseMove("OkBtn", 5, 5)
        .Inspect([&](TForm &) {
            EXPECT_TRUE(Application->HintShowing());
            EXPECT_EQ(Application->CurrentHint(), "Accept the choice");
            for (int i = 0; i < 500 && Application->HintShowing(); ++i) {
                Application->ProcessMessages();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            EXPECT_FALSE(Application->HintShowing());
        })
        .MouseMove("OkBtn", 6, 6)
        .Inspect(
            [&](TForm &) { EXPECT_FALSE(Application->HintShowing()) << "shown once per visit"; })
        .Click("CancelBtn");
    dialog->ShowModal();
    // Application is a global object, so the pauses changed above are set back once the dialog has
    // closed.
    Application->SetHintPause(500);
    Application->SetHintHidePause(2500);
}

}  // namespace
