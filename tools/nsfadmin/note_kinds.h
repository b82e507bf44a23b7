// How notes are named to administrators: note IDs as NTxxxxxxxx, kinds from class and flags,
// names and aliases from $TITLE.
#pragma once

#include "design_source.h"

#include "notes/admin.h"

#include <optional>
#include <string>
#include <vector>

namespace nsfadmin {

std::string noteIdText(NOTEID id);

// "258", "NT00000102" or "nt102"; nullopt for anything else (then it may be a design name).
std::optional<NOTEID> parseNoteId(const std::string& text);

std::optional<DesignKind> designKindOf(const notes::admin::NoteSummary& note);

// "form", "agent", ... for design notes, "document" for documents, else the class in hex.
std::string noteKindLabel(const notes::admin::NoteSummary& note);

bool isDesignNote(const notes::admin::NoteSummary& note);

// Design names compare without regard to (ASCII) letter case, as Notes looks them up.
bool sameDesignName(const std::string& a, const std::string& b);

// The name and aliases of a $TITLE value ("Name|alias|alias").
std::vector<std::string> titleNames(const std::string& title);

// The note class and $Flags letter a design element of that kind is stored with.
uint16_t noteClassOf(DesignKind kind);
std::string designFlagsOf(DesignKind kind);

}  // namespace nsfadmin
