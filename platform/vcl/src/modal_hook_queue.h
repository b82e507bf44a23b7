// The one queue of scripts every modal dialog takes its script from, and the errors the
// hook reports.
#ifndef OUTFITTER_VCL_MODAL_HOOK_QUEUE_H
#define OUTFITTER_VCL_MODAL_HOOK_QUEUE_H

#include <optional>
#include <string>

#include "vcl/modal_hook.h"

namespace vcl::detail {

// The first queued script, taken off the queue; nothing when none is queued.
std::optional<ModalScript> TakeScript();
// Keeps an error for ModalHook::TakeErrors().
void ReportModalError(std::string error);

}  // namespace vcl::detail

#endif
