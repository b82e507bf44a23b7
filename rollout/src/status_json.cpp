/*
 * Writes a target's status as one JSON object; the backup fields are null when no backup is known.
 */
#include "rollout/status_json.h"

#include "rollout/tavo_design.h"
#include "rollout/text_formats.h"

namespace rollout {

namespace {

std::string JsonList(const std::vector<std::string> &values)
{
    std::string json;
    for (const auto &value : values)
        json += (json.empty() ? "" : ",") + JsonQuote(value);
    return "[" + json + "]";
}

}  // namespace

std::string StatusJson(const TargetStatus &status)
{
    const std::size_t all = TavoElements().size();
    // All TavoElements present gives yes, none gives no, any count in between gives partly.
    const char *outfitted = status.elementsPresent == all ? "yes"
                            : status.elementsPresent == 0 ? "no"
                                                          : "partly";
    // scriptPatched is true only when the script state is exactly "patched"; the state itself is
    // given as well.
    return "{\"target\":" + JsonQuote(status.target.Label()) +
           ",\"outfitted\":" + JsonQuote(outfitted) +
           ",\"elements\":" + std::to_string(status.elementsPresent) +
           ",\"templateBuilds\":" + JsonList(status.builds) +
           ",\"scriptPatched\":" + (status.script == "patched" ? "true" : "false") +
           ",\"script\":" + JsonQuote(status.script) +
           ",\"formsWithSubform\":" + JsonList(status.formsWithSubform) + ",\"backup\":" +
           (status.backupFile ? JsonQuote(status.backupFile->string()) : std::string("null")) +
           ",\"backupState\":" +
           (status.backupState ? JsonQuote(RunStateName(*status.backupState))
                               : std::string("null")) +
           "}";
}

}  // namespace rollout
