// Windows' single-byte code pages as data, and which of them is the process's ANSI code page.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "win/winapi.h"

namespace win::codepages {

// Bytes below 0x80 are ASCII in every page; the table holds 0x80..0xFF.
struct SingleBytePage {
    UINT number;
    std::array<char16_t, 128> upper;
};

// Every page the suite carries (code_page_tables.cpp, generated).
extern const std::span<const SingleBytePage> kCarriedPages;

// The page of that number, or null when the suite does not carry it.
const SingleBytePage *Find(UINT number);

// Every byte has a character.
char16_t ToUnicode(const SingleBytePage &page, unsigned char byte);

// The byte for a code point, or nothing when the page has no such character.
std::optional<unsigned char> FromUnicode(const SingleBytePage &page, char32_t codePoint);

// The page Windows gives a system of that locale ("sl_SI.UTF-8", "sr_RS@latin"): Central
// European 1250, Cyrillic 1251, Western 1252, Greek 1253, Turkish 1254, Hebrew 1255, Arabic
// 1256, Baltic 1257, Vietnamese 1258. Everything else, C and POSIX included, gets 1252.
UINT ForLocaleName(std::string_view localeName);

// The environment variable that overrides the locale's choice with a carried page's number.
inline constexpr const char *kOverrideVariable = "OUTFITTER_ANSI_CODE_PAGE";

// The process's ANSI code page: the override when it names a carried page, else the page of
// the locale (LC_ALL, then LC_CTYPE, then LANG).
const SingleBytePage &Ansi();

}  // namespace win::codepages
