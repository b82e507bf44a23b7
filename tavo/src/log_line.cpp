/*
 * Builds the progress log's lines and the engine's form-opened line, and reads the note ID back
 * out of such a line by matching its fixed start and end and then parsing the ten characters just
 * before the end.
 */
#include "tavo/log_line.h"

#include "tavo/note_id.h"

#include <string_view>

namespace tavo {

namespace {

constexpr std::string_view kFormOpenedStart = "DLL: Form '";
constexpr std::string_view kFormOpenedEnd = ") initialized and opened...";
constexpr std::size_t kNoteIdLength = 10;  // "NT" and eight hexadecimal digits

}  // namespace

std::string ProgressLogLine(const std::string &timeStamp, const char *text, std::int32_t kind)
{
    // Kind 0 gives "INFO: ", kind 1 gives "ERROR: ", and any other kind gives no prefix at all.
    const char *prefix = kind == kLogInformation ? "INFO: " : kind == kLogError ? "ERROR: " : "";
    return timeStamp + "   " + prefix + (text != nullptr ? text : "");
}

std::string FormOpenedLine(const std::string &name, std::uint32_t noteId)
{
    return std::string(kFormOpenedStart) + name + "' (" + NoteIdText(noteId) +
           std::string(kFormOpenedEnd);
}

std::optional<std::uint32_t> FormOpenedIn(const std::string &line)
{
    const std::string_view text(line);
    // The name may hold anything, so the ID is read from the end: "' (NTxxxxxxxx) initialized...".
    const std::size_t tail = kNoteIdLength + kFormOpenedEnd.size();
    // The size check keeps the start, the three characters "' (" and the tail from sharing bytes:
    // 11 + 3 + 10 + 27 gives at least 51 characters, which is a line with an empty name.
    if (!text.starts_with(kFormOpenedStart) || !text.ends_with(kFormOpenedEnd) ||
        text.size() < kFormOpenedStart.size() + 3 + tail)
        return std::nullopt;
    const std::string_view id = text.substr(text.size() - tail, kNoteIdLength);
    if (text.substr(text.size() - tail - 3, 3) != "' (" || !id.starts_with("NT"))
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : id.substr(2)) {
        // Only upper-case hexadecimal digits are read, as NoteIdText writes them, so "NT0000010a"
        // gives nothing; eight digits always fit in 32 bits.
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

}  // namespace tavo
