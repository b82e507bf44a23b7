// The database tree dialog: the databases and templates of one server as a folder tree.
#pragma once

#include "database_tree.h"
#include "vcl/vcl.h"

namespace pickers {

class TDBTreeListDlg : public vcl::TForm {
public:
    TDBTreeListDlg();

    vcl::TTreeView *DBTreeCtrl;
    vcl::TEdit *editFilename;
    vcl::TButton *OkBtn;
    vcl::TButton *CancelBtn;
    vcl::TImageList *IconLibrary;
    vcl::TTreeNode *LastHintNode = nullptr;

private:
    DatabaseTreeControls TreeControls();
    void FormCreate(vcl::TObject *sender);
    void DBTreeCtrlChange(vcl::TObject *sender, vcl::TTreeNode *node);
    void DBTreeCtrlDblClick(vcl::TObject *sender);
    void DBTreeCtrlMouseMove(vcl::TObject *sender, vcl::TShiftState shift, int x, int y);
};

// The tree view of a database dialog, set up as both dialogs design it.
vcl::TTreeView *NewDatabaseTree(vcl::TForm &form, vcl::TImageList *icons, int left, int top,
                                int width, int height, int tabOrder);

}  // namespace pickers
