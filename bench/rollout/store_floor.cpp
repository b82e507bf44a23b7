/*
 * Writes straight through the Notes store what an enable run writes to one target, all inside one
 * whole-unit transaction that is committed as the last step. The target's forms are listed first.
 * Template design elements are then copied item by item, and a Terminate sub is appended to the
 * database script. The client subform is added to the end of each listed form's body, and the
 * settings profile is saved when settings are given. Because forms are listed before the copy,
 * forms copied from the template do not get the subform.
 */
#include "store_floor.h"

#include "tavo/design_elements.h"
#include "tavo/settings_profile.h"

namespace admin = notes::admin;

namespace {

// Forms, subforms, agents and script libraries, as KindOf classifies them from class and flags,
// count as design elements; every other kind is left out of the copy.
bool IsDesignElement(const admin::NoteSummary &summary)
{
    switch (admin::KindOf(summary.noteClass, summary.flags)) {
    case admin::NoteKind::Form:
    case admin::NoteKind::Subform:
    case admin::NoteKind::Agent:
    case admin::NoteKind::ScriptLibrary: return true;
    default: return false;
    }
}

}  // namespace

void WriteAsOneTransaction(const admin::Database &templateDb, const std::filesystem::path &target,
                           const std::string &user, const std::vector<admin::Item> &settings)
{
    auto db = admin::Database::Open(target, user);
    // Every write below happens inside this unit, and Commit is reached only after all of them.
    admin::Database::Transaction unit(db, admin::Database::Transaction::Undo::WholeUnit);
    std::vector<NOTEID> forms;
    // The NOTE_CLASS_FORM listing is filtered again through KindOf, so only notes classified as
    // Form, and not subforms sharing that class, get the client subform.
    for (const auto &summary : db.Notes(NOTE_CLASS_FORM))
        if (admin::KindOf(summary.noteClass, summary.flags) == admin::NoteKind::Form)
            forms.push_back(summary.id);

    for (const auto &summary : templateDb.Notes()) {
        if (!IsDesignElement(summary)) continue;
        // Each copy is a new note with the template note's class and flags; its items are set one
        // by one and it is saved once.
        auto copy = db.NewNote(summary.noteClass, summary.flags);
        const auto original = templateDb.OpenNote(summary.id);
        for (const auto &item : original.Items())
            copy.SetItem(item);
        copy.Save();
    }
    // With no existing script, value_or gives empty text and the script becomes just the Terminate
    // sub.
    db.SetDatabaseScript(db.DatabaseScript().value_or("") +
                         "Sub Terminate\n\tTavoDatabaseClose\nEnd Sub\n");
    for (const NOTEID id : forms) {
        auto form = db.OpenNote(id);
        admin::Item body = *form.FindItem("$Body");
        // The subform goes after the body's last rich-text element, and the whole item is set back
        // before saving.
        body.richText.push_back(admin::RichTextElement::Subform(tavo::kClientSubform));
        form.SetItem(body);
        form.Save();
    }
    // The profile document is opened and saved only when there is at least one setting.
    if (!settings.empty()) {
        auto profile = db.ProfileDocument(tavo::kSettingsProfile);
        for (const auto &item : settings)
            profile.SetItem(item);
        profile.Save();
    }
    unit.Commit();
}
