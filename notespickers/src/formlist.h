// The form-choice dialog: a grid of the forms of a database with their alias texts.
#pragma once

#include "vcl/vcl.h"

namespace pickers {

class TFormListDlg : public vcl::TForm {
public:
    TFormListDlg();

    vcl::TButton *OkBtn;
    vcl::TButton *CancelBtn;
    vcl::TStringGrid *stringgridFormList;

private:
    void stringgridFormListDblClick(vcl::TObject *sender);
};

}  // namespace pickers
