/*
 * Builds a list-box dialog of servers with a button that adds a server by name, and exports
 * TavoGetServer. The export hands out the result buffer, makes sure a Notes session exists, and
 * lists GetServerList's entries with "Local" preselected. It then shows the dialog modally and
 * returns the selected item, or an empty text on cancel.
 */
#include "srvlist.h"

#include <stdexcept>

#include "dialog_frame.h"
#include "export_call.h"
#include "picker_text.h"
#include "result_buffer.h"
#include "server_entry.h"

namespace pickers {

TSrvListDlg::TSrvListDlg()
{
    SetUpDialog(*this, "SrvListDlg", 398, 139, vcl::biSystemMenu | vcl::biMinimize | vcl::biHelp);
    SrvListBox = Place(new vcl::TListBox(this), "SrvListBox", 8, 8, 301, 125, 0);
    SrvListBox->SetItemHeight(13);
    SrvListBox->OnDblClick = [this](vcl::TObject *sender) { SrvListBoxDblClick(sender); };

    AddNewBtn = Place(new vcl::TBitBtn(this), "AddNewBtn", 316, 64, 75, 25, 1);
    AddNewBtn->SetCaption("&Add new");
    AddNewBtn->SetGlyph(vcl::art::ComputerGlyph);
    AddNewBtn->SetMargin(1);
    AddNewBtn->OnClick = [this](vcl::TObject *sender) { AddNewBtnClick(sender); };

    // As the default button, OK is pressed by Enter.
    OkBtn = NewPushButton(*this, "OkBtn", "&Ok", vcl::mrOk, 316, 8, 2);
    OkBtn->SetDefault(true);
    // Not the form's cancel button: Escape is not bound to it.
    CancelBtn = NewPushButton(*this, "CancelBtn", "&Cancel", vcl::mrCancel, 316, 36, 3);
}

// Selects the new server, so OK returns it directly.
void TSrvListDlg::AddNewBtnClick(vcl::TObject *)
{
    const int added = AddServerByName(*this, SrvListBox->Items());
    if (added >= 0) SrvListBox->SetItemIndex(added);
}

// A double-click ends the dialog with mrOk and the clicked item as the choice.
void TSrvListDlg::SrvListBoxDblClick(vcl::TObject *) { OkBtn->Click(); }

}  // namespace pickers

using namespace pickers;

extern "C" int32_t WINAPI TavoGetServer(LPWSTR *selectedServer, LPCWSTR dialogTitle,
                                        int32_t terminateSession)
{
    return RunExport(terminateSession, [&] {
        if (!HandOutTextBuffer(selectedServer, kNameBufferUnits)) return TAVO_PICKER_FAILED;
        if (!EnsureNotesSession()) return TAVO_PICKER_FAILED;
        auto dialog = vcl::CreateForm<TSrvListDlg>();
        dialog->SetCaption(ToAnsi(ArgumentText(dialogTitle)));
        for (const std::string &server : GetServerList())
            dialog->SrvListBox->Items().Add(server);
        // Index 0 is "Local", the first entry of GetServerList.
        dialog->SrvListBox->SetItemIndex(0);

        if (dialog->ShowModal() != vcl::mrOk) {
            WriteResult(*selectedServer, kNameBufferUnits, u"");
            return TAVO_PICKER_CANCELLED;
        }
        // A missing selection raises an exception rather than indexing the list with -1.
        const int chosen = dialog->SrvListBox->ItemIndex();
        if (chosen < 0) throw std::out_of_range("no server is selected");
        // The ANSI item text is converted back to UTF-16 and cut to 512 units, so it fits the
        // 513-unit buffer with its terminating zero.
        WriteResult(*selectedServer, kNameBufferUnits,
                    ToUtf16(dialog->SrvListBox->Items()[chosen], kNameBufferUnits));
        return TAVO_PICKER_CHOSEN;
    });
}
