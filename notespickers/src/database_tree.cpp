/*
 * Shows a DatabaseStore as a tree view and handles the tree's events. FillDatabaseTree puts a
 * server node on top, and FillFolder walks the store depth-first, storing each StoreNode pointer
 * as the tree node's data. The handlers read that pointer back through StoreNodeOf, so only entry
 * kinds get a path, a double-click choice or a hint.
 */
#include "database_tree.h"

namespace pickers {

namespace {

constexpr int kServerImage = static_cast<int>(StoreNodeKind::Server);
constexpr int kEntryHintHidePauseMs = 10000;
// These are the passes FillFolder makes over each folder's children; a None or Server child would
// never be shown.
constexpr StoreNodeKind kFillOrder[] = {StoreNodeKind::Folder, StoreNodeKind::Template,
                                        StoreNodeKind::Database, StoreNodeKind::OtherFile};

const StoreNode *StoreNodeOf(const vcl::TTreeNode *node)
{
    return node ? static_cast<const StoreNode *>(node->Data()) : nullptr;
}

// It makes one pass over the children for each kind, so children [database a, folder x, template
// t] come out as x with all its contents, then t, then a.
void FillFolder(const StoreNode &folder, vcl::TTreeNode *parent, vcl::TTreeNodes &items)
{
    for (const StoreNodeKind kind : kFillOrder) {
        for (const StoreNode *child = folder.firstChild; child; child = child->next) {
            if (child->kind != kind) continue;
            const char *label = kind == StoreNodeKind::Folder ? child->name : child->title;
            vcl::TTreeNode *node =
                items.AddChildObject(parent, label ? label : "", const_cast<StoreNode *>(child));
            node->SetImageIndex(static_cast<int>(kind));
            node->SetSelectedIndex(static_cast<int>(kind));
            if (kind == StoreNodeKind::Folder) FillFolder(*child, node, items);
        }
    }
}

}  // namespace

vcl::TImageList *NewTreeIcons(vcl::TComponent *owner)
{
    auto *icons = new vcl::TImageList(owner, 16, 16);
    icons->SetName("IconLibrary");
    // The icons are added from None to OtherFile, so each node's image index equals its kind's
    // value.
    for (const char *art : {vcl::art::TreeNone, vcl::art::TreeServer, vcl::art::TreeFolder,
                            vcl::art::TreeTemplate, vcl::art::TreeDatabase, vcl::art::TreeOther})
        icons->Add(art);
    return icons;
}

int FillDatabaseTree(const std::string &serverLabel, const DatabaseStore &store,
                     vcl::TTreeView &tree)
{
    if (!store.Root()) return -1;
    vcl::TTreeNodes &items = tree.Items();
    // The server node carries no data, so selecting it empties the path and hovering it changes no
    // hint.
    vcl::TTreeNode *server = items.AddChildObject(nullptr, serverLabel, nullptr);
    server->SetImageIndex(kServerImage);
    server->SetSelectedIndex(kServerImage);
    // The root folder itself gets no tree node; its children go straight under the server node.
    FillFolder(*store.Root(), server, items);
    server->Expand(false);
    return 0;
}

void ShowSelectedPath(const DatabaseTreeControls &controls, vcl::TTreeNode *node)
{
    const StoreNode *stored = StoreNodeOf(node);
    if (!stored || !stored->IsEntry()) {
        controls.filename->SetText("");
        return;
    }
    controls.filename->SetText(EntryPath(stored, kEntryPathLimit).value_or(""));
}

void ChooseSelectedEntry(const DatabaseTreeControls &controls)
{
    vcl::TTreeNode *selected = controls.tree->Selected();
    if (!selected) return;
    const StoreNode *stored = StoreNodeOf(selected);
    if (stored && stored->IsEntry())
        controls.ok->Click();
    else
        controls.filename->SetText("");
}

void ShowEntryHint(const DatabaseTreeControls &controls, int x, int y)
{
    vcl::TTreeView &tree = *controls.tree;
    if (!(tree.GetHitTestInfoAt(x, y) & (vcl::htOnLabel | vcl::htOnIcon))) {
        vcl::Application->CancelHint();
        return;
    }
    vcl::TTreeNode *node = tree.GetNodeAt(x, y);
    // Leaving the label cancels the hint but keeps lastHintNode, so the same node's hint returns
    // only after another node's label or icon was under the pointer.
    if (!node || node == *controls.lastHintNode) return;
    *controls.lastHintNode = node;
    const StoreNode *stored = StoreNodeOf(node);
    if (!stored) return;
    // Only folder nodes reach this point, and they switch hints off until an entry switches them
    // back on.
    if (!stored->IsEntry()) {
        tree.SetShowHint(false);
        return;
    }
    // The pauses are saved and put back right after, so only this hint shows at once and stays for
    // kEntryHintHidePauseMs.
    const int hintPause = vcl::Application->HintPause();
    const int hintHidePause = vcl::Application->HintHidePause();
    tree.SetShowHint(true);
    vcl::Application->CancelHint();
    vcl::Application->SetHintPause(0);
    vcl::Application->SetHintHidePause(kEntryHintHidePauseMs);
    tree.SetHint(stored->hint ? stored->hint : "");
    vcl::Application->HintMouseMessage(&tree, 0, 0);
    vcl::Application->SetHintPause(hintPause);
    vcl::Application->SetHintHidePause(hintHidePause);
}

}  // namespace pickers
