// MessageBoxA hands every box to the installed presenter; the recording presenter stands in
// until the window framework installs its own.
#include "message_box_presenter.h"
#include "message_box_buttons.h"
#include "win/winapi.h"

namespace {

struct Presenter {
    MessageBoxPresenter show = win::RecordingPresenter;
    void *context = nullptr;
};

Presenter &Installed() {
    static Presenter presenter;
    return presenter;
}

}  // namespace

extern "C" void WINAPI SetMessageBoxPresenter(MessageBoxPresenter presenter, void *context) {
    Installed() = presenter ? Presenter{presenter, context} : Presenter{};
}

extern "C" int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    if (!win::message_box::ButtonsOf(uType)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const Presenter presenter = Installed();
    return presenter.show(presenter.context, hWnd, lpText ? lpText : "", lpCaption ? lpCaption : "Error", uType);
}
