// What the enable run puts into a target: the suite's eleven design elements, the client
// subform the chosen forms receive and the settings profile document.
#pragma once

#include <string>
#include <vector>

#include "notes/admin.h"

namespace rollout {

struct DesignElement {
    notes::admin::NoteKind kind;
    const char *name;
};

// In the order the engine copies them.
const std::vector<DesignElement> &TavoElements();

// "agent", "form", "subform", "script library".
const char *KindLabel(notes::admin::NoteKind kind);

// Whether a form of the target is one of the suite's own forms (by name, ignoring case).
bool IsTavoForm(const std::string &formName);

inline constexpr const char *kClientSubform = "Tavo Client";
inline constexpr const char *kSettingsProfile = "Tavo Nastavitve";
// The item each design element of the template carries its build in.
inline constexpr const char *kTemplateBuildItem = "$TemplateBuild";

// Note IDs as the suite shows them: "NT" and eight upper-case hexadecimal digits.
std::string NoteIdText(NOTEID id);

// Whether two Notes names are the same, compared as the Notes client compares them.
bool SameName(const std::string &first, const std::string &second);

// The design notes of that kind the name answers to (name or alias), by note ID: the engine
// takes the first, so more than one makes the name ambiguous.
std::vector<notes::admin::NoteSummary> NamesakesOfKind(const notes::admin::Database &database,
                                                       notes::admin::NoteKind kind,
                                                       const std::string &name);

// Whether a form's $Body already holds the client subform.
bool HoldsClientSubform(const notes::admin::Note &form);

}  // namespace rollout
