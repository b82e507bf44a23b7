// The server dialog: "Local" and the servers the workstation knows, and a button to add a
// server by name.
#pragma once

#include "vcl/vcl.h"

namespace pickers {

class TSrvListDlg : public vcl::TForm {
public:
    TSrvListDlg();

    vcl::TListBox *SrvListBox;
    vcl::TBitBtn *AddNewBtn;
    vcl::TButton *OkBtn;
    vcl::TButton *CancelBtn;

private:
    void AddNewBtnClick(vcl::TObject *sender);
    void SrvListBoxDblClick(vcl::TObject *sender);
};

}  // namespace pickers
