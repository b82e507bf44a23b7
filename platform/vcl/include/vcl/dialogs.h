// Common dialogs: the open-file dialog and the input box.
#ifndef OUTFITTER_VCL_DIALOGS_H
#define OUTFITTER_VCL_DIALOGS_H

#include "vcl/export.h"
#include "vcl/forms.h"
#include "win/winapi.h"

namespace vcl {

// The open-file dialog. Filter is "Description|pattern;pattern|Description|pattern..." with
// patterns matched without regard to case; FilterIndex counts from 1. A name typed without an
// extension gets DefaultExt.
class VCL_EXPORT TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent *owner);

    const std::string &Filter() const { return filter_; }
    void SetFilter(const std::string &filter) { filter_ = filter; }
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int index) { filterIndex_ = index; }
    const std::string &DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const std::string &ext) { defaultExt_ = ext; }
    const std::string &Title() const { return title_; }
    void SetTitle(const std::string &title) { title_ = title; }
    const std::string &InitialDir() const { return initialDir_; }
    void SetInitialDir(const std::string &dir) { initialDir_ = dir; }
    // The chosen file's full path.
    const std::string &FileName() const { return fileName_; }
    void SetFileName(const std::string &name) { fileName_ = name; }

    // Runs the dialog modally; true when the user chose a file. The modal hook answers it
    // like any other modal dialog.
    bool Execute();

private:
    std::string filter_;
    int filterIndex_ = 1;
    std::string defaultExt_;
    std::string title_;
    std::string initialDir_;
    std::string fileName_;
};

// A small modal form with a prompt, an edit named "ValueEdit" and the buttons "OkBtn" (the
// default) and "CancelBtn" (Escape). Returns the text, or `defaultValue` when cancelled.
VCL_EXPORT std::string InputBox(const std::string &caption, const std::string &prompt,
                                const std::string &defaultValue);
// The same; true and the text in value when confirmed, false (value untouched) when not.
VCL_EXPORT bool InputQuery(const std::string &caption, const std::string &prompt,
                           std::string &value);

// Message boxes are the platform's MessageBoxA (win/winapi.h). Once TApplication::Initialize
// has run, this framework draws each one as a modal form named "MessageBox": the buttons of
// its type (win/message_box.h) named after them ("OkBtn", "CancelBtn", "TryAgainBtn", ...),
// an image "Icon" and a label "MessageText".
// This is that presenter (see SetMessageBoxPresenter); whoever installed another one puts it
// back with it.
VCL_EXPORT int PresentMessageBox(void *context, HWND owner, LPCSTR text, LPCSTR caption, UINT type);

}  // namespace vcl

#endif
