// The suite's design elements: what an enabled database receives from the template, by kind,
// in the order they are copied, and the client subform the chosen forms get.
#ifndef OUTFITTER_TAVO_DESIGN_ELEMENTS_H
#define OUTFITTER_TAVO_DESIGN_ELEMENTS_H

#include <array>
#include <cstddef>

#include "notes/admin.h"

namespace tavo {

struct DesignElement {
    notes::admin::NoteKind kind;
    const char *name;
};

// The agent first, then the forms, the subforms and the script libraries.
inline constexpr std::array<DesignElement, 11> kDesignElements{{
    {notes::admin::NoteKind::Agent, "Tavo Setup"},
    {notes::admin::NoteKind::Form, "Tavo Admin"},
    {notes::admin::NoteKind::Form, "Tavo Desc"},
    {notes::admin::NoteKind::Form, "Tavo Send"},
    {notes::admin::NoteKind::Form, "Tavo NoWin Select"},
    {notes::admin::NoteKind::Form, "Tavo UN"},
    {notes::admin::NoteKind::Subform, "Tavo Client"},
    {notes::admin::NoteKind::Subform, "Tavo OCR Server ENG"},
    {notes::admin::NoteKind::Subform, "Tavo OCR Server LOC"},
    {notes::admin::NoteKind::ScriptLibrary, "TavoGlobSprem"},
    {notes::admin::NoteKind::ScriptLibrary, "TavoMultiLang"},
}};

// The subform inserted at the end of the body of each chosen form; one of the elements above.
inline constexpr const char *kClientSubform = "Tavo Client";

constexpr std::size_t CountOfKind(notes::admin::NoteKind kind)
{
    std::size_t count = 0;
    for (const auto &element : kDesignElements)
        if (element.kind == kind) ++count;
    return count;
}

// The names of the elements of one kind, in their copying order.
template <notes::admin::NoteKind Kind>
constexpr std::array<const char *, CountOfKind(Kind)> NamesOfKind()
{
    std::array<const char *, CountOfKind(Kind)> names{};
    std::size_t at = 0;
    for (const auto &element : kDesignElements)
        if (element.kind == Kind) names[at++] = element.name;
    return names;
}

}  // namespace tavo

#endif
