// The template and target selection of the main window and the form choice.
#include <cstdio>

#include "outfitter/form_list.h"
#include "outfitter/globals.h"
#include "outfitter/main_form.h"
#include "outfitter/progress_log.h"

using namespace vcl;

namespace outfitter {

namespace {

// Both selections refuse a database whose current access level is below this value.
constexpr int kManagerAccess = 6;
constexpr const char *kAccessTooLow =
    "Current ACL level is too low. Manager access required. Aborting...";

void LogSelected(const char *format, const PickedDatabase &picked)
{
    // For example, server "srv" and path "db.nsf" give the format text followed by "
    // (srv:db.nsf)".
    const std::string line = std::string(format) + "  (" + picked.server + ":" + picked.path + ")";
    WriteProgressLog(line.c_str(), kLogInformation);
}

std::string FormsSummary(const std::vector<std::string> &chosenFormIds)
{
    // An empty choice still produces a log line.
    if (chosenFormIds.empty()) {
        return "No forms selected to have 'Tavo\x99 imaging capabilities'";
    }
    std::string line = "Forms with IDs: ";
    for (std::size_t index = 0; index < chosenFormIds.size(); ++index) {
        if (index > 0) {
            line += ", ";
        }
        // ChooseForms stores the ids as decimal text, so stol reads them back before NoteIdText
        // formats them.
        line += NoteIdText(static_cast<std::int32_t>(std::stol(chosenFormIds[index])));
    }
    return line + " will have 'Tavo\x99 imaging capabilities'";
}

}  // namespace

void TMainForm::ReportAccessTooLow()
{
    Application->MessageBox(kAccessTooLow, "Error...", MB_OK | MB_ICONERROR);
    WriteProgressLog(kAccessTooLow, kLogInformation);
}

void TMainForm::SelectTmplBtnClick(TObject *)
{
    const auto picked = PickDatabase(Utilities(), "Select Tavo template database...");
    if (!picked) {
        return;
    }
    std::string title;
    int level = 0;
    {
        // The program keeps no reference to the template database.
        ComRef<IDatabase> database = OpenDatabase(Session(), *picked);
        title = DatabaseTitle(*database.Get());
        level = CurrentAccessLevel(*database.Get());
    }
    // A level that is too low leaves the previous template captions and fields unchanged.
    if (level < kManagerAccess) {
        ReportAccessTooLow();
        return;
    }
    TmplServer->SetCaption(picked->server);
    TmplPath->SetCaption(picked->path);
    TmplTitle->SetCaption(title);
    TmplACL->SetCaption(AclLevelName(level));
    TmplServerName = ServerForNotes(picked->server);
    TmplDbPath = picked->path;
    LogSelected("Tavo design template database selected", *picked);
}

void TMainForm::SelectTargBtnClick(TObject *)
{
    const auto picked = PickDatabase(Utilities(), "Select Tavo target database...");
    if (!picked) {
        return;
    }
    // Unlike the template, the target database stays open and is moved into TargetDatabase once
    // the selection succeeds.
    ComRef<IDatabase> database = OpenDatabase(Session(), *picked);
    const std::string title = DatabaseTitle(*database.Get());
    const int level = CurrentAccessLevel(*database.Get());
    if (level < kManagerAccess) {
        ReportAccessTooLow();
        return;
    }
    // Earlier form choices are dropped before the listing, so even when the listing fails the old
    // ids are gone while the other target fields still describe the previous database.
    ChosenFormIds.clear();
    const auto forms = ListForms(Utilities(), ServerForNotes(picked->server), picked->path);
    if (!forms) {
        return;
    }
    // A database without forms is still accepted; only the form choice is skipped.
    if (forms->empty()) {
        WriteProgressLog(
            "Database has no forms... Insertion of 'Tavo Client' subform must be done manually.",
            kLogInformation);
    } else {
        ChooseForms(*forms);
    }
    // Reached only after the access check and the listing succeed; from here on the wizard writes
    // to this database.
    TargetDatabase = std::move(database);
    TargServer->SetCaption(picked->server);
    TargPath->SetCaption(picked->path);
    TargTitle->SetCaption(title);
    TargACL->SetCaption(AclLevelName(level));
    TargServerName = ServerForNotes(picked->server);
    TargDbPath = picked->path;
    LogSelected("Target database for Tavo design elements selected", *picked);
    WriteProgressLog(FormsSummary(ChosenFormIds).c_str(), kLogInformation);
}

void TMainForm::ChooseForms(const std::vector<FormRow> &forms)
{
    auto dialog = CreateForm<TFormListDlg>();
    for (const FormRow &form : forms) {
        AddFormLine(*dialog, form.name, form.aliases, form.noteId);
    }
    // Cancelling the dialog chooses no form, but the target is still accepted with an empty list.
    if (dialog->ShowModal() != mrOk) {
        return;
    }
    // Lines were added in the order of forms, so line n of the list box is forms[n].
    for (std::size_t line = 0; line < forms.size(); ++line) {
        if (dialog->FormListBox->Checked(static_cast<int>(line))) {
            ChosenFormIds.push_back(std::to_string(forms[line].noteId));
        }
    }
}

}  // namespace outfitter
