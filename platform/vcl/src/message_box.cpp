// MessageBoxA as a modal form of this framework, so that the modal hook answers it like any
// other dialog. It draws the buttons the platform's message-box layout gives.
#include <algorithm>

#include "internal.h"
#include "vcl/art.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "win/message_box.h"
#include "win/winapi.h"

namespace vcl {

namespace {

// Only the icon bits of type choose the picture; any other value gives null and the box is laid
// out without an icon.
const char *IconOf(unsigned type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return art::ErrorIcon;
    case MB_ICONQUESTION: return art::QuestionIcon;
    case MB_ICONWARNING: return art::WarningIcon;
    case MB_ICONINFORMATION: return art::InformationIcon;
    default: return nullptr;
    }
}

// Turns each CRLF pair into one '\n' and each lone '\r' into '\n': "a\r\nb\rc" becomes "a\nb\nc".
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

// Layout sizes in pixels, used for the margins, the button row and the width limit on the text.
constexpr int kMargin = 11;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kMaxTextWidth = 420;

int ShowMessageBox(const std::string &text, const std::string &caption, unsigned type)
{
    // MessageBoxA lets only known button sets through.
    const win::message_box::Layout layout = *win::message_box::LayoutOf(type);
    auto form = CreateForm<TForm>();
    form->SetName("MessageBox");
    form->SetCaption(caption);
    form->SetBorderStyle(bsDialog);
    form->SetBorderIcons(layout.closeAnswer != 0 ? TBorderIcons{biSystemMenu} : TBorderIcons{0});
    form->SetPosition(poScreenCenter);

    int textLeft = kMargin;
    int iconBottom = 0;
    if (const char *icon = IconOf(type)) {
        auto *image = new TImage(form.get());
        image->SetName("Icon");
        image->SetBounds(kMargin, kMargin, 32, 32);
        image->SetPicture(icon);
        textLeft = kMargin + 32 + 12;
        iconBottom = kMargin + 32;
    }
    auto *label = new TLabel(form.get());
    label->SetName("MessageText");
    label->SetCaption(WithoutCarriageReturns(text));
    // Text wider than 420 pixels is rewrapped: auto-size goes off so the width can be fixed, then
    // back on so the height grows to the wrapped lines.
    if (label->Width() > kMaxTextWidth) {
        label->SetAutoSize(false);
        label->SetWordWrap(true);
        label->SetWidth(kMaxTextWidth);
        label->SetAutoSize(true);
    }
    // Beside an icon, text shorter than 32 pixels is centred on the icon; taller text starts at
    // the margin.
    const int textTop =
        iconBottom > 0 ? std::max(kMargin, kMargin + (32 - label->Height()) / 2) : kMargin;
    label->SetLeft(textLeft);
    label->SetTop(textTop);

    const int count = static_cast<int>(layout.buttons.size());
    // Three buttons take 3 * 81 - 6 = 237 pixels.
    const int buttonsWidth = count * (kButtonWidth + kButtonGap) - kButtonGap;
    // The client is as wide as the wider of the text row and the button row, and never below 150
    // pixels.
    const int clientWidth =
        std::max({textLeft + label->Width() + kMargin, buttonsWidth + 2 * kMargin, 150});
    // The buttons sit 14 pixels below whichever ends lower, icon or text.
    const int buttonTop = std::max(iconBottom, textTop + label->Height()) + 14;
    form->SetClientSize(clientWidth, buttonTop + kButtonHeight + kMargin);

    // Centres the row; the loop then steps 81 pixels per button.
    int left = (clientWidth - buttonsWidth) / 2;
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        const win::message_box::Button &entry = layout.buttons[i];
        auto *button = new TButton(form.get());
        button->SetName(detail::MessageBoxButtonName(entry));
        button->SetCaption(entry.label);
        button->SetModalResult(entry.id);
        button->SetBounds(left, buttonTop, kButtonWidth, kButtonHeight);
        // Escape presses the button whose id is the layout's close answer.
        button->SetCancel(entry.id == layout.closeAnswer);
        if (i == layout.defaultIndex) {
            button->SetDefault(true);
            // The default button also takes the focus, so Enter answers with it.
            form->SetActiveControl(button);
        }
        left += kButtonWidth + kButtonGap;
    }
    TForm *box = form.get();
    // Runs on every close attempt, the close box included.
    form->OnCloseQuery = [box, closeAnswer = layout.closeAnswer](TObject *, bool &canClose) {
        // The close box sets mrCancel, which a box without a Cancel button never answers.
        if (box->ModalResult() == mrCancel && closeAnswer != IDCANCEL) {
            // A layout with no close answer cannot be closed without a button.
            if (closeAnswer == 0) {
                canClose = false;
            } else {
                // Otherwise the close is reported as the layout's close answer instead of
                // mrCancel.
                box->SetModalResult(closeAnswer);
            }
        }
    };
    return form->ShowModal();
}

}  // namespace

namespace detail {

std::string MessageBoxButtonName(const win::message_box::Button &button)
{
    // A button named "Ok" becomes "OkBtn".
    return std::string(button.name) + "Btn";
}

}  // namespace detail

// The owner and window arguments are ignored; the box is always a new modal form.
int PresentMessageBox(void *, HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    return ShowMessageBox(text, caption, type);
}

}  // namespace vcl
