// The about box: a picture, a title, a version and two notices laid out as stacked labels.
// It serves as the splash screen while the program starts and as the modal about box.
#ifndef OUTFITTER_OUTFITTER_ABOUT_FORM_H
#define OUTFITTER_OUTFITTER_ABOUT_FORM_H

#include <string>
#include <vector>

#include "vcl/vcl.h"

namespace outfitter {

class TAboutForm : public vcl::TForm {
public:
    static constexpr int kClientWidth = 336;

    TAboutForm();

    // Each setter changes nothing when the text is what is shown already.
    void SetTitle(const std::string &text);
    void SetVersion(const std::string &text);
    // Lines are separated by carriage returns (a leading one does not separate).
    void SetNotice(const std::string &text);
    // Ignored (and not kept) until a notice has at least one line.
    void SetPortions(const std::string &text);

    vcl::TImage *Image;
    vcl::TShape *Shadow;
    vcl::TLabel *FontReference;
    vcl::TLabel *TitleLabel = nullptr;
    vcl::TLabel *VersionLabel = nullptr;
    std::vector<vcl::TLabel *> NoticeLines;
    std::vector<vcl::TLabel *> PortionLines;

private:
    void FormCreate(vcl::TObject *Sender);
    void FormClick(vcl::TObject *Sender);
    vcl::TLabel *NewTextLabel(int left, int top, const std::string &text);
    void LayoutLines(const std::string &text, std::vector<vcl::TLabel *> &lines, int top);
    void StackPortionLines();
    void FitClientHeight();

    std::string noticeText_;
    std::string portionsText_;
};

// Creates the box, sets the four texts (title, version, notice, portions), shows it modally
// and destroys it.
void ShowAboutBox(const std::string &title, const std::string &version, const std::string &notice,
                  const std::string &portions);

}  // namespace outfitter

#endif
