// Performing a script step on an open form.
#ifndef OUTFITTER_VCL_MODAL_HOOK_ACTIONS_H
#define OUTFITTER_VCL_MODAL_HOOK_ACTIONS_H

#include "modal_hook_action.h"

namespace vcl::detail {

// Does what the step says, with the events a user's doing fires; throws ScriptError when it
// cannot be done. ChooseFile belongs to the open-file dialog and always throws here.
void Perform(TForm &form, const ModalScript::Action &action);

}  // namespace vcl::detail

#endif
