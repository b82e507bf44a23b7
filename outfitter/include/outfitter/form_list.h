// The form-choice dialog: the target's forms, one check-box line each; the ticked ones get
// the client subform.
#ifndef OUTFITTER_OUTFITTER_FORM_LIST_H
#define OUTFITTER_OUTFITTER_FORM_LIST_H

#include <cstdint>
#include <string>

#include "vcl/vcl.h"

namespace outfitter {

class TFormListDlg : public vcl::TForm {
public:
    static constexpr int kClientWidth = 579;
    static constexpr int kClientHeight = 246;

    TFormListDlg();

    vcl::TCheckListBox *FormListBox;
    vcl::TButton *OkBtn;
    vcl::TButton *CancelBtn;
};

// "Form: <name>   (aliases: <aliases>;  NoteID: NT...", an empty name or alias text shown as
// "None".
std::string FormLineText(const std::string &name, const std::string &aliases, std::int32_t noteId);

// Appends the line of one form to the dialog's list.
void AddFormLine(TFormListDlg &dialog, const std::string &name, const std::string &aliases,
                 std::int32_t noteId);

}  // namespace outfitter

#endif
