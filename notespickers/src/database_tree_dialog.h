// What the two database dialogs share: the tree of a server's databases with its icons, the
// path of the chosen entry, and the tree's handlers (path on selection, choice by
// double-click, immediate hints).
#pragma once

#include "vcl/vcl.h"

namespace pickers {

class TDatabaseTreeDlg : public vcl::TForm {
public:
    vcl::TTreeView *DBTreeCtrl = nullptr;
    vcl::TEdit *editFilename = nullptr;
    vcl::TButton *OkBtn = nullptr;
    vcl::TImageList *IconLibrary = nullptr;
    // The node whose hint was shown last; its hint is not shown again until another node's.
    vcl::TTreeNode *LastHintNode = nullptr;

protected:
    TDatabaseTreeDlg();
    // The tree view as both dialogs design it, with its handlers; the icons come with it.
    vcl::TTreeView *NewDatabaseTree(int left, int top, int width, int height, int tabOrder);
    // The read-only edit that shows the chosen path.
    vcl::TEdit *NewFilenameEdit(int left, int top, int width, int height, int tabOrder);

private:
    void FormCreate(vcl::TObject *sender);
    void DBTreeCtrlChange(vcl::TObject *sender, vcl::TTreeNode *node);
    void DBTreeCtrlDblClick(vcl::TObject *sender);
    void DBTreeCtrlMouseMove(vcl::TObject *sender, vcl::TShiftState shift, int x, int y);
};

}  // namespace pickers
