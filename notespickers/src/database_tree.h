// A database store shown in a tree view with the six tree icons.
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

}  // namespace pickers
