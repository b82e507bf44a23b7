#include "database_tree.h"

namespace pickers {

namespace {

constexpr int kServerImage = static_cast<int>(StoreNodeKind::Server);
constexpr StoreNodeKind kFillOrder[] = {StoreNodeKind::Folder, StoreNodeKind::Template,
                                        StoreNodeKind::Database, StoreNodeKind::OtherFile};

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
    vcl::TTreeNode *server = items.AddChildObject(nullptr, serverLabel, nullptr);
    server->SetImageIndex(kServerImage);
    server->SetSelectedIndex(kServerImage);
    FillFolder(*store.Root(), server, items);
    server->Expand(false);
    return 0;
}

}  // namespace pickers
