// What kind of note a note is, and what a new design note of a kind is stored with: the one
// place that reads and writes the class and $Flags rule.
#include "connection.h"
#include "notes/admin.h"

namespace notes::admin {

// Class decides first; for forms and filters the $Flags letters then tell the kind, and any letter
// from a set that rules a kind out makes the note Other.
NoteKind KindOf(uint16_t noteClass, const std::string &flags)
{
    const auto has = [&flags](char flag) { return flags.find(flag) != std::string::npos; };
    const auto hasAnyOf = [&flags](const char *letters) {
        return flags.find_first_of(letters) != std::string::npos;
    };
    if (noteClass == NOTE_CLASS_DOCUMENT) return NoteKind::Document;
    if (noteClass == NOTE_CLASS_FORM) {
        if (hasAnyOf(DesignFlagsNotFormOrSubform)) return NoteKind::Other;
        return has(DesignFlagSubform) ? NoteKind::Subform : NoteKind::Form;
    }
    if (noteClass == NOTE_CLASS_FILTER) {
        // The database-script flag wins: a filter note carrying it is a DatabaseScript whatever
        // else $Flags holds.
        if (has(DesignFlagDatabaseScript)) return NoteKind::DatabaseScript;
        if (has(DesignFlagScriptLibrary))
            return hasAnyOf(DesignFlagsNotLotusScriptLibrary) ? NoteKind::Other
                                                              : NoteKind::ScriptLibrary;
        // A filter note with neither flag is an agent unless a letter that rules out agents is
        // present.
        return hasAnyOf(DesignFlagsNotAgent) ? NoteKind::Other : NoteKind::Agent;
    }
    return NoteKind::Other;
}

uint16_t NoteClassOf(NoteKind kind)
{
    switch (kind) {
    case NoteKind::Document: return NOTE_CLASS_DOCUMENT;
    case NoteKind::Form:
    case NoteKind::Subform: return NOTE_CLASS_FORM;
    case NoteKind::Agent:
    case NoteKind::ScriptLibrary:
    case NoteKind::DatabaseScript: return NOTE_CLASS_FILTER;
    case NoteKind::Other: break;
    }
    // Other has no class to store a new note with, so it and any value outside the enum reach the
    // throw.
    lnimpl::Throw(LNERR_INVALID_ARGUMENT);
}

std::string DesignFlagsOf(NoteKind kind)
{
    switch (kind) {
    // Only these three kinds carry a flag letter, the letter KindOf tests for them.
    case NoteKind::Subform: return std::string(1, DesignFlagSubform);
    case NoteKind::ScriptLibrary: return std::string(1, DesignFlagScriptLibrary);
    case NoteKind::DatabaseScript: return std::string(1, DesignFlagDatabaseScript);
    case NoteKind::Document:
    case NoteKind::Form:
    case NoteKind::Agent: return {};
    case NoteKind::Other: break;
    }
    lnimpl::Throw(LNERR_INVALID_ARGUMENT);
}

}  // namespace notes::admin
