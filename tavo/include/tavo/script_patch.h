// The database-script patching as text: where the suite's Use line and the calls of its
// open and close routines go in LotusScript source laid out as the Notes script editor writes
// it, and the log lines that say what was done. Scripts with any line ends (LF, CR LF, CR, or
// a mix) are patched alike; an addition goes in with the line end the script uses most.
#ifndef OUTFITTER_TAVO_SCRIPT_PATCH_H
#define OUTFITTER_TAVO_SCRIPT_PATCH_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tavo/log_line.h"

namespace tavo {

struct ScriptLogLine {
    std::string text;
    int32_t kind;  // kLogInformation or kLogError
};

// One stage of the patching, worked out on the text alone.
struct ScriptStage {
    enum class Outcome {
        Unchanged,       // everything was there already
        Changed,         // lines were added, each where it belongs
        LayoutUnusable,  // a section marker the stage needs is missing
        Misplaced,       // an addition would not stand where it belongs; the last line says so
    };
    Outcome outcome = Outcome::Unchanged;
    std::vector<ScriptLogLine> lines;  // in the order they are to be logged
    std::string script;                // the script after the stage; the input unless Changed
    std::string missing;  // LayoutUnusable: the section missing and what the stage puts there
};

// Loads the suite's global library: a Use line at the head of the (Options) section.
ScriptStage PatchOptionsSection(std::string_view script);

// Declares Initialize and Terminate in the (Forward) section and has them call the suite's
// open and close routines, adding the routines that are missing.
ScriptStage PatchRoutineCalls(std::string_view script);

}  // namespace tavo

#endif
