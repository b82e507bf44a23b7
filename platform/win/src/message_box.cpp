// MessageBoxA hands every box to the installed presenter and records what was asked and
// answered, whoever presented it; the console presenter stands in until the window framework
// installs its own.
#include "win/message_box.h"
#include "message_box_parts.h"
#include "win/winapi.h"

namespace {

struct Presenter {
    MessageBoxPresenter show = win::message_box::ConsolePresenter;
    void *context = nullptr;
};

Presenter &Installed()
{
    static Presenter presenter;
    return presenter;
}

}  // namespace

extern "C" void WINAPI SetMessageBoxPresenter(MessageBoxPresenter presenter, void *context)
{
    Installed() = presenter ? Presenter{presenter, context} : Presenter{};
}

extern "C" int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    if (!win::message_box::LayoutOf(uType)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const LPCSTR text = lpText ? lpText : "";
    const LPCSTR caption = lpCaption ? lpCaption : "Error";
    const Presenter presenter = Installed();
    const int answer = presenter.show(presenter.context, hWnd, text, caption, uType);
    win::message_box::Record({hWnd, text, caption, uType, answer});
    return answer;
}
