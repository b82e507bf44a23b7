// How notes are named to administrators: note IDs as NTxxxxxxxx, kinds by the words of the
// design sources. What kind a note is, and its names, the store tells (notes/admin.h).
#pragma once

#include "design_source.h"

#include "notes/admin.h"
#include "tavo/note_id.h"

#include <optional>
#include <string>

namespace nsfadmin {

// "258", "NT00000102" or "nt102"; nullopt for anything else (then it may be a design name).
std::optional<NOTEID> parseNoteId(const std::string &text);

// The design-source kind of a design note; nullopt for documents and other notes.
std::optional<DesignKind> designKindOf(notes::admin::NoteKind kind);
notes::admin::NoteKind noteKindOf(DesignKind kind);

// "form", "agent", ... for design notes, "document" for documents, else the class in hex.
std::string noteKindLabel(const notes::admin::NoteSummary &note);

bool isDesignNote(const notes::admin::NoteSummary &note);

}  // namespace nsfadmin
