#include "dblist.h"

#include "database_listing.h"
#include "database_tree.h"
#include "dialog_frame.h"
#include "export_call.h"
#include "picker_text.h"
#include "result_buffer.h"

namespace pickers {

namespace {

constexpr std::size_t kServerLabelBytes = 512;

}  // namespace

TDBTreeListDlg::TDBTreeListDlg()
{
    SetUpDialog(*this, "DBTreeListDlg", 384, 351, vcl::biSystemMenu | vcl::biMinimize);
    NewDatabaseTree(8, 8, 289, 309, 0);
    NewFilenameEdit(8, 324, 289, 21, 1);
    OkBtn = NewPushButton(*this, "OkBtn", "&Ok", vcl::mrOk, 304, 8, 2);
    OkBtn->SetDefault(true);
    CancelBtn = NewPushButton(*this, "CancelBtn", "&Cancel", vcl::mrCancel, 304, 36, 3);
}

}  // namespace pickers

using namespace pickers;

extern "C" int32_t WINAPI TavoGetDatabase(LPCWSTR serverName, LPWSTR *selectedDatabase,
                                          LPCWSTR dialogTitle, int32_t terminateSession)
{
    return RunExport(terminateSession, [&] {
        std::u16string server(ArgumentText(serverName));
        if (server.empty()) server = u"Local";
        if (!HandOutTextBuffer(selectedDatabase, kNameBufferUnits)) return TAVO_PICKER_FAILED;
        if (!EnsureNotesSession()) return TAVO_PICKER_FAILED;
        DatabaseStore store;
        store.Reset();
        if (BuildDatabaseStore(server, store) != 0) return TAVO_PICKER_FAILED;

        auto dialog = vcl::CreateForm<TDBTreeListDlg>();
        dialog->SetCaption(ToAnsi(ArgumentText(dialogTitle)));
        // The label is the argument as passed: empty for an empty server name.
        FillDatabaseTree(ToAnsi(ArgumentText(serverName), kServerLabelBytes), store,
                         *dialog->DBTreeCtrl);

        if (dialog->ShowModal() != vcl::mrOk) {
            WriteResult(*selectedDatabase, kNameBufferUnits, u"");
            return TAVO_PICKER_CANCELLED;
        }
        WriteControlText(*selectedDatabase, kNameBufferUnits, dialog->editFilename->Text());
        return TAVO_PICKER_CHOSEN;
    });
}
