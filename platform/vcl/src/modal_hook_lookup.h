// Finding what a script step names: a control of the form by its Name, a tree-view node by
// its labels. Each throws ScriptError when there is nothing to act on.
#ifndef OUTFITTER_VCL_MODAL_HOOK_LOOKUP_H
#define OUTFITTER_VCL_MODAL_HOOK_LOOKUP_H

#include <string>
#include <vector>

#include "modal_hook_action.h"
#include "vcl/comctrls.h"
#include "vcl/forms.h"

namespace vcl::detail {

// The component named `name` anywhere on the form.
TComponent &FindNamed(TForm &form, const std::string &name);

template <class T>
T &Find(TForm &form, const std::string &name)
{
    T *control = dynamic_cast<T *>(&FindNamed(form, name));
    if (control == nullptr) {
        throw ScriptError(name + " is not a control of the kind this action needs");
    }
    return *control;
}

// A user can only act on a control that is enabled and shown.
void RequireEnabled(const TControl &control);

// The node reached through `path`, labels from the top level down.
TTreeNode *FindNode(TTreeView &tree, const std::vector<std::string> &path);

}  // namespace vcl::detail

#endif
