/*
 * Translates between the administrator's view of notes and the store's note records: note IDs to
 * and from text, a note's class and $Flags letters to a design kind and label, and a kind back to
 * the class and flag letter it is stored with. designKindOf is the one place that reads class and
 * flags together. noteKindLabel builds on designKindOf, while isDesignNote looks at the class
 * alone. noteClassOf and designFlagsOf run the other way, for writing.
 */
#include "note_kinds.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace nsfadmin {

namespace admin = notes::admin;

std::string noteIdText(NOTEID id)
{
    char text[16];
    // Eight uppercase hex digits, zero padded: 258 becomes NT00000102.
    std::snprintf(text, sizeof text, "NT%08X", id);
    return text;
}

std::optional<NOTEID> parseNoteId(const std::string& text)
{
    // The prefix counts only with at least one character after it, so "NT" alone falls through as
    // decimal and fails on its letters.
    const bool prefixed = text.size() > 2 && (text[0] == 'N' || text[0] == 'n') &&
                          (text[1] == 'T' || text[1] == 't');
    const std::string digits = prefixed ? text.substr(2) : text;
    const int base = prefixed ? 16 : 10;
    // At most eight hex or ten decimal digits keeps the accumulator within 64 bits. Ten decimal
    // digits can still exceed 32 bits, e.g. 4294967296, which the range check below rejects.
    if (digits.empty() || digits.size() > (prefixed ? 8u : 10u))
        return std::nullopt;
    unsigned long long value = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    }
    if (value > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<NOTEID>(value);
}

std::optional<DesignKind> designKindOf(const admin::NoteSummary& note)
{
    // Subform, database script and script library are flag letters on a shared class; without them
    // the plain kind, form or agent, is chosen.
    const auto hasFlag = [&](char flag) { return note.flags.find(flag) != std::string::npos; };
    if (note.noteClass == NOTE_CLASS_FORM)
        return hasFlag(admin::DesignFlagSubform) ? DesignKind::Subform : DesignKind::Form;
    if (note.noteClass == NOTE_CLASS_FILTER) {
        if (hasFlag(admin::DesignFlagDatabaseScript))
            return DesignKind::DatabaseScript;
        if (hasFlag(admin::DesignFlagScriptLibrary))
            return DesignKind::ScriptLibrary;
        return DesignKind::Agent;
    }
    return std::nullopt;
}

std::string noteKindLabel(const admin::NoteSummary& note)
{
    if (const std::optional<DesignKind> kind = designKindOf(note))
        return designKindName(*kind);
    if (note.noteClass == NOTE_CLASS_DOCUMENT)
        return "document";
    char text[16];
    std::snprintf(text, sizeof text, "class-0x%04X", note.noteClass);
    return text;
}

bool isDesignNote(const admin::NoteSummary& note) { return note.noteClass != NOTE_CLASS_DOCUMENT; }

bool sameDesignName(const std::string& a, const std::string& b)
{
    // The four-iterator form returns false on different lengths before comparing any letters.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

std::vector<std::string> titleNames(const std::string& title)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = title.find('|', start);
        // Each bar ends a name, so "Form|f|" yields "Form", "f" and an empty alias, and an empty
        // title yields one empty name.
        names.push_back(title.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return names;
        start = bar + 1;
    }
}

uint16_t noteClassOf(DesignKind kind)
{
    return kind == DesignKind::Form || kind == DesignKind::Subform ? NOTE_CLASS_FORM : NOTE_CLASS_FILTER;
}

std::string designFlagsOf(DesignKind kind)
{
    switch (kind) {
    case DesignKind::Subform: return std::string(1, admin::DesignFlagSubform);
    case DesignKind::ScriptLibrary: return std::string(1, admin::DesignFlagScriptLibrary);
    case DesignKind::DatabaseScript: return std::string(1, admin::DesignFlagDatabaseScript);
    case DesignKind::Form:
    case DesignKind::Agent: break;
    }
    return {};
}

}  // namespace nsfadmin
