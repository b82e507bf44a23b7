// The database tree dialog: the databases and templates of one server as a folder tree.
#pragma once

#include "database_tree_dialog.h"

namespace pickers {

class TDBTreeListDlg : public TDatabaseTreeDlg {
public:
    TDBTreeListDlg();

    vcl::TButton *CancelBtn;
};

}  // namespace pickers
