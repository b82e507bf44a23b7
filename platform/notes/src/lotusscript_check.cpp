/*
 * Reads a LotusScript source line by line and returns the first structural error, or nothing when
 * the structure holds. Open Sub, Function, Property, Class and Type blocks sit on a stack, so each
 * End must match the innermost one. A block still open at a section marker or at the end of the
 * script is reported at the line where it opened.
 */
#include "lotusscript_check.h"

#include <sstream>
#include <vector>

#include "text.h"

namespace lnimpl {
namespace {

constexpr std::string_view kSectionMarker = "'++LotusScript Development Environment:";

struct Block {
    std::string keyword;  // folded: "sub", "function", "property", "class", "type"
    std::string name;
    int line;
};

std::string Error(int line, const std::string &reason)
{
    return "Line " + std::to_string(line) + ": " + reason;
}

// The line without its comment; false when a string literal is not closed.
bool StripComment(const std::string &line, std::string &code)
{
    bool inString = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            if (inString && i + 1 < line.size() && line[i + 1] == '"') {
                ++i;  // "" inside a string is one quote
                continue;
            }
            inString = !inString;
        } else if (c == '\'' && !inString) {
            code = line.substr(0, i);
            return true;
        }
    }
    code = line;
    // Reaching the end of the line inside a string, as in Print "abc, returns false, and the
    // caller reports that line.
    return !inString;
}

std::vector<std::string> Words(const std::string &code, bool folded = true)
{
    std::vector<std::string> words;
    std::istringstream in(code);
    std::string w;
    while (in >> w)
        words.push_back(folded ? text::FoldCase(w) : w);
    return words;
}

bool IsBlockKeyword(const std::string &w)
{
    return w == "sub" || w == "function" || w == "property" || w == "class" || w == "type";
}

// Capitalises the first letter of a folded keyword for messages, so sub becomes Sub.
std::string Title(const std::string &keyword)
{
    std::string t = keyword;
    t[0] = static_cast<char>(t[0] - 'a' + 'A');
    return t;
}

}  // namespace

std::optional<std::string> CheckLotusScript(const std::string &script)
{
    std::vector<Block> open;
    std::istringstream in(script);
    std::string line;
    int number = 0;
    bool inRemBlock = false;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto words = Words(line);
        // Only %End Rem as the first two words ends the block; every other line inside it is
        // skipped.
        if (inRemBlock) {
            if (words.size() >= 2 && words[0] == "%end" && words[1] == "rem") inRemBlock = false;
            continue;
        }
        // Tested on the raw line, since the marker is itself a comment and would be stripped
        // below.
        if (line.rfind(kSectionMarker, 0) == 0) {
            if (!open.empty())
                return Error(open.back().line, Title(open.back().keyword) + " " + open.back().name +
                                                   " is not closed");
            continue;
        }
        std::string code;
        if (!StripComment(line, code)) return Error(number, "String literal is not closed");
        auto w = Words(code);
        if (w.empty()) continue;
        if (w[0] == "%rem") {
            inRemBlock = true;
            continue;
        }
        if (w[0] == "rem") continue;
        std::size_t k = 0;
        // Skips modifiers, so in Public Static Function F the keyword is found at k = 2.
        while (k < w.size() &&
               (w[k] == "public" || w[k] == "private" || w[k] == "static" || w[k] == "friend"))
            ++k;
        if (k == w.size() || w[k] == "declare" || w[k] == "exit") continue;
        if (w[k] == "end" && k + 1 < w.size() && IsBlockKeyword(w[k + 1])) {
            if (open.empty())
                return Error(number, "End " + Title(w[k + 1]) + " without " + Title(w[k + 1]));
            if (open.back().keyword != w[k + 1])
                return Error(number, "End " + Title(w[k + 1]) + " found where End " +
                                         Title(open.back().keyword) + " was expected");
            open.pop_back();
            continue;
        }
        if (IsBlockKeyword(w[k])) {
            std::size_t n = k + 1;
            // Property Get and Property Set take the name from the word after Get or Set.
            if (w[k] == "property" && n < w.size() && (w[n] == "get" || w[n] == "set")) ++n;
            if (n >= w.size()) return Error(number, Title(w[k]) + " without a name");
            // Routines may stand inside a class only; no routine inside a routine.
            if (!open.empty() && open.back().keyword != "class")
                return Error(number, Title(w[k]) + " inside " + Title(open.back().keyword) + " " +
                                         open.back().name);
            // Unfolded words keep the name's case, and the name is cut at its first parenthesis,
            // so Public Sub Foo(x As Integer) opens a block named Foo.
            const std::string name = Words(code, false)[n];
            open.push_back({w[k], name.substr(0, name.find('(')), number});
        }
    }
    // An unclosed %REM is reported at the last line read.
    if (inRemBlock) return Error(number, "%REM block is not closed");
    if (!open.empty())
        return Error(open.back().line,
                     Title(open.back().keyword) + " " + open.back().name + " is not closed");
    return std::nullopt;
}

}  // namespace lnimpl
