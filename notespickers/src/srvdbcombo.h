// The combined dialog: a server list above the tree of that server's databases, with buttons
// to add a server by name and to browse for a database file of the workstation.
#pragma once

#include "database_store.h"
#include "database_tree_dialog.h"

namespace pickers {

class TSrvDBComboDlg : public TDatabaseTreeDlg {
public:
    TSrvDBComboDlg();
    ~TSrvDBComboDlg() override;

    vcl::TLabel *Label1;
    vcl::TComboBox *comboSrvNames;
    vcl::TBitBtn *NewSrvBtn;
    vcl::TLabel *Label2;
    vcl::TBitBtn *BitBtn1;
    vcl::TButton *CancelBtn;
    vcl::TOpenDialog *OpenDlg;

    DatabaseStore Store;

    // Rebuilds the tree for the selected server; errors leave the "None" node.
    void comboSrvNamesChange(vcl::TObject *sender);

private:
    void NewSrvBtnClick(vcl::TObject *sender);
    void BitBtn1Click(vcl::TObject *sender);
};

}  // namespace pickers
