// Small text forms the reports share: JSON strings and UTC times.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rollout {

// A JSON string literal, quotes included; control characters escaped, UTF-8 kept.
std::string JsonQuote(std::string_view text);

// Characters that change how a line shows rather than show themselves: C0 and C1 controls,
// DEL, the line and paragraph separators and the bidirectional overrides and isolates.
bool IsInvisibleControl(char32_t character);
// Whether UTF-8 text holds one of them.
bool HoldsInvisibleControl(std::string_view text);

// Text as one printable line: those characters and bytes that are no UTF-8 written as escapes
// (\n, \t, \xNN, \u{202E}), and with escapedBackslash the backslash too (\\), so that the
// line reads back unambiguously; any other text as it is. Error lines keep backslashes: their
// parts may hold escapes already.
std::string EscapedLine(std::string_view text, bool escapedBackslash = true);

// Milliseconds since 1970 as "2026-12-16T20:40:00Z".
std::string UtcTime(int64_t milliseconds);
// The current time, in that form.
std::string UtcNow();

}  // namespace rollout
