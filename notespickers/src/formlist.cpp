/*
 * Builds a dialog that lists a database's forms in a two-column grid of name and alias text, and
 * exports TavoGetDBForm, which opens that dialog for the caller. The export first hands out both
 * result buffers, then makes sure a Notes session exists, then fills the grid from BuildFormList
 * and shows the dialog modally. The name and alias cells of the selected row become the results.
 * Cancelling writes empty texts instead.
 */
#include "formlist.h"

#include "database_forms.h"
#include "dialog_frame.h"
#include "export_call.h"
#include "picker_text.h"
#include "result_buffer.h"

namespace pickers {

TFormListDlg::TFormListDlg()
{
    SetUpDialog(*this, "FormListDlg", 416, 291, vcl::biSystemMenu | vcl::biMinimize);
    // Neither button is the form's default or cancel button.
    OkBtn = NewPushButton(*this, "OkBtn", "&OK", vcl::mrOk, 336, 8, 0);
    CancelBtn = NewPushButton(*this, "CancelBtn", "&Cancel", vcl::mrCancel, 336, 36, 1);

    stringgridFormList = Place(new vcl::TStringGrid(this), "stringgridFormList", 8, 8, 321, 277, 2);
    stringgridFormList->SetColCount(2);
    stringgridFormList->SetColWidths(0, 148);
    stringgridFormList->SetColWidths(1, 172);
    stringgridFormList->SetDefaultRowHeight(16);
    // Row 0 is the fixed header row, so form i goes into grid row i + 1.
    stringgridFormList->SetFixedRows(1);
    // goRowSelect highlights the whole row, so Row() identifies one form and both of its cells.
    stringgridFormList->SetOptions(vcl::goFixedVertLine | vcl::goFixedHorzLine | vcl::goVertLine |
                                   vcl::goHorzLine | vcl::goRowSelect | vcl::goRangeSelect |
                                   vcl::goColSizing);
    // A double-click on a row ends the dialog the same way the OK button does.
    stringgridFormList->OnDblClick = [this](vcl::TObject *sender) {
        stringgridFormListDblClick(sender);
    };
}

// Clicking OK sets the form's modal result to mrOk, which ends ShowModal with the current row as
// the choice.
void TFormListDlg::stringgridFormListDblClick(vcl::TObject *) { OkBtn->Click(); }

}  // namespace pickers

using namespace pickers;

extern "C" int32_t WINAPI TavoGetDBForm(LPCWSTR serverName, LPCWSTR databaseName,
                                        LPWSTR *selectedFormName, LPWSTR *selectedFormAliases,
                                        LPCWSTR dialogTitle, int32_t terminateSession)
{
    return RunExport(terminateSession, [&] {
        // Both buffers are requested before either is checked, so a failed second allocation still
        // leaves the first one with the caller.
        const bool nameBuffer = HandOutTextBuffer(selectedFormName, kNameBufferUnits);
        const bool aliasBuffer = HandOutTextBuffer(selectedFormAliases, kAliasBufferUnits);
        if (!nameBuffer || !aliasBuffer) return TAVO_PICKER_FAILED;
        if (!EnsureNotesSession()) return TAVO_PICKER_FAILED;
        auto dialog = vcl::CreateForm<TFormListDlg>();
        dialog->SetCaption(ToAnsi(ArgumentText(dialogTitle)));
        const auto forms = BuildFormList(ArgumentText(serverName), ArgumentText(databaseName));
        if (forms.empty()) return TAVO_PICKER_FAILED;  // no first form to select

        vcl::TStringGrid &grid = *dialog->stringgridFormList;
        // There is one extra row for the header; for example, 3 forms give 4 rows, with the forms
        // in rows 1 to 3.
        grid.SetRowCount(static_cast<int>(forms.size()) + 1);
        grid.SetCells(0, 0, "Form name:");
        grid.SetCells(1, 0, "Aliases:");
        for (std::size_t i = 0; i < forms.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            grid.SetCells(0, row, ToAnsi(forms[i].Name));
            grid.SetCells(1, row, ToAnsi(forms[i].Aliases));
        }
        // Preselects the first form, so pressing OK at once returns it.
        grid.SetRow(1);

        // On cancel, both buffers are given empty texts, so the caller gets NUL-terminated results
        // in every case.
        if (dialog->ShowModal() != vcl::mrOk) {
            WriteResult(*selectedFormName, kNameBufferUnits, u"");
            WriteResult(*selectedFormAliases, kAliasBufferUnits, u"");
            return TAVO_PICKER_CANCELLED;
        }
        const int row = grid.Row();
        WriteControlText(*selectedFormName, kNameBufferUnits, grid.Cells(0, row));
        WriteControlText(*selectedFormAliases, kAliasBufferUnits, grid.Cells(1, row));
        return TAVO_PICKER_CHOSEN;
    });
}
