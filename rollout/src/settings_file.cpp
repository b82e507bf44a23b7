/*
 * Turns a settings file of Item=Value lines into the ten profile items, always in kItems order.
 * ParseSettings drops a byte-order mark, carriage returns, blank lines and comments, matches names
 * ignoring case and checks each value as it is read. Once all lines are read it requires every
 * item and builds text or list items. Errors name the line, and ParseSettingsFile puts the file
 * path in front of them.
 */
#include "rollout/settings_file.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <sstream>

#include "rollout/bounded_read.h"
#include "rollout/text_formats.h"
#include "tavo/local_server.h"
#include "tavo/settings_profile.h"
#include "win/case_folding.h"
#include "win/text_codecs.h"

namespace rollout {

namespace admin = notes::admin;

namespace {

// Ten items fit in a few hundred bytes; the descriptions may be many, but not megabytes.
constexpr std::size_t kSettingsSizeLimit = std::size_t{1} << 20;

// Flag and Required are checked on each line by CheckValue; TextList and ServerName change how the
// item is built at the end.
enum class ValueRule {
    AnyText,     // may be empty
    Required,    // must not be empty
    Flag,        // "0" or "1"
    TextList,    // repeated lines, one element each
    ServerName,  // "Local" (any case) stands for the local data directory: written empty
};

struct ItemRule {
    const char *name;
    ValueRule rule;
};

// The wizard's order; it is also the order the items are written in.
constexpr std::array<ItemRule, 10> kItems{{
    {tavo::kInfoServerItem, ValueRule::ServerName},
    {tavo::kInfoDatabaseItem, ValueRule::Required},
    {tavo::kInfoServerHostItem, ValueRule::Required},
    {tavo::kLanguageItem, ValueRule::Flag},
    {tavo::kDescriptionsItem, ValueRule::TextList},
    {tavo::kOcrServerItem, ValueRule::Flag},
    {tavo::kOcrServerNameItem, ValueRule::AnyText},
    {tavo::kOcrServerModeItem, ValueRule::Flag},
    {tavo::kRdActiveItem, ValueRule::Flag},
    {tavo::kRdNameItem, ValueRule::AnyText},
}};

// The index returned also selects the value slot in ParseSettings; an unknown name gives nothing.
std::optional<std::size_t> ItemIndex(std::string_view name)
{
    for (std::size_t i = 0; i < kItems.size(); ++i)
        if (win::text::EqualsIgnoringCase(name, kItems[i].name)) return i;
    return std::nullopt;
}

// Only spaces and tabs are stripped, so "  a b \t" gives "a b", and a line of blanks gives "".
std::string Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

[[noreturn]] void Fail(std::size_t line, const std::string &what)
{
    throw SettingsError(line ? "line " + std::to_string(line) + ": " + what : what);
}

void CheckValue(std::size_t line, const ItemRule &item, const std::string &value)
{
    if (!win::text::IsValidUtf8(value)) Fail(line, std::string(item.name) + " is not UTF-8 text");
    if (HoldsInvisibleControl(value))
        Fail(line, std::string(item.name) + " holds a control character");
    if (item.rule == ValueRule::Flag && value != "0" && value != "1")
        Fail(line, std::string(item.name) + " must be 0 or 1, not \"" + value + "\"");
    if (item.rule == ValueRule::Required && value.empty())
        Fail(line, std::string(item.name) + " must not be empty");
}

}  // namespace

std::vector<admin::Item> ParseSettings(std::string_view text)
{
    // One slot per kItems entry, empty until its item is seen, then holding its values in file
    // order.
    std::array<std::optional<std::vector<std::string>>, kItems.size()> values;
    // Editors on Windows begin UTF-8 files with a byte-order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    std::istringstream lines{std::string(text)};
    std::string raw;
    for (std::size_t number = 1; std::getline(lines, raw); ++number) {
        // getline keeps the carriage return of a Windows line ending, so it is dropped before
        // trimming.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::string line = Trim(raw);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        // Only the first equals sign splits, so a value may itself contain '='.
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            Fail(number, "\"" + EscapedLine(line) + "\" is not Item=Value");
        const std::string name = Trim(std::string_view(line).substr(0, equals));
        const auto index = ItemIndex(name);
        if (!index) Fail(number, "unknown item \"" + EscapedLine(name) + "\"");
        const ItemRule &item = kItems[*index];
        const std::string value = Trim(std::string_view(line).substr(equals + 1));
        CheckValue(number, item, value);
        auto &slot = values[*index];
        // A repeated item is refused unless it is a TextList, where each line adds one element.
        if (slot && item.rule != ValueRule::TextList)
            Fail(number, std::string(item.name) + " is given twice");
        if (!slot) slot.emplace();
        slot->push_back(value);
    }

    std::vector<admin::Item> items;
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        const ItemRule &item = kItems[i];
        // Every item must appear at least once, even if only with an empty value where its rule
        // allows that.
        if (!values[i]) Fail(0, std::string("the item ") + item.name + " is missing");
        auto &given = *values[i];
        switch (item.rule) {
        case ValueRule::TextList:
            // A single empty line is the empty list; descriptions themselves are never empty.
            given.erase(std::remove(given.begin(), given.end(), std::string()), given.end());
            items.push_back(admin::Item::TextList(item.name, given));
            break;
        case ValueRule::ServerName:
            items.push_back(admin::Item::Text(item.name, tavo::ServerForNotes(given.front())));
            break;
        default: items.push_back(admin::Item::Text(item.name, given.front())); break;
        }
    }
    return items;
}

std::string ReadSettingsText(const std::filesystem::path &file)
{
    try {
        return ReadBoundedFile(file, kSettingsSizeLimit);
    } catch (const FileReadError &error) {
        throw SettingsError(std::string("the settings file: ") + error.what());
    }
}

std::vector<admin::Item> ParseSettingsFile(const std::filesystem::path &file, std::string_view text)
{
    try {
        return ParseSettings(text);
    } catch (const SettingsError &error) {
        throw SettingsError(file.string() + ": " + error.what());
    }
}

std::vector<admin::Item> ReadSettingsFile(const std::filesystem::path &file)
{
    return ParseSettingsFile(file, ReadSettingsText(file));
}

}  // namespace rollout
