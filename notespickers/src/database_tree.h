// A database store shown in a tree view, and the tree handlers both database dialogs share:
// the path of the selected entry, choosing by double-click and the immediate hints.
#pragma once

#include <string>

#include "database_store.h"
#include "vcl/vcl.h"

namespace pickers {

// The paths the tree dialogs show fit in this many bytes.
constexpr std::size_t kEntryPathLimit = 260;

// The six tree icons, in the order of StoreNodeKind.
vcl::TImageList *NewTreeIcons(vcl::TComponent *owner);

// Adds the server node labelled serverLabel and below it every store node: in each folder
// first its folders (each filled at once), then templates, databases and other files, each
// group in the store's order. The server node is expanded one level. -1 when the store has
// no root.
int FillDatabaseTree(const std::string &serverLabel, const DatabaseStore &store,
                     vcl::TTreeView &tree);

// The tree controls of a database dialog.
struct DatabaseTreeControls {
    vcl::TTreeView *tree;
    vcl::TEdit *filename;
    vcl::TButton *ok;
    vcl::TTreeNode **lastHintNode;
};

// The selected node changed: an entry shows its path, anything else an empty text.
void ShowSelectedPath(const DatabaseTreeControls &controls, vcl::TTreeNode *node);
// A double-click on an entry chooses it as OK does; on anything else it empties the path.
void ChooseSelectedEntry(const DatabaseTreeControls &controls);
// Shows the hint of the entry under the pointer at once, leaving the application's pauses
// as they were.
void ShowEntryHint(const DatabaseTreeControls &controls, int x, int y);

}  // namespace pickers
