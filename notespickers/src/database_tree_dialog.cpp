/*
 * A form base for the database dialogs that builds the tree view and the path edit and handles the
 * tree's events. NewDatabaseTree wires the change, double-click and mouse-move handlers, which
 * read the StoreNode pointer each tree node carries as data. Those handlers write editFilename and
 * click OkBtn, so the derived dialog must create the edit and set OkBtn before the tree gets
 * events.
 */
#include "database_tree_dialog.h"

#include "database_tree.h"
#include "dialog_frame.h"

namespace pickers {

namespace {

constexpr int kEntryHintHidePauseMs = 10000;

const StoreNode *StoreNodeOf(const vcl::TTreeNode *node)
{
    return node ? static_cast<const StoreNode *>(node->Data()) : nullptr;
}

}  // namespace

TDatabaseTreeDlg::TDatabaseTreeDlg()
{
    // LastHintNode is reset on creation, so a new form remembers no hinted node.
    OnCreate = [this](vcl::TObject *sender) { FormCreate(sender); };
}

vcl::TTreeView *TDatabaseTreeDlg::NewDatabaseTree(int left, int top, int width, int height,
                                                  int tabOrder)
{
    // The form owns the icons, whose order must follow StoreNodeKind because a node's image index
    // is its kind.
    IconLibrary = NewTreeIcons(this);
    DBTreeCtrl = Place(new vcl::TTreeView(this), "DBTreeCtrl", left, top, width, height, tabOrder);
    DBTreeCtrl->SetImages(IconLibrary);
    DBTreeCtrl->SetIndent(19);
    DBTreeCtrl->SetReadOnly(true);
    DBTreeCtrl->SetShowRoot(false);
    DBTreeCtrl->OnChange = [this](vcl::TObject *sender, vcl::TTreeNode *node) {
        DBTreeCtrlChange(sender, node);
    };
    DBTreeCtrl->OnDblClick = [this](vcl::TObject *sender) { DBTreeCtrlDblClick(sender); };
    DBTreeCtrl->OnMouseMove = [this](vcl::TObject *sender, vcl::TShiftState shift, int x, int y) {
        DBTreeCtrlMouseMove(sender, shift, x, y);
    };
    return DBTreeCtrl;
}

vcl::TEdit *TDatabaseTreeDlg::NewFilenameEdit(int left, int top, int width, int height,
                                              int tabOrder)
{
    editFilename = Place(new vcl::TEdit(this), "editFilename", left, top, width, height, tabOrder);
    editFilename->SetReadOnly(true);
    return editFilename;
}

void TDatabaseTreeDlg::FormCreate(vcl::TObject *) { LastHintNode = nullptr; }

void TDatabaseTreeDlg::DBTreeCtrlChange(vcl::TObject *, vcl::TTreeNode *node)
{
    const StoreNode *stored = StoreNodeOf(node);
    if (!stored || !stored->IsEntry()) {
        editFilename->SetText("");
        return;
    }
    // EntryPath gives nothing for a path of kEntryPathLimit bytes or more, which shows as an empty
    // text.
    editFilename->SetText(EntryPath(stored, kEntryPathLimit).value_or(""));
}

void TDatabaseTreeDlg::DBTreeCtrlDblClick(vcl::TObject *)
{
    vcl::TTreeNode *selected = DBTreeCtrl->Selected();
    if (!selected) return;
    const StoreNode *stored = StoreNodeOf(selected);
    // Clicking OkBtn in code acts as a press of OK; a folder or the server node empties the path
    // instead.
    if (stored && stored->IsEntry())
        OkBtn->Click();
    else
        editFilename->SetText("");
}

void TDatabaseTreeDlg::DBTreeCtrlMouseMove(vcl::TObject *, vcl::TShiftState, int x, int y)
{
    if (!(DBTreeCtrl->GetHitTestInfoAt(x, y) & (vcl::htOnLabel | vcl::htOnIcon))) {
        vcl::Application->CancelHint();
        return;
    }
    vcl::TTreeNode *node = DBTreeCtrl->GetNodeAt(x, y);
    // Moving within the node already hinted does nothing. Leaving its label cancels the hint but
    // keeps LastHintNode, so that hint returns only after another node was under the pointer.
    if (!node || node == LastHintNode) return;
    LastHintNode = node;
    const StoreNode *stored = StoreNodeOf(node);
    if (!stored) return;
    if (!stored->IsEntry()) {
        DBTreeCtrl->SetShowHint(false);
        return;
    }
    // The zero pause and the 10-second hide pause apply only to this hint; the application's own
    // values are put back right after.
    const int hintPause = vcl::Application->HintPause();
    const int hintHidePause = vcl::Application->HintHidePause();
    DBTreeCtrl->SetShowHint(true);
    vcl::Application->CancelHint();
    vcl::Application->SetHintPause(0);
    vcl::Application->SetHintHidePause(kEntryHintHidePauseMs);
    DBTreeCtrl->SetHint(stored->hint ? stored->hint : "");
    // A mouse message at the tree's corner starts its hint now, wherever the pointer is.
    vcl::Application->HintMouseMessage(DBTreeCtrl, 0, 0);
    vcl::Application->SetHintPause(hintPause);
    vcl::Application->SetHintHidePause(hintHidePause);
}

}  // namespace pickers
