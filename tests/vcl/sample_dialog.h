// A dialog that holds one of every control, laid out the way the suite's dialogs are.
#ifndef OUTFITTER_TESTS_VCL_SAMPLE_DIALOG_H
#define OUTFITTER_TESTS_VCL_SAMPLE_DIALOG_H

#include "vcl/vcl.h"

struct DesignedBounds {
    const char *name;
    int left;
    int top;
    int width;
    int height;
};

class TSampleDlg : public vcl::TForm {
public:
    TSampleDlg();

    static constexpr int kClientWidth = 520;
    static constexpr int kClientHeight = 400;
    // Every control with a fixed size, as designed.
    static const std::vector<DesignedBounds> &Design();

    vcl::TPanel *HeadingPanel;
    vcl::TPanel *Separator;
    vcl::TLabel *NameLabel;
    vcl::TLabel *ShadowLabel;
    vcl::TComboBox *comboSrvNames;
    vcl::TSpeedButton *NewSrvBtn;
    vcl::TTreeView *DBTreeCtrl;
    vcl::TEdit *editFilename;
    vcl::TBitBtn *BitBtn1;
    vcl::TButton *OkBtn;
    vcl::TButton *CancelBtn;
    vcl::TBitBtn *AddNewBtn;
    vcl::TCheckListBox *FormListBox;
    vcl::TListBox *SrvListBox;
    vcl::TStringGrid *stringgridFormList;
    vcl::TCheckBox *checkEnable;
    vcl::TRadioButton *radioImages;
    vcl::TRadioButton *radioTavoObjects;
    vcl::TMemo *Descriptions;
    vcl::TShape *Shadow;
    vcl::TImage *Icon;
    vcl::TImageList *IconLibrary;
    vcl::TOpenDialog *OpenDlg;

    bool created = false;
    int paints = 0;
};

#endif
