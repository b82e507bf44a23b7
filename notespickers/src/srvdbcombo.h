// The combined dialog: a server list above the tree of that server's databases, with buttons
// to add a server by name and to browse for a database file of the workstation.
#pragma once

#include "database_store.h"
#include "database_tree.h"
#include "vcl/vcl.h"

namespace pickers {

class TSrvDBComboDlg : public vcl::TForm {
public:
    TSrvDBComboDlg();
    ~TSrvDBComboDlg() override;

    vcl::TLabel *Label1;
    vcl::TComboBox *comboSrvNames;
    vcl::TBitBtn *NewSrvBtn;
    vcl::TLabel *Label2;
    vcl::TTreeView *DBTreeCtrl;
    vcl::TEdit *editFilename;
    vcl::TBitBtn *BitBtn1;
    vcl::TButton *OkBtn;
    vcl::TButton *CancelBtn;
    vcl::TImageList *IconLibrary;
    vcl::TOpenDialog *OpenDlg;

    DatabaseStore Store;
    vcl::TTreeNode *LastHintNode = nullptr;

    // Rebuilds the tree for the selected server; errors leave the "None" node.
    void comboSrvNamesChange(vcl::TObject *sender);

private:
    DatabaseTreeControls TreeControls();
    void FormCreate(vcl::TObject *sender);
    void NewSrvBtnClick(vcl::TObject *sender);
    void BitBtn1Click(vcl::TObject *sender);
    void DBTreeCtrlChange(vcl::TObject *sender, vcl::TTreeNode *node);
    void DBTreeCtrlDblClick(vcl::TObject *sender);
    void DBTreeCtrlMouseMove(vcl::TObject *sender, vcl::TShiftState shift, int x, int y);
};

}  // namespace pickers
