// One step of a modal script, and the error a step that cannot be done throws.
#ifndef OUTFITTER_VCL_MODAL_HOOK_ACTION_H
#define OUTFITTER_VCL_MODAL_HOOK_ACTION_H

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "vcl/modal_hook.h"

namespace vcl {

struct ModalScript::Action {
    enum Kind {
        Tick,
        Select,
        SelectNode,
        Type,
        Click,
        DblClick,
        MouseMove,
        MouseMoveToNode,
        PressKey,
        Inspect,
        Close,
        ChooseFile
    };
    Kind kind;
    std::string control;
    int index = 0;
    bool flag = false;
    std::string text;
    std::vector<std::string> path;
    int x = 0;
    int y = 0;
    std::function<void(TForm &)> step;

    // The step as an error message names it: "Click OkBtn".
    std::string Describe() const;
};

namespace detail {

// A failed step of a script: says what went wrong, for the test to report.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace detail
}  // namespace vcl

#endif
