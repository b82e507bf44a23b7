// Which note of a database an element stands for, as Domino's importer tells notes apart: by
// the UNID its <noteinfo> gives, else (design elements only) by its class and name, never by
// an empty name. One import may name a note only once.
#pragma once

#include "dxl/xml.h"
#include "note_content.h"

#include <optional>
#include <string>
#include <vector>

namespace dxl::detail {

struct NoteIdentity {
    std::string unid;     // in capitals; empty when the element carries none
    std::string nameKey;  // class and case-folded name; empty for a document or an unnamed note
    std::string label;    // how messages name the element: "<view> \"All Orders\""
};

// content: what ReadContent made of the element (nothing for a kept element).
NoteIdentity IdentityOf(const XmlNode &element, const std::optional<NoteContent> &content);

// The name key of a kept element's text, as IdentityOf gives it.
std::string KeptNameKey(const XmlNode &element);

// What a kept element is as Designer files it: its tag, or for a raw <note> the tag of the
// element its class and $Flags make it ("view", "folder", "page" ...; the class for others).
// name: the element's design name (its name attribute, or a raw note's $TITLE).
struct KeptDesign {
    std::string tag;
    std::string name;
};
KeptDesign KeptDesignOf(const XmlNode &element);

struct IdentifiedElement {
    const NoteIdentity *identity;
    std::string file;
    std::size_t line;
};

// Throws Error at the second of two elements that name one note (the same UNID, or the same
// class and name where one of them carries no UNID), naming the first one's place too.
void RefuseRepeatedNotes(const std::vector<IdentifiedElement> &elements);

}  // namespace dxl::detail
