/*
 * Renders a TargetPlan in two forms: PlanText as an indented report and PlanJson as one JSON
 * object. Both walk the plan in the same order: target, access levels, design-element steps,
 * database script, forms, settings profile and problems. Whether the plan may apply or has changes
 * comes from plan.MayApply() and plan.UpToDate(), and neither function changes the plan.
 */
#include "rollout/plan_report.h"

#include "rollout/text_formats.h"

namespace rollout {

namespace admin = notes::admin;

namespace {

// Levels 0 to 6 index the table, so 3 gives "Author"; any other value, such as 7, is shown as its
// number instead of reading past the table.
std::string AccessText(int level)
{
    static const char *const names[] = {"No Access", "Depositor", "Reader", "Author",
                                        "Editor",    "Designer",  "Manager"};
    return level >= 0 && level <= 6 ? names[level] : std::to_string(level);
}

// A non-list item shows only its first text, so it relies on at least one being present; a
// TextList holding a and b gives ["a", "b"], and an empty one gives [].
std::string ItemValueText(const admin::Item &item)
{
    if (item.type != admin::ItemType::TextList) return "\"" + item.texts.front() + "\"";
    std::string text;
    for (const auto &value : item.texts)
        text += (text.empty() ? "" : ", ") + ("\"" + value + "\"");
    return "[" + text + "]";
}

std::string ItemValueJson(const admin::Item &item)
{
    if (item.type != admin::ItemType::TextList) return JsonQuote(item.texts.front());
    std::string json;
    for (const auto &value : item.texts)
        json += (json.empty() ? "" : ",") + JsonQuote(value);
    return "[" + json + "]";
}

// Prefixes each line of block with six spaces; a trailing newline in block adds no empty line, and
// an empty block adds nothing.
void Indent(const std::string &block, std::string &out)
{
    std::size_t start = 0;
    while (start < block.size()) {
        const auto end = block.find('\n', start);
        out += "      " + block.substr(start, end - start) + "\n";
        // On the last line end is npos and substr has taken the rest; without the break, npos + 1
        // would wrap to 0 and restart the loop.
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

}  // namespace

std::string PlanText(const TargetPlan &plan)
{
    std::string out = plan.target.Label() + " \"" + plan.title + "\"\n";
    out += "  access: " + AccessText(plan.templateAccess) + " of the template, " +
           AccessText(plan.targetAccess) + " of the target\n";
    out += "  design elements:\n";
    for (const auto &step : plan.elements) {
        out += "    " + std::string(KindLabel(step.element.kind)) + " '" + step.element.name +
               "': " + ActionName(step.action);
        if (step.existing)
            out += " (" + NoteIdText(step.existing->id) + ", last changed " +
                   UtcTime(step.existing->modified) + ")";
        out += "\n";
    }
    out += "  database script: " + std::string(ActionName(plan.script.action));
    if (!plan.script.reason.empty()) out += " (" + plan.script.reason + ")";
    out += "\n";
    Indent(plan.script.diff, out);
    out += "  forms:";
    if (plan.forms.empty()) out += " none chosen";
    out += "\n";
    // Holding the subform is checked before any refusal, and a form that neither holds it nor is
    // refused receives it.
    for (const auto &form : plan.forms)
        out += "    '" + form.name + "' (" + NoteIdText(form.id) + "): " +
               (form.holdsSubform      ? "already holds the client subform"
                : form.refusal.empty() ? "receives the client subform"
                                       : "cannot take the client subform (" + form.refusal + ")") +
               "\n";
    out += "  settings profile '" + std::string(kSettingsProfile) + "': ";
    if (!plan.settings) {
        out += "not written (no settings file)\n";
    } else {
        // Checked in order: a profile already holding the settings, then an existing profile whose
        // items are replaced, otherwise a new one.
        out += plan.profileHoldsSettings ? "holds these settings already"
               : plan.existingProfile    ? "replaces items of " + NoteIdText(*plan.existingProfile)
                                         : std::string("created");
        out += "\n";
        for (const auto &item : *plan.settings)
            out += "    " + item.name + " = " + ItemValueText(item) + "\n";
    }
    out += std::string("  changes: ") + (plan.UpToDate() ? "none, up to date" : "yes") + "\n";
    // Problems are listed only when the plan may not apply.
    if (plan.MayApply()) {
        out += "  may apply: yes\n";
    } else {
        out += "  may apply: no\n";
        for (const auto &problem : plan.problems)
            out += "    " + problem + "\n";
    }
    return out;
}

// changes is written as the negation of UpToDate().
std::string PlanJson(const TargetPlan &plan)
{
    std::string json = "{\"target\":" + JsonQuote(plan.target.Label()) +
                       ",\"server\":" + JsonQuote(plan.target.server) +
                       ",\"path\":" + JsonQuote(plan.target.path) +
                       ",\"title\":" + JsonQuote(plan.title) +
                       ",\"templateAccess\":" + std::to_string(plan.templateAccess) +
                       ",\"targetAccess\":" + std::to_string(plan.targetAccess) +
                       ",\"mayApply\":" + (plan.MayApply() ? "true" : "false") +
                       ",\"changes\":" + (plan.UpToDate() ? "false" : "true") + ",\"elements\":[";
    // first keeps a comma off the first entry of each array and is reset before each later one.
    bool first = true;
    for (const auto &step : plan.elements) {
        json += std::string(first ? "" : ",") +
                "{\"kind\":" + JsonQuote(KindLabel(step.element.kind)) +
                ",\"name\":" + JsonQuote(step.element.name) +
                ",\"action\":" + JsonQuote(ActionName(step.action));
        if (step.existing)
            json += ",\"noteId\":" + JsonQuote(NoteIdText(step.existing->id)) +
                    ",\"lastChanged\":" + JsonQuote(UtcTime(step.existing->modified));
        json += "}";
        first = false;
    }
    json += "],\"script\":{\"action\":" + JsonQuote(ActionName(plan.script.action));
    // diff and reason are left out when empty instead of written as empty strings.
    if (!plan.script.diff.empty()) json += ",\"diff\":" + JsonQuote(plan.script.diff);
    if (!plan.script.reason.empty()) json += ",\"reason\":" + JsonQuote(plan.script.reason);
    json += "},\"forms\":[";
    first = true;
    for (const auto &form : plan.forms) {
        json += std::string(first ? "" : ",") + "{\"name\":" + JsonQuote(form.name) +
                ",\"noteId\":" + JsonQuote(NoteIdText(form.id)) + ",\"action\":" +
                (form.holdsSubform      ? "\"holds\""
                 : form.refusal.empty() ? "\"insert\""
                                        : "\"refused\",\"reason\":" + JsonQuote(form.refusal)) +
                "}";
        first = false;
    }
    json += "],\"profile\":";
    // profile is null without a settings file; otherwise action is same only when the profile
    // holds the settings already, write in every other case, and items maps each name to its
    // value.
    if (!plan.settings) {
        json += "null";
    } else {
        json += "{\"name\":" + JsonQuote(kSettingsProfile) +
                ",\"action\":" + (plan.profileHoldsSettings ? "\"same\"" : "\"write\"") +
                ",\"items\":{";
        first = true;
        for (const auto &item : *plan.settings) {
            json +=
                std::string(first ? "" : ",") + JsonQuote(item.name) + ":" + ItemValueJson(item);
            first = false;
        }
        json += "}}";
    }
    // Unlike the text report, problems is always written, even when empty or when the plan may
    // apply.
    json += ",\"problems\":[";
    first = true;
    for (const auto &problem : plan.problems) {
        json += std::string(first ? "" : ",") + JsonQuote(problem);
        first = false;
    }
    return json + "]}";
}

}  // namespace rollout
