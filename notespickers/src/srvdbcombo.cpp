/*
 * Builds a dialog with a drop-down list of servers above a tree of the selected server's
 * databases, plus a read-only path field. It exports TavoComboGetDatabase. Each server change
 * clears the tree and the DatabaseStore, then rebuilds both through BuildDatabaseStore and
 * FillDatabaseTree. The tree's change, double-click and hint handlers go to shared helpers through
 * TreeControls. The export fills the list, builds the tree for the first entry, shows the dialog
 * and returns the chosen server label and the path text.
 */
#include "srvdbcombo.h"

#include <stdexcept>

#include "database_listing.h"
#include "dblist.h"
#include "dialog_frame.h"
#include "export_call.h"
#include "picker_text.h"
#include "result_buffer.h"
#include "server_entry.h"

namespace pickers {

namespace {

// This is the image index used for the placeholder "None" node.
constexpr int kNoneImage = static_cast<int>(StoreNodeKind::None);

}  // namespace

TSrvDBComboDlg::TSrvDBComboDlg()
{
    SetUpDialog(*this, "SrvDBComboDlg", 320, 434, vcl::biSystemMenu | vcl::biMinimize);
    // The image list is created before the tree, because NewDatabaseTree receives it.
    IconLibrary = NewTreeIcons(this);

    Label1 = Place(new vcl::TLabel(this), "Label1", 4, 8, 63, 13);
    Label1->SetCaption("Server name:");
    comboSrvNames = Place(new vcl::TComboBox(this), "comboSrvNames", 8, 22, 277, 21, 0);
    // A drop-down list accepts only its own items, so ItemIndex identifies the chosen server.
    comboSrvNames->SetStyle(vcl::csDropDownList);
    comboSrvNames->SetItemHeight(13);
    comboSrvNames->OnChange = [this](vcl::TObject *sender) { comboSrvNamesChange(sender); };
    NewSrvBtn = Place(new vcl::TBitBtn(this), "NewSrvBtn", 288, 21, 24, 24, 1);
    NewSrvBtn->SetGlyph(vcl::art::ComputerGlyph);
    NewSrvBtn->SetMargin(0);
    NewSrvBtn->OnClick = [this](vcl::TObject *sender) { NewSrvBtnClick(sender); };

    Label2 = Place(new vcl::TLabel(this), "Label2", 4, 50, 49, 13);
    Label2->SetCaption("Database:");
    DBTreeCtrl = NewDatabaseTree(*this, IconLibrary, 8, 65, 305, 305, 4);
    DBTreeCtrl->SetRightClickSelect(true);
    DBTreeCtrl->SetShowHint(false);
    DBTreeCtrl->OnChange = [this](vcl::TObject *sender, vcl::TTreeNode *node) {
        DBTreeCtrlChange(sender, node);
    };
    DBTreeCtrl->OnDblClick = [this](vcl::TObject *sender) { DBTreeCtrlDblClick(sender); };
    DBTreeCtrl->OnMouseMove = [this](vcl::TObject *sender, vcl::TShiftState shift, int x, int y) {
        DBTreeCtrlMouseMove(sender, shift, x, y);
    };

    editFilename = Place(new vcl::TEdit(this), "editFilename", 8, 376, 281, 21, 5);
    editFilename->SetReadOnly(true);
    BitBtn1 = Place(new vcl::TBitBtn(this), "BitBtn1", 292, 376, 22, 22, 6);
    BitBtn1->SetGlyph(vcl::art::OpenFolderGlyph);
    BitBtn1->OnClick = [this](vcl::TObject *sender) { BitBtn1Click(sender); };

    OkBtn = NewPushButton(*this, "OkBtn", "&OK", vcl::mrOk, 56, 404, 2);
    OkBtn->SetDefault(true);
    CancelBtn = NewPushButton(*this, "CancelBtn", "&Cancel", vcl::mrCancel, 192, 404, 3);

    // Filter index 1 selects the first filter pair, the .nsf files.
    OpenDlg = new vcl::TOpenDialog(this);
    OpenDlg->SetName("OpenDlg");
    OpenDlg->SetDefaultExt("NSF");
    OpenDlg->SetTitle("Select Notes/Domino database...");
    OpenDlg->SetFilter("Lotus Notes Database (*.nsf)|*.NSF|Lotus Notes Template (*.ntf)|*.NTF|"
                       "All files (*.*)|*.*");
    OpenDlg->SetFilterIndex(1);

    OnCreate = [this](vcl::TObject *sender) { FormCreate(sender); };
}

// The tree's nodes point into Store: they go first.
TSrvDBComboDlg::~TSrvDBComboDlg() { DestroyComponents(); }

// Passes the address of LastHintNode so the shared helpers can update this dialog's field.
DatabaseTreeControls TSrvDBComboDlg::TreeControls()
{
    return {DBTreeCtrl, editFilename, OkBtn, &LastHintNode};
}

void TSrvDBComboDlg::FormCreate(vcl::TObject *) { LastHintNode = nullptr; }

void TSrvDBComboDlg::comboSrvNamesChange(vcl::TObject *)
{
    SetCursor(vcl::crHourGlass);
    try {
        DBTreeCtrl->Items().Clear();
        // Clearing the tree frees its nodes, so the hint pointer must not outlive them.
        LastHintNode = nullptr;
        vcl::TTreeNode *none = DBTreeCtrl->Items().AddChildObject(nullptr, "None", nullptr);
        none->SetImageIndex(kNoneImage);
        none->SetSelectedIndex(kNoneImage);
        editFilename->SetText("");
        // Repaints so the "None" node and the cleared path are visible while the store is built.
        Repaint();
        // The store is reset only after the tree is cleared, because the tree's nodes point into
        // it.
        Store.Reset();

        const int selected = comboSrvNames->ItemIndex();
        // With no selection the label is empty.
        const std::string label = selected >= 0 ? comboSrvNames->Items()[selected] : std::string();
        // The "None" tree is replaced only when the build returns 0. Any other result leaves the
        // "None" tree in place.
        if (BuildDatabaseStore(ToUtf16(label, kNameBufferUnits), Store) == 0) {
            DBTreeCtrl->Items().Clear();
            FillDatabaseTree(label, Store, *DBTreeCtrl);
        }
    } catch (...) {
        // The tree keeps what it shows; the user may choose another server.
    }
    // The catch swallows every exception, so the cursor is restored on both paths.
    SetCursor(vcl::crDefault);
}

void TSrvDBComboDlg::NewSrvBtnClick(vcl::TObject *)
{
    const int added = AddServerByName(*this, comboSrvNames->Items());
    if (added < 0) return;
    // Rebuilds the tree at once for the newly added server.
    comboSrvNames->SetItemIndex(added);
    comboSrvNamesChange(nullptr);
}

void TSrvDBComboDlg::BitBtn1Click(vcl::TObject *)
{
    if (!OpenDlg->Execute()) return;
    // Item 0 is "Local": the export adds GetServerList's entries first, and that list starts with
    // "Local".
    comboSrvNames->SetItemIndex(0);
    comboSrvNamesChange(nullptr);
    // The path is set after the rebuild, because the rebuild blanks editFilename.
    editFilename->SetText(OpenDlg->FileName());
}

void TSrvDBComboDlg::DBTreeCtrlChange(vcl::TObject *, vcl::TTreeNode *node)
{
    ShowSelectedPath(TreeControls(), node);
}

void TSrvDBComboDlg::DBTreeCtrlDblClick(vcl::TObject *) { ChooseSelectedEntry(TreeControls()); }

void TSrvDBComboDlg::DBTreeCtrlMouseMove(vcl::TObject *, vcl::TShiftState, int x, int y)
{
    ShowEntryHint(TreeControls(), x, y);
}

}  // namespace pickers

using namespace pickers;

extern "C" int32_t WINAPI TavoComboGetDatabase(LPWSTR *selectedServer, LPWSTR *selectedDatabase,
                                               LPCWSTR dialogTitle, int32_t terminateSession)
{
    return RunExport(terminateSession, [&] {
        // Both buffers are requested before either is checked, so a failed second allocation still
        // leaves the first one with the caller.
        const bool serverBuffer = HandOutTextBuffer(selectedServer, kNameBufferUnits);
        const bool databaseBuffer = HandOutTextBuffer(selectedDatabase, kNameBufferUnits);
        if (!serverBuffer || !databaseBuffer) return TAVO_PICKER_FAILED;
        if (!EnsureNotesSession()) return TAVO_PICKER_FAILED;
        auto dialog = vcl::CreateForm<TSrvDBComboDlg>();
        dialog->SetCaption(ToAnsi(ArgumentText(dialogTitle)));
        for (const std::string &server : GetServerList())
            dialog->comboSrvNames->Items().Add(server);
        dialog->comboSrvNames->SetItemIndex(0);
        // Builds the tree for the first server before the dialog is shown.
        dialog->comboSrvNamesChange(nullptr);

        if (dialog->ShowModal() != vcl::mrOk) {
            WriteResult(*selectedServer, kNameBufferUnits, u"");
            WriteResult(*selectedDatabase, kNameBufferUnits, u"");
            return TAVO_PICKER_CANCELLED;
        }
        const int chosen = dialog->comboSrvNames->ItemIndex();
        // A missing selection raises an exception here rather than indexing the list with -1.
        if (chosen < 0) throw std::out_of_range("no server is selected");
        WriteResult(*selectedServer, kNameBufferUnits,
                    ToUtf16(dialog->comboSrvNames->Items()[chosen], kNameBufferUnits));
        // The database result is whatever editFilename holds, whether set from the tree or by
        // browsing. It is empty if neither set it.
        WriteResult(*selectedDatabase, kNameBufferUnits,
                    ToUtf16(dialog->editFilename->Text(), kNameBufferUnits));
        return TAVO_PICKER_CHOSEN;
    });
}
