/*
 * Splits a picture string into tokens, each a run of one picture letter or literal text, and
 * replaces each run by a field of the SYSTEMTIME or a name from the regional settings. Dates and
 * times share Tokenize but each passes only its own letters, so an 'h' in a date picture is copied
 * as text. Time tokens first go through DropPictures, which removes the fields the options exclude
 * together with their separators. Day names are computed from the date rather than read from
 * wDayOfWeek.
 */
#include "date_time_pictures.h"

#include <cstdio>
#include <vector>

namespace win::datetime {
namespace {

constexpr std::string_view kDatePictures = "dMyg";
constexpr std::string_view kTimePictures = "hHmst";
constexpr char kQuote = '\'';

// Either a run of one picture letter ("yyyy") or literal text.
struct Token {
    char letter = 0;  // 0 for literal text
    int count = 0;
    std::string literal;
};

std::vector<Token> Tokenize(std::string_view picture, std::string_view letters)
{
    std::vector<Token> tokens;
    // Returns the text of the last token when that is literal, else opens a new literal token, so
    // neighbouring quoted and unquoted text merge into one token.
    auto literal = [&]() -> std::string & {
        if (tokens.empty() || tokens.back().letter) tokens.push_back({});
        return tokens.back().literal;
    };
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        // Example: h 'o''clock' gives the hour followed by the text o'clock; an unterminated quote
        // copies everything up to the end.
        if (c == kQuote) {
            // 'text' is copied as it stands; '' stands for one quote, inside quotes or out.
            ++i;
            if (i < picture.size() && picture[i] == kQuote) {
                literal() += kQuote;
                ++i;
                continue;
            }
            std::string &text = literal();
            while (i < picture.size()) {
                if (picture[i] == kQuote) {
                    if (i + 1 < picture.size() && picture[i + 1] == kQuote) {
                        text += kQuote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += picture[i++];
            }
        } else if (letters.find(c) != std::string_view::npos) {
            // Counts the run of one letter: "yyyy" becomes {'y', 4}, and "hhmm" two tokens.
            std::size_t end = i;
            while (end < picture.size() && picture[end] == c)
                ++end;
            tokens.push_back({c, static_cast<int>(end - i), {}});
            i = end;
        } else {
            literal() += c;
            ++i;
        }
    }
    return tokens;
}

std::string Number(int value, int minimumDigits)
{
    char text[16];
    // Zero-pads to minimumDigits; a count of 1 pads nothing, so 7 prints as 7, and with 2 as 07.
    std::snprintf(text, sizeof text, "%0*d", minimumDigits, value);
    return text;
}

// Sunday = 0, whatever the caller put into wDayOfWeek.
int DayOfWeek(int year, int month, int day)
{
    static constexpr int kMonthOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February are counted in the previous year, so that a leap day only shifts the
    // months after it.
    if (month < 3) year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + kMonthOffsets[month - 1] + day) % 7;
}

std::string FirstCharacter(std::string_view text)
{
    if (text.empty()) return {};
    std::size_t length = 1;
    // Skips UTF-8 continuation bytes (10xxxxxx) so that a multi-byte first character stays whole.
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return std::string(text.substr(0, length));
}

std::string DatePicture(const Token &token, const SYSTEMTIME &date,
                        const regional::Settings &settings)
{
    const regional::CalendarNames &names = settings.names;
    switch (token.letter) {
    case 'd':
        // One or two letters give the number, three the abbreviated day name, four or more the
        // full name.
        if (token.count <= 2) return Number(date.wDay, token.count);
        return (token.count == 3 ? names.abbreviatedDays
                                 : names.days)[DayOfWeek(date.wYear, date.wMonth, date.wDay)];
    case 'M':
        if (token.count <= 2) return Number(date.wMonth, token.count);
        return (token.count == 3 ? names.abbreviatedMonths : names.months)[date.wMonth - 1];
    case 'y':
        // For the year 2007, y gives 7, yy 07, and yyy or longer 2007.
        if (token.count <= 2) return Number(date.wYear % 100, token.count);
        return Number(date.wYear, 1);
    default:  // 'g', the era
        return "A.D.";
    }
}

std::string TimePicture(const Token &token, const SYSTEMTIME &time,
                        const regional::Settings &settings, const TimeOptions &options)
{
    // Any run of two or more letters gives two digits, so "hhh" prints like "hh".
    const int digits = token.count >= 2 ? 2 : 1;
    switch (token.letter) {
    case 'h':
        if (options.force24Hour) return Number(time.wHour, digits);
        // 12-hour clock: hour 0 shows 12 and hour 13 shows 1.
        return Number(time.wHour % 12 == 0 ? 12 : time.wHour % 12, digits);
    case 'H': return Number(time.wHour, digits);
    case 'm': return Number(time.wMinute, digits);
    case 's': return Number(time.wSecond, digits);
    default: {  // 't', the time marker
        const std::string &marker = time.wHour < 12 ? settings.am : settings.pm;
        // A single t keeps the first character of the marker, tt and longer the whole of it.
        return token.count == 1 ? FirstCharacter(marker) : std::string(marker);
    }
    }
}

bool Dropped(const Token &token, const TimeOptions &options)
{
    switch (token.letter) {
    case 'm': return options.noMinutesOrSeconds;
    case 's': return options.noMinutesOrSeconds || options.noSeconds;
    case 't': return options.noTimeMarker || options.force24Hour;
    default: return false;
    }
}

// A dropped picture takes its separator with it: the literal text before it, or after it
// when it opens the picture string ("tt hh:mm" without marker is "hh:mm").
void DropPictures(std::vector<Token> &tokens, const TimeOptions &options)
{
    // Decisions are collected in a mask and applied in one pass afterwards, so the indices stay
    // valid while separators are chosen.
    std::vector<bool> drop(tokens.size(), false);
    bool pictureBefore = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].letter) continue;
        if (!Dropped(tokens[i], options)) {
            // Only a kept picture sets this, so dropped pictures at the start take the text after
            // them instead.
            pictureBefore = true;
            continue;
        }
        drop[i] = true;
        if (pictureBefore) {
            // Walks back over literal tokens and stops at the nearest picture, dropped or not:
            // with minutes and seconds both dropped, "hh:mm:ss" becomes "hh".
            for (std::size_t j = i; j-- > 0 && !tokens[j].letter;)
                drop[j] = true;
        } else {
            for (std::size_t j = i + 1; j < tokens.size() && !tokens[j].letter; ++j)
                drop[j] = true;
        }
    }
    std::vector<Token> kept;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!drop[i]) kept.push_back(std::move(tokens[i]));
    }
    tokens = std::move(kept);
}

}  // namespace

std::string FormatDate(const SYSTEMTIME &date, std::string_view picture,
                       const regional::Settings &settings)
{
    std::string out;
    for (const Token &token : Tokenize(picture, kDatePictures)) {
        out += token.letter ? DatePicture(token, date, settings) : token.literal;
    }
    return out;
}

std::string FormatTime(const SYSTEMTIME &time, std::string_view picture,
                       const regional::Settings &settings, const TimeOptions &options)
{
    std::vector<Token> tokens = Tokenize(picture, kTimePictures);
    DropPictures(tokens, options);
    std::string out;
    for (const Token &token : tokens) {
        out += token.letter ? TimePicture(token, time, settings, options) : token.literal;
    }
    return out;
}

}  // namespace win::datetime
