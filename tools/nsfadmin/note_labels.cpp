/*
 * Maps between the store's note kinds and the design-source kinds, and turns notes into labels and
 * text into note IDs. Kind decisions come from admin::KindOf over class and flags, so
 * noteKindLabel and isDesignNote agree with the store. designKindOf and noteKindOf convert between
 * the two enumerations.
 */
#include "note_labels.h"

#include <cstdio>

namespace nsfadmin {

namespace admin = notes::admin;

std::optional<NOTEID> parseNoteId(const std::string &text)
{
    // A leading NT or nt switches to hex, but only when something follows it: "nt102" is 0x102,
    // that is 258, while "258" is read as decimal.
    const bool prefixed =
        text.size() > 2 && (text[0] == 'N' || text[0] == 'n') && (text[1] == 'T' || text[1] == 't');
    const std::string digits = prefixed ? text.substr(2) : text;
    const int base = prefixed ? 16 : 10;
    if (digits.empty() || digits.size() > (prefixed ? 8u : 10u)) return std::nullopt;
    unsigned long long value = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    }
    // Ten decimal digits fit the accumulator but can exceed a NOTEID, e.g. 4294967296.
    if (value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<NOTEID>(value);
}

std::optional<DesignKind> designKindOf(admin::NoteKind kind)
{
    switch (kind) {
    case admin::NoteKind::Form: return DesignKind::Form;
    case admin::NoteKind::Subform: return DesignKind::Subform;
    case admin::NoteKind::Agent: return DesignKind::Agent;
    case admin::NoteKind::ScriptLibrary: return DesignKind::ScriptLibrary;
    case admin::NoteKind::DatabaseScript: return DesignKind::DatabaseScript;
    // Documents and unclassified notes have no design-source kind.
    case admin::NoteKind::Document:
    case admin::NoteKind::Other: break;
    }
    return std::nullopt;
}

admin::NoteKind noteKindOf(DesignKind kind)
{
    switch (kind) {
    case DesignKind::Form: return admin::NoteKind::Form;
    case DesignKind::Subform: return admin::NoteKind::Subform;
    case DesignKind::Agent: return admin::NoteKind::Agent;
    case DesignKind::ScriptLibrary: return admin::NoteKind::ScriptLibrary;
    // DatabaseScript leaves the switch and reaches the shared return below.
    case DesignKind::DatabaseScript: break;
    }
    return admin::NoteKind::DatabaseScript;
}

std::string noteKindLabel(const admin::NoteSummary &note)
{
    const admin::NoteKind kind = admin::KindOf(note.noteClass, note.flags);
    if (const std::optional<DesignKind> designKind = designKindOf(kind))
        return designKindName(*designKind);
    if (kind == admin::NoteKind::Document) return "document";
    char text[16];
    std::snprintf(text, sizeof text, "class-0x%04X", note.noteClass);
    return text;
}

bool isDesignNote(const admin::NoteSummary &note)
{
    // Anything not a document counts, including notes of kind Other.
    return admin::KindOf(note.noteClass, note.flags) != admin::NoteKind::Document;
}

}  // namespace nsfadmin
