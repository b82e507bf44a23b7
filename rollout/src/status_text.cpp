/*
 * Returns the Notes API's message text for a status code.
 */
#include "rollout/status_text.h"

namespace rollout {

std::string StatusText(LNSTATUS status)
{
    char text[512] = {};
    LNGetErrorMessageText(status, text, sizeof text, 0);
    return text;
}

}  // namespace rollout
