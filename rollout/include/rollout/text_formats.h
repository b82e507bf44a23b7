// Small text forms the reports share: JSON strings and UTC times.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rollout {

// A JSON string literal, quotes included; control characters escaped, UTF-8 kept.
std::string JsonQuote(std::string_view text);

// Milliseconds since 1970 as "2026-12-16T20:40:00Z".
std::string UtcTime(int64_t milliseconds);
// The current time, in that form.
std::string UtcNow();

}  // namespace rollout
