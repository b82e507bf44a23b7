// libFuzzer entry for the database-script patching, on the text alone. Whatever the script:
//  - a stage only adds to it (the script is a subsequence of the result), and a failed stage
//    returns it unchanged;
//  - a patched script, patched again, stays as it is;
//  - every log line is one of the engine's ("DLL: ...", no line end).
// The line-end keeping text is checked on its own as well: inserting anything anywhere and
// writing the script out, it reads back as the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "script_text.h"
#include "tavo/script_patch.h"

namespace {

using tavo::ScriptStage;
using Outcome = ScriptStage::Outcome;

void Check(bool holds)
{
    if (!holds) std::abort();
}

bool IsSubsequence(std::string_view part, std::string_view whole)
{
    std::size_t at = 0;
    for (const char c : whole)
        if (at < part.size() && part[at] == c) ++at;
    return at == part.size();
}

void CheckStage(std::string_view input, const ScriptStage &stage)
{
    for (const auto &line : stage.lines)
        Check(line.text.starts_with("DLL: ") &&
              line.text.find_first_of("\r\n") == std::string::npos);
    if (stage.outcome == Outcome::Changed)
        Check(IsSubsequence(input, stage.script) && stage.script.size() > input.size());
    else
        Check(stage.script == input);
    // A refusal names the section missing, on one line; no other outcome names one.
    Check((stage.outcome == Outcome::LayoutUnusable) == !stage.missing.empty() &&
          stage.missing.find_first_of("\r\n") == std::string::npos);
}

void CheckPatching(std::string_view script)
{
    const ScriptStage options = tavo::PatchOptionsSection(script);
    CheckStage(script, options);
    if (options.outcome == Outcome::LayoutUnusable || options.outcome == Outcome::Misplaced) return;
    const ScriptStage routines = tavo::PatchRoutineCalls(options.script);
    CheckStage(options.script, routines);
    if (routines.outcome == Outcome::LayoutUnusable || routines.outcome == Outcome::Misplaced)
        return;

    const ScriptStage optionsAgain = tavo::PatchOptionsSection(routines.script);
    Check(optionsAgain.outcome == Outcome::Unchanged);
    Check(tavo::PatchRoutineCalls(routines.script).outcome == Outcome::Unchanged);
}

// The first byte picks where to insert, the input's second half is inserted (its CRs read
// as LFs, as inserted text is written with line feeds).
void CheckLineEnds(std::string_view data)
{
    if (data.empty()) return;
    const std::string_view rest = data.substr(1);
    const std::string_view script = rest.substr(0, rest.size() / 2);
    std::string insertion(rest.substr(rest.size() / 2));
    for (char &c : insertion)
        if (c == '\r') c = '\n';
    tavo::ScriptText text(script);
    const std::size_t at = static_cast<uint8_t>(data[0]) % (text.Text().size() + 1);
    text.Insert(at, insertion);
    text.Insert(text.Text().size() - at, insertion);
    const std::string written = text.Written();
    Check(tavo::ScriptText(written).Text() == text.Text());
    Check(IsSubsequence(script, written));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    CheckPatching(bytes);
    CheckLineEnds(bytes);
    return 0;
}
