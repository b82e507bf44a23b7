/*
 * Builds the dialog that the form and tree view tests share. The constructor sets the form's own
 * properties, creates each control on the form with PlaceNew under a name and bounds, configures
 * it, and installs handlers that count creation and paints. Design() repeats the bounds of the
 * fixed-size controls in a static table, which the form tests compare with the live controls. A
 * change to a PlaceNew call must therefore be matched in the table. Labels placed with zero size
 * are left out of the table.
 */
#include "sample_dialog.h"

using namespace vcl;

const std::vector<DesignedBounds> &TSampleDlg::Design()
{
    // This function-local static is built on the first call, so the reference returned stays valid
    // for the rest of the program. The Icon row's 32 by 32 does not come from its PlaceNew call,
    // which passes zero size; it relies on AutoSize taking the picture's size.
    static const std::vector<DesignedBounds> design = {
        {"HeadingPanel", 8, 4, 177, 15},
        {"Separator", 8, 22, 300, 2},
        {"comboSrvNames", 8, 44, 277, 21},
        {"NewSrvBtn", 288, 43, 24, 24},
        {"DBTreeCtrl", 8, 72, 305, 200},
        {"editFilename", 8, 278, 281, 21},
        {"BitBtn1", 292, 278, 22, 22},
        {"OkBtn", 330, 8, 75, 25},
        {"CancelBtn", 330, 36, 75, 25},
        {"AddNewBtn", 412, 8, 75, 25},
        {"FormListBox", 330, 68, 182, 80},
        {"SrvListBox", 330, 154, 182, 60},
        {"stringgridFormList", 8, 306, 305, 88},
        {"checkEnable", 330, 222, 182, 17},
        {"radioImages", 330, 242, 90, 17},
        {"radioTavoObjects", 420, 242, 90, 17},
        {"Descriptions", 330, 264, 182, 80},
        {"Shadow", 334, 356, 32, 32},
        {"Icon", 330, 352, 32, 32},
    };
    return design;
}

TSampleDlg::TSampleDlg()
{
    // The hook's unexpected-dialog error reports the form by this name.
    SetName("SampleDlg");
    SetCaption("Sample \x99 dialog");
    SetBorderStyle(bsDialog);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetPosition(poScreenCenter);
    // 520 by 400 are the constants that the tests check, both as the client size and as the
    // screenshot size.
    SetClientSize(kClientWidth, kClientHeight);

    HeadingPanel = PlaceNew<TPanel>(this, "HeadingPanel", 8, 4, 177, 15);
    HeadingPanel->SetBevelOuter(bvNone);
    HeadingPanel->SetAlignment(taLeftJustify);
    HeadingPanel->SetCaption("Design template information");
    // bold is a copy of the panel's font, so changing its style has no effect until SetFont stores
    // it back.
    TFont bold = HeadingPanel->Font();
    bold.SetStyle(fsBold);
    HeadingPanel->SetFont(bold);
    Separator = PlaceNew<TPanel>(this, "Separator", 8, 22, 300, 2);
    Separator->SetBevelOuter(bvLowered);

    // The two labels carry the same caption one pixel apart in each direction, one black and one
    // yellow. NameLabel is transparent, so the black one stays visible behind it.
    ShadowLabel = PlaceNew<TLabel>(this, "ShadowLabel", 196, 6, 0, 0);
    ShadowLabel->SetFont(TFont("Tahoma", 8, fsBold, clBlack));
    ShadowLabel->SetCaption("Tavo/Administration toolkit");
    NameLabel = PlaceNew<TLabel>(this, "NameLabel", 195, 5, 0, 0);
    NameLabel->SetTransparent(true);
    NameLabel->SetFont(TFont("Tahoma", 8, fsBold, clYellow));
    NameLabel->SetCaption("Tavo/Administration toolkit");

    // The label is kept only in a local variable. It can still be found by its name, but it is not
    // a member.
    auto *serverLabel = PlaceNew<TLabel>(this, "Label1", 4, 28, 63, 13);
    serverLabel->SetCaption("Server name:");
    comboSrvNames = PlaceNew<TComboBox>(this, "comboSrvNames", 8, 44, 277, 21);
    comboSrvNames->SetStyle(csDropDownList);
    NewSrvBtn = PlaceNew<TSpeedButton>(this, "NewSrvBtn", 288, 43, 24, 24);
    NewSrvBtn->SetGlyph(art::ComputerGlyph);
    NewSrvBtn->SetMargin(0);

    // The image list is owned by the form. The order of Add sets the indices 0 to 5: the tree
    // tests use 1 for the server root, 2 for the folder, 3 for the template and 4 for the database
    // node.
    IconLibrary = new TImageList(this);
    IconLibrary->SetName("IconLibrary");
    for (const char *icon : {art::TreeNone, art::TreeServer, art::TreeFolder, art::TreeTemplate,
                             art::TreeDatabase, art::TreeOther}) {
        IconLibrary->Add(icon);
    }
    DBTreeCtrl = PlaceNew<TTreeView>(this, "DBTreeCtrl", 8, 72, 305, 200);
    DBTreeCtrl->SetImages(IconLibrary);
    DBTreeCtrl->SetIndent(19);
    DBTreeCtrl->SetReadOnly(true);
    DBTreeCtrl->SetShowRoot(false);
    DBTreeCtrl->SetRightClickSelect(true);

    // Read-only, so the hook refuses a Type step into this edit box.
    editFilename = PlaceNew<TEdit>(this, "editFilename", 8, 278, 281, 21);
    editFilename->SetReadOnly(true);
    BitBtn1 = PlaceNew<TBitBtn>(this, "BitBtn1", 292, 278, 22, 22);
    BitBtn1->SetGlyph(art::OpenFolderGlyph);

    // OkBtn carries mrOk and is the default, so Enter clicks it. CancelBtn carries mrCancel but is
    // not made the cancel button, so Escape does nothing unless a test calls SetCancel. AddNewBtn
    // carries no modal result, so clicking it leaves the form open.
    OkBtn = PlaceNew<TButton>(this, "OkBtn", 330, 8, 75, 25);
    OkBtn->SetCaption("&OK");
    OkBtn->SetModalResult(mrOk);
    OkBtn->SetDefault(true);
    CancelBtn = PlaceNew<TButton>(this, "CancelBtn", 330, 36, 75, 25);
    CancelBtn->SetCaption("&Cancel");
    CancelBtn->SetModalResult(mrCancel);
    AddNewBtn = PlaceNew<TBitBtn>(this, "AddNewBtn", 412, 8, 75, 25);
    AddNewBtn->SetCaption("&Add new");
    AddNewBtn->SetGlyph(art::ComputerGlyph);
    AddNewBtn->SetMargin(1);

    // Both list boxes start empty; the tests add or index items themselves.
    FormListBox = PlaceNew<TCheckListBox>(this, "FormListBox", 330, 68, 182, 80);
    SrvListBox = PlaceNew<TListBox>(this, "SrvListBox", 330, 154, 182, 60);

    stringgridFormList = PlaceNew<TStringGrid>(this, "stringgridFormList", 8, 306, 305, 88);
    // Two columns of 148 and 150 pixels, 298 in all, fit inside the 305-pixel grid.
    stringgridFormList->SetColCount(2);
    stringgridFormList->SetFixedRows(1);
    stringgridFormList->SetDefaultRowHeight(16);
    stringgridFormList->SetColWidths(0, 148);
    stringgridFormList->SetColWidths(1, 150);
    stringgridFormList->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine |
                                   goRangeSelect | goColSizing | goRowSelect);

    checkEnable = PlaceNew<TCheckBox>(this, "checkEnable", 330, 222, 182, 17);
    checkEnable->SetCaption("Enable Tavo/OCR Server");
    radioImages = PlaceNew<TRadioButton>(this, "radioImages", 330, 242, 90, 17);
    radioImages->SetCaption("Images");
    radioImages->SetChecked(true);
    radioTavoObjects = PlaceNew<TRadioButton>(this, "radioTavoObjects", 420, 242, 90, 17);
    radioTavoObjects->SetCaption("Tavo objects");
    Descriptions = PlaceNew<TMemo>(this, "Descriptions", 330, 264, 182, 80);
    Descriptions->SetScrollBars(ssVertical);

    Shadow = PlaceNew<TShape>(this, "Shadow", 334, 356, 32, 32);
    Shadow->SetBrushColor(clBtnShadow);
    Shadow->SetPenStyle(psClear);
    // Placed with zero size and AutoSize on, so its final bounds come from the picture set next.
    Icon = PlaceNew<TImage>(this, "Icon", 330, 352, 0, 0);
    Icon->SetAutoSize(true);
    Icon->SetPicture(art::Step1Icon);

    // The open dialog is owned by the form but not placed on it. Its filter alternates description
    // and pattern, separated by '|'.
    OpenDlg = new TOpenDialog(this);
    OpenDlg->SetName("OpenDlg");
    OpenDlg->SetDefaultExt("NSF");
    OpenDlg->SetTitle("Select Notes/Domino database...");
    OpenDlg->SetFilter("Lotus Notes Database (*.nsf)|*.NSF|Lotus Notes Template (*.ntf)|*.NTF|"
                       "All files (*.*)|*.*");

    // The handlers are installed after all the controls exist. They only set the created flag and
    // count paints for the tests to read.
    OnCreate = [this](TObject *) { created = true; };
    OnPaint = [this](TObject *) { ++paints; };
}
