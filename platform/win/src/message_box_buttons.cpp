/*
 * Defines every button and the seven button sets a box type can select, and derives a box's layout
 * from its type bits: the buttons, the default one and the answer for closing. ButtonAnswering
 * maps an answer id back to its button.
 */
#include <array>
#include <iterator>

#include "win/message_box.h"

namespace win::message_box {
namespace {

constexpr Button kOk{IDOK, "Ok", "OK"}, kCancel{IDCANCEL, "Cancel", "Cancel"},
    kAbort{IDABORT, "Abort", "&Abort"}, kRetry{IDRETRY, "Retry", "&Retry"},
    kIgnore{IDIGNORE, "Ignore", "&Ignore"}, kYes{IDYES, "Yes", "&Yes"}, kNo{IDNO, "No", "&No"},
    kTryAgain{IDTRYAGAIN, "TryAgain", "&Try Again"}, kContinue{IDCONTINUE, "Continue", "&Continue"};

constexpr Button kEveryButton[] = {kOk,  kCancel, kAbort,    kRetry,   kIgnore,
                                   kYes, kNo,     kTryAgain, kContinue};

constexpr std::array<Button, 1> kOkSet{kOk};
constexpr std::array<Button, 2> kOkCancelSet{kOk, kCancel};
constexpr std::array<Button, 3> kAbortRetryIgnoreSet{kAbort, kRetry, kIgnore};
constexpr std::array<Button, 3> kYesNoCancelSet{kYes, kNo, kCancel};
constexpr std::array<Button, 2> kYesNoSet{kYes, kNo};
constexpr std::array<Button, 2> kRetryCancelSet{kRetry, kCancel};
constexpr std::array<Button, 3> kCancelTryContinueSet{kCancel, kTryAgain, kContinue};

// Indexed by the type bits (MB_OK = 0 ... MB_CANCELTRYCONTINUE = 6).
constexpr std::span<const Button> kButtonSets[] = {
    kOkSet,    kOkCancelSet,    kAbortRetryIgnoreSet,  kYesNoCancelSet,
    kYesNoSet, kRetryCancelSet, kCancelTryContinueSet,
};

// Escape and the close box answer Cancel; a lone OK stands in for it; Yes/No and
// Abort/Retry/Ignore boxes insist on a button.
int CloseAnswerOf(std::span<const Button> buttons)
{
    // Example: Yes/No/Cancel closes with IDCANCEL, a lone OK with IDOK, and Yes/No with 0.
    for (const Button &button : buttons) {
        if (button.id == IDCANCEL) return IDCANCEL;
    }
    return buttons.size() == 1 && buttons[0].id == IDOK ? IDOK : 0;
}

}  // namespace

std::optional<Layout> LayoutOf(UINT type)
{
    const UINT set = type & MB_TYPEMASK;
    // Type values 7 and above name no set and give no layout.
    if (set >= std::size(kButtonSets)) return std::nullopt;
    const std::span<const Button> buttons = kButtonSets[set];
    // MB_DEFBUTTON2 gives index 1 and MB_DEFBUTTON3 index 2; an index past the set, such as 2 on
    // OK/Cancel, falls back to the first button.
    const std::size_t index = (type & MB_DEFMASK) / MB_DEFBUTTON2;
    return Layout{buttons, index < buttons.size() ? index : 0, CloseAnswerOf(buttons)};
}

const Button *ButtonAnswering(int id)
{
    // Returns a pointer into the static table, or nullptr for an id no button carries.
    for (const Button &button : kEveryButton) {
        if (button.id == id) return &button;
    }
    return nullptr;
}

}  // namespace win::message_box
