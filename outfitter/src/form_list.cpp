/*
 * The checklist dialog for choosing forms, closed by OK or Cancel through their modal results, and
 * the line text each form gets.
 */
#include "outfitter/form_list.h"

#include "outfitter/globals.h"

using namespace vcl;

namespace outfitter {

TFormListDlg::TFormListDlg()
{
    SetName("FormListDlg");
    SetCaption("Select forms that should have 'Tavo\x99 imaging capabilities'...");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientSize(kClientWidth, kClientHeight);

    FormListBox = PlaceNew<TCheckListBox>(this, "FormListBox", 4, 4, 485, 237);
    FormListBox->SetItemHeight(13);

    OkBtn = PlaceNew<TButton>(this, "OkBtn", 498, 4, 75, 25);
    OkBtn->SetCaption("&OK");
    OkBtn->SetModalResult(mrOk);

    CancelBtn = PlaceNew<TButton>(this, "CancelBtn", 498, 32, 75, 25);
    CancelBtn->SetCaption("&Cancel");
    CancelBtn->SetModalResult(mrCancel);
}

std::string FormLineText(const std::string &name, const std::string &aliases, std::int32_t noteId)
{
    // An empty name or aliases text shows as "None": no name with aliases "a" begins "Form: None
    // (aliases: a;  NoteID: ".
    const auto shown = [](const std::string &text) { return text.empty() ? "None" : text; };
    return "Form: " + shown(name) + "   (aliases: " + shown(aliases) +
           ";  NoteID: " + NoteIdText(noteId);
}

void AddFormLine(TFormListDlg &dialog, const std::string &name, const std::string &aliases,
                 std::int32_t noteId)
{
    // Lines are appended in call order, so the list keeps the caller's order.
    dialog.FormListBox->Items().Add(FormLineText(name, aliases, noteId));
}

}  // namespace outfitter
