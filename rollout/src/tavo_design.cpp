/*
 * Names Notes note kinds for messages and matches design elements by name, ignoring case:
 * IsTavoForm checks a form name against the forms in TavoElements, NamesakesOfKind narrows a
 * database's design notes of one name to one kind, and HoldsClientSubform looks for kClientSubform
 * among the subforms in a form's $Body rich text.
 */
#include "rollout/tavo_design.h"

#include "win/case_folding.h"

namespace rollout {

namespace admin = notes::admin;

// Other, and any value not listed, yield "note".
const char *KindLabel(admin::NoteKind kind)
{
    switch (kind) {
    case admin::NoteKind::Agent: return "agent";
    case admin::NoteKind::Form: return "form";
    case admin::NoteKind::Subform: return "subform";
    case admin::NoteKind::ScriptLibrary: return "script library";
    case admin::NoteKind::DatabaseScript: return "database script";
    case admin::NoteKind::Document: return "document";
    case admin::NoteKind::Other: break;
    }
    return "note";
}

bool SameName(const std::string &first, const std::string &second)
{
    return win::text::EqualsIgnoringCase(first, second);
}

bool IsTavoForm(const std::string &formName)
{
    for (const auto &element : TavoElements())
        if (element.kind == admin::NoteKind::Form && SameName(element.name, formName)) return true;
    return false;
}

std::vector<admin::NoteSummary> NamesakesOfKind(const admin::Database &database,
                                                admin::NoteKind kind, const std::string &name)
{
    std::vector<admin::NoteSummary> found;
    // DesignNotesNamed may give notes of several kinds under one name; KindOf, from class and
    // flags, keeps only the asked kind.
    for (auto &summary : database.DesignNotesNamed(name))
        if (admin::KindOf(summary.noteClass, summary.flags) == kind)
            found.push_back(std::move(summary));
    return found;
}

bool HoldsClientSubform(const admin::Note &form)
{
    const auto *body = form.FindItem("$Body");
    // A form without a $Body item holds no subform.
    if (!body) return false;
    for (const auto &element : body->richText)
        if (element.kind == admin::RichTextElement::Kind::Subform &&
            SameName(element.text, kClientSubform))
            return true;
    return false;
}

}  // namespace rollout
