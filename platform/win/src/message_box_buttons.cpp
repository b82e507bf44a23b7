#include "message_box_buttons.h"

#include <array>
#include <iterator>

namespace win::message_box {
namespace {

constexpr Button kOk{IDOK, "OK"}, kCancel{IDCANCEL, "Cancel"}, kAbort{IDABORT, "Abort"},
    kRetry{IDRETRY, "Retry"}, kIgnore{IDIGNORE, "Ignore"}, kYes{IDYES, "Yes"}, kNo{IDNO, "No"},
    kTryAgain{IDTRYAGAIN, "Try Again"}, kContinue{IDCONTINUE, "Continue"};

constexpr std::array<Button, 1> kOkSet{kOk};
constexpr std::array<Button, 2> kOkCancelSet{kOk, kCancel};
constexpr std::array<Button, 3> kAbortRetryIgnoreSet{kAbort, kRetry, kIgnore};
constexpr std::array<Button, 3> kYesNoCancelSet{kYes, kNo, kCancel};
constexpr std::array<Button, 2> kYesNoSet{kYes, kNo};
constexpr std::array<Button, 2> kRetryCancelSet{kRetry, kCancel};
constexpr std::array<Button, 3> kCancelTryContinueSet{kCancel, kTryAgain, kContinue};

// Indexed by the type bits (MB_OK = 0 ... MB_CANCELTRYCONTINUE = 6).
constexpr std::span<const Button> kButtonSets[] = {
    kOkSet, kOkCancelSet, kAbortRetryIgnoreSet, kYesNoCancelSet, kYesNoSet, kRetryCancelSet,
    kCancelTryContinueSet,
};

}  // namespace

std::optional<std::span<const Button>> ButtonsOf(UINT type) {
    const UINT set = type & MB_TYPEMASK;
    if (set >= std::size(kButtonSets)) return std::nullopt;
    return kButtonSets[set];
}

const Button &DefaultButton(UINT type) {
    const std::span<const Button> buttons = ButtonsOf(type).value_or(kOkSet);
    const std::size_t index = (type & MB_DEFMASK) / MB_DEFBUTTON2;
    return index < buttons.size() ? buttons[index] : buttons[0];
}

}  // namespace win::message_box
