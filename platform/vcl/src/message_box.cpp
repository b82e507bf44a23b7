// MessageBoxA as a modal form of this framework, so that the modal hook answers it like any
// other dialog.
#include <algorithm>

#include "internal.h"
#include "vcl/art.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "win/winapi.h"

namespace vcl {

namespace {

struct ButtonSpec {
    const char* name;
    const char* caption;
    TModalResult result;
};

constexpr ButtonSpec kOk{"OkBtn", "OK", IDOK};
constexpr ButtonSpec kCancel{"CancelBtn", "Cancel", IDCANCEL};
constexpr ButtonSpec kAbort{"AbortBtn", "&Abort", 3};
constexpr ButtonSpec kRetry{"RetryBtn", "&Retry", 4};
constexpr ButtonSpec kIgnore{"IgnoreBtn", "&Ignore", 5};
constexpr ButtonSpec kYes{"YesBtn", "&Yes", IDYES};
constexpr ButtonSpec kNo{"NoBtn", "&No", IDNO};

std::vector<ButtonSpec> ButtonsOf(unsigned type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {kOk, kCancel};
    case 2: return {kAbort, kRetry, kIgnore};
    case MB_YESNOCANCEL: return {kYes, kNo, kCancel};
    case MB_YESNO: return {kYes, kNo};
    case 5: return {kRetry, kCancel};
    default: return {kOk};
    }
}

const char* IconOf(unsigned type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return art::ErrorIcon;
    case MB_ICONQUESTION: return art::QuestionIcon;
    case MB_ICONWARNING: return art::WarningIcon;
    case MB_ICONINFORMATION: return art::InformationIcon;
    default: return nullptr;
    }
}

std::string WithoutCarriageReturns(std::string text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                continue;
            }
            result += '\n';
        } else {
            result += text[i];
        }
    }
    return result;
}

constexpr int kMargin = 11;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kMaxTextWidth = 420;

}  // namespace

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type)
{
    const std::vector<ButtonSpec> specs = ButtonsOf(type);
    auto form = CreateForm<TForm>();
    form->SetName("MessageBox");
    form->SetCaption(caption);
    form->SetBorderStyle(bsDialog);
    const bool hasCancel = std::any_of(specs.begin(), specs.end(),
                                       [](const ButtonSpec& s) { return s.result == IDCANCEL; });
    // Yes/No and Abort/Retry/Ignore boxes have no close box, as on the original platform.
    form->SetBorderIcons(hasCancel || specs.size() == 1 ? TBorderIcons{biSystemMenu} : TBorderIcons{0});
    form->SetPosition(poScreenCenter);

    int textLeft = kMargin;
    int iconBottom = 0;
    if (const char* icon = IconOf(type)) {
        auto* image = new TImage(form.get());
        image->SetName("Icon");
        image->SetBounds(kMargin, kMargin, 32, 32);
        image->SetPicture(icon);
        textLeft = kMargin + 32 + 12;
        iconBottom = kMargin + 32;
    }
    auto* label = new TLabel(form.get());
    label->SetName("MessageText");
    label->SetCaption(WithoutCarriageReturns(text));
    if (label->Width() > kMaxTextWidth) {
        label->SetAutoSize(false);
        label->SetWordWrap(true);
        label->SetWidth(kMaxTextWidth);
        label->SetAutoSize(true);
    }
    const int textTop = iconBottom > 0 ? std::max(kMargin, kMargin + (32 - label->Height()) / 2)
                                       : kMargin;
    label->SetLeft(textLeft);
    label->SetTop(textTop);

    const int buttonsWidth = static_cast<int>(specs.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    const int clientWidth = std::max({textLeft + label->Width() + kMargin,
                                      buttonsWidth + 2 * kMargin, 150});
    const int buttonTop = std::max(iconBottom, textTop + label->Height()) + 14;
    form->SetClientSize(clientWidth, buttonTop + kButtonHeight + kMargin);

    const size_t defaultIndex = std::min<size_t>((type & MB_DEFMASK) >> 8, specs.size() - 1);
    int left = (clientWidth - buttonsWidth) / 2;
    for (size_t i = 0; i < specs.size(); ++i) {
        auto* button = new TButton(form.get());
        button->SetName(specs[i].name);
        button->SetCaption(specs[i].caption);
        button->SetModalResult(specs[i].result);
        button->SetBounds(left, buttonTop, kButtonWidth, kButtonHeight);
        // Escape answers Cancel, or OK when OK is the only button.
        button->SetCancel(specs[i].result == IDCANCEL || specs.size() == 1);
        if (i == defaultIndex) {
            button->SetDefault(true);
            form->SetActiveControl(button);
        }
        left += kButtonWidth + kButtonGap;
    }
    TForm* box = form.get();
    const TModalResult closeResult = hasCancel ? IDCANCEL : (specs.size() == 1 ? IDOK : 0);
    form->OnCloseQuery = [box, closeResult, &specs](TObject*, bool& canClose) {
        // The close box sets mrCancel; without a Cancel button it means OK or nothing.
        if (box->ModalResult() == mrCancel &&
            std::none_of(specs.begin(), specs.end(),
                         [](const ButtonSpec& s) { return s.result == IDCANCEL; })) {
            if (closeResult == 0) {
                canClose = false;
            } else {
                box->SetModalResult(closeResult);
            }
        }
    };
    const int answer = form->ShowModal();
    detail::RecordMessageBox(MessageBoxRecord{text, caption, type, answer});
    return answer;
}

}  // namespace vcl
