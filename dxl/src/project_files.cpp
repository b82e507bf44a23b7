/*
 * Stores a note's FileRecord as one text list item of six values (shape name, path, encoding,
 * before, after, content) and reads it back. It also sorts project-relative paths by the role
 * their place or extension gives them. FileItem and ReadFileItem must agree on this order and on
 * the names below, and ReadFileItem refuses any item that does not match it exactly.
 */
#include "project_files.h"

#include "win/text_codecs.h"

#include <array>

namespace dxl::detail {

namespace admin = notes::admin;

namespace {

// Indexed by the FileRecord::Shape value, so the names must stay in the enumerators' order. The
// name is what the item stores, so renaming one makes items already written unreadable.
constexpr std::array<std::string_view, 4> kShapeNames = {"element", "paired", "verbatim",
                                                         "database"};

// Bytes that are not text (an image, a Java archive) are kept as hexadecimal digits: a text
// item holds UTF-8 only.
constexpr std::string_view kUtf8 = "utf-8";
constexpr std::string_view kHex = "hex";

// Two lower-case digits per byte, high half first: byte 0xA3 becomes "a3".
std::string Hex(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

// Accepts only what Hex writes. An odd length or any character outside 0-9 and a-f, upper-case
// digits included, gives nothing, and ReadFileItem then refuses the item.
std::optional<std::string> Unhex(std::string_view hex)
{
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

// A NUL byte counts as not text even inside valid UTF-8.
bool IsText(std::string_view bytes)
{
    return bytes.find('\0') == std::string_view::npos && win::text::IsValidUtf8(bytes);
}

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

admin::Item FileItem(const FileRecord &record)
{
    // The item has one encoding marker for all three byte fields, so a single binary field, such
    // as an image's content, puts before and after into hex as well.
    const bool text = IsText(record.content) && IsText(record.before) && IsText(record.after);
    const auto encode = [text](const std::string &bytes) { return text ? bytes : Hex(bytes); };
    return admin::Item::TextList(
        kFileItem, {std::string(kShapeNames[static_cast<int>(record.shape)]), record.path,
                    std::string(text ? kUtf8 : kHex), encode(record.before), encode(record.after),
                    encode(record.content)});
}

std::optional<FileRecord> ReadFileItem(const admin::Item *item)
{
    // Exactly six values are needed; a missing item or any other count gives nothing.
    if (!item || item->texts.size() != 6) return std::nullopt;
    const std::vector<std::string> &texts = item->texts;
    FileRecord record;
    std::size_t shape = 0;
    // A shape name this code does not know gives nothing.
    while (shape < kShapeNames.size() && kShapeNames[shape] != texts[0])
        ++shape;
    if (shape == kShapeNames.size()) return std::nullopt;
    record.shape = static_cast<FileRecord::Shape>(shape);
    record.path = texts[1];
    if (texts[2] == kUtf8) {
        record.before = texts[3];
        record.after = texts[4];
        record.content = texts[5];
        return record;
    }
    if (texts[2] != kHex) return std::nullopt;
    std::optional<std::string> before = Unhex(texts[3]);
    std::optional<std::string> after = Unhex(texts[4]);
    std::optional<std::string> content = Unhex(texts[5]);
    if (!before || !after || !content) return std::nullopt;
    record.before = std::move(*before);
    record.after = std::move(*after);
    record.content = std::move(*content);
    return record;
}

// The leading-dot test looks only at the path's first character. .git/ and .settings/ at the top
// are housekeeping, but a dot folder further down is not.
bool IsProjectHousekeeping(std::string_view path)
{
    return path.starts_with('.') || path == "plugin.xml" || path == "build.properties" ||
           path.starts_with("META-INF/") || path.starts_with("bin/");
}

bool IsVerbatimDesignFile(std::string_view path)
{
    return path.starts_with("WebContent/") || path.starts_with("Code/Java/") ||
           path.starts_with("Code/Jars/") || EndsWith(path, ".xsp-config") ||
           path == "AppProperties/xspdesign.properties";
}

// Extensions compare case-sensitively, and any path ending in .dxl counts.
bool IsDxlElementFile(std::string_view path)
{
    static constexpr std::array<std::string_view, 15> kExtensions = {
        ".form",  ".subform", ".view", ".folder", ".page", ".frameset", ".outline", ".navigator",
        ".field", ".column",  ".lsa",  ".fa",     ".ja",   ".lsdb",     ".dxl"};
    for (const std::string_view extension : kExtensions) {
        if (EndsWith(path, extension)) return true;
    }
    return false;
}

bool IsLotusScriptFile(std::string_view path)
{
    return path.starts_with("Code/ScriptLibraries/") && EndsWith(path, ".lss");
}

bool IsDatabaseScriptFile(std::string_view path) { return path == "Code/dbscript.lsdb"; }

}  // namespace dxl::detail
