/*
 * Holds the engine's single state and the helpers every export uses to reach its databases, write
 * log lines and convert Notes failures and texts.
 */
#include "engine_state.h"

#include <vector>

#include "win/winapi.h"

namespace designgraft {

namespace {

constexpr LNINT kMessageTextSize = 512;

}  // namespace

EngineState &State()
{
    // Built on first use and kept for the life of the loaded module, so Init, the working exports
    // and Term all share it.
    static EngineState state;
    return state;
}

LNDatabase &TemplateDb()
{
    if (!State().templateDb) throw LNSTATUS{LNERR_DATABASE_NOT_BOUND};
    return *State().templateDb;
}

LNDatabase &TargetDb()
{
    if (!State().targetDb) throw LNSTATUS{LNERR_DATABASE_NOT_BOUND};
    return *State().targetDb;
}

void Log(const std::string &line, int32_t kind)
{
    if (State().logCallback) State().logCallback(line.c_str(), kind);
}

void LogNotesError(LNSTATUS status)
{
    char line[5 + kMessageTextSize] = "DLL: ";
    // The message is written just after the five-character prefix, into at most kMessageTextSize
    // bytes.
    LNGetErrorMessageText(status, line + 5, kMessageTextSize, 0);
    Log(line, DESIGNGRAFT_LOG_ERROR);
}

void LogUnknownError() { Log("DLL: Unknown error occured!", DESIGNGRAFT_LOG_ERROR); }

std::string AnsiText(const LNString &text)
{
    // One UTF-16 unit per UTF-8 byte at most, plus the terminator.
    std::vector<char16_t> wide(static_cast<std::size_t>(text.GetByteLength()) + 1);
    LNStringTranslate(text, 0, static_cast<LNINT>(wide.size()), wide.data());
    const int size = WideCharToMultiByte(CP_ACP, WC_COMPOSITECHECK, wide.data(), -1, nullptr, 0,
                                         nullptr, nullptr);
    // The size counts the terminator because the input length is -1, so 1 means an empty text and
    // 0 a failed conversion. For example, "abc" gives 4 and is cut back to 3.
    if (size <= 1) return std::string();
    std::string ansi(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_COMPOSITECHECK, wide.data(), -1, ansi.data(), size, nullptr,
                        nullptr);
    ansi.resize(static_cast<std::size_t>(size) - 1);
    return ansi;
}

void ThrowOnFailure(LNSTATUS status)
{
    if (status != LNNOERROR) throw LNSTATUS{status};
}

}  // namespace designgraft
