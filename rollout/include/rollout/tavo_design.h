// What the enable run puts into a target: the suite's eleven design elements, the client
// subform the chosen forms receive and the settings profile document.
#pragma once

#include <string>
#include <vector>

#include "notes/admin.h"
#include "tavo/design_elements.h"
#include "tavo/note_id.h"
#include "tavo/settings_profile.h"

namespace rollout {

using tavo::DesignElement;

// In the order the engine copies them.
inline constexpr const auto &TavoElements() { return tavo::kDesignElements; }

// "agent", "form", "subform", "script library".
const char *KindLabel(notes::admin::NoteKind kind);

// Whether a form of the target is one of the suite's own forms (by name, ignoring case).
bool IsTavoForm(const std::string &formName);

using tavo::kClientSubform;
using tavo::kSettingsProfile;
// The item each design element of the template carries its build in.
inline constexpr const char *kTemplateBuildItem = "$TemplateBuild";

using tavo::NoteIdText;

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
