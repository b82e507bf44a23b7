/*
 * The database picker. TDBTreeListDlg lays out the tree, the read-only path edit and the OK and
 * Cancel buttons, and it passes each tree event to the shared handlers with its TreeControls.
 * TavoGetDatabase builds the server's store, fills the tree and runs the dialog modally. On OK the
 * path in the edit becomes the result; on any other close the result is empty.
 */
#include "dblist.h"

#include "database_listing.h"
#include "dialog_frame.h"
#include "export_call.h"
#include "picker_text.h"
#include "result_buffer.h"

namespace pickers {

namespace {

// The server label is converted to ANSI within this many bytes.
constexpr std::size_t kServerLabelBytes = 512;

}  // namespace

// This sets only the look; the caller attaches the handlers and supplies the icon list it owns.
vcl::TTreeView *NewDatabaseTree(vcl::TForm &form, vcl::TImageList *icons, int left, int top,
                                int width, int height, int tabOrder)
{
    auto *tree = Place(new vcl::TTreeView(&form), "DBTreeCtrl", left, top, width, height, tabOrder);
    tree->SetImages(icons);
    tree->SetIndent(19);
    tree->SetReadOnly(true);
    tree->SetShowRoot(false);
    return tree;
}

TDBTreeListDlg::TDBTreeListDlg()
{
    SetUpDialog(*this, "DBTreeListDlg", 384, 351, vcl::biSystemMenu | vcl::biMinimize);
    IconLibrary = NewTreeIcons(this);
    DBTreeCtrl = NewDatabaseTree(*this, IconLibrary, 8, 8, 289, 309, 0);
    DBTreeCtrl->OnChange = [this](vcl::TObject *sender, vcl::TTreeNode *node) {
        DBTreeCtrlChange(sender, node);
    };
    DBTreeCtrl->OnDblClick = [this](vcl::TObject *sender) { DBTreeCtrlDblClick(sender); };
    DBTreeCtrl->OnMouseMove = [this](vcl::TObject *sender, vcl::TShiftState shift, int x, int y) {
        DBTreeCtrlMouseMove(sender, shift, x, y);
    };
    editFilename = Place(new vcl::TEdit(this), "editFilename", 8, 324, 289, 21, 1);
    editFilename->SetReadOnly(true);
    OkBtn = NewPushButton(*this, "OkBtn", "&Ok", vcl::mrOk, 304, 8, 2);
    OkBtn->SetDefault(true);
    CancelBtn = NewPushButton(*this, "CancelBtn", "&Cancel", vcl::mrCancel, 304, 36, 3);
    OnCreate = [this](vcl::TObject *sender) { FormCreate(sender); };
}

DatabaseTreeControls TDBTreeListDlg::TreeControls()
{
    // LastHintNode is passed by address, so the shared hint handler updates this dialog's own
    // field.
    return {DBTreeCtrl, editFilename, OkBtn, &LastHintNode};
}

void TDBTreeListDlg::FormCreate(vcl::TObject *) { LastHintNode = nullptr; }

void TDBTreeListDlg::DBTreeCtrlChange(vcl::TObject *, vcl::TTreeNode *node)
{
    ShowSelectedPath(TreeControls(), node);
}

void TDBTreeListDlg::DBTreeCtrlDblClick(vcl::TObject *) { ChooseSelectedEntry(TreeControls()); }

void TDBTreeListDlg::DBTreeCtrlMouseMove(vcl::TObject *, vcl::TShiftState, int x, int y)
{
    ShowEntryHint(TreeControls(), x, y);
}

}  // namespace pickers

using namespace pickers;

extern "C" int32_t WINAPI TavoGetDatabase(LPCWSTR serverName, LPWSTR *selectedDatabase,
                                          LPCWSTR dialogTitle, int32_t terminateSession)
{
    return RunExport(terminateSession, [&] {
        std::u16string server(ArgumentText(serverName));
        // The server is replaced by u"Local" only for building the store.
        if (server.empty()) server = u"Local";
        // Each early return gives TAVO_PICKER_FAILED, and RunExport never ends the session after
        // that result.
        if (!HandOutTextBuffer(selectedDatabase, kNameBufferUnits)) return TAVO_PICKER_FAILED;
        if (!EnsureNotesSession()) return TAVO_PICKER_FAILED;
        DatabaseStore store;
        // Reset rebuilds the empty root before the build, and Root() is null if its block could
        // not be had.
        store.Reset();
        if (BuildDatabaseStore(server, store) != 0) return TAVO_PICKER_FAILED;

        auto dialog = vcl::CreateForm<TDBTreeListDlg>();
        dialog->SetCaption(ToAnsi(ArgumentText(dialogTitle)));
        // The label is the argument as passed: empty for an empty server name.
        FillDatabaseTree(ToAnsi(ArgumentText(serverName), kServerLabelBytes), store,
                         *dialog->DBTreeCtrl);

        // TAVO_PICKER_CANCELLED is not a failure, so RunExport still ends the session when asked.
        if (dialog->ShowModal() != vcl::mrOk) {
            WriteResult(*selectedDatabase, kNameBufferUnits, u"");
            return TAVO_PICKER_CANCELLED;
        }
        WriteResult(*selectedDatabase, kNameBufferUnits,
                    ToUtf16(dialog->editFilename->Text(), kNameBufferUnits));
        return TAVO_PICKER_CHOSEN;
    });
}
