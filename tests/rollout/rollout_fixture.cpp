/*
 * Sets up each test's workstation contents through the administration API: a copy of the built
 * design template, target databases with ordinary forms, a script and one document, and apply
 * requests that point at them. Snapshot turns a database into sorted text so that two readings can
 * be compared with equality. Cli runs the command-line program as a separate process, and Report
 * and BackupOf read the JSON report that the newest apply run left under backups_. SetUp must run
 * before anything else, because it creates the apps folder that the targets go into.
 */
#include "rollout_fixture.h"

#include <QJsonDocument>

#include <algorithm>
#include <sstream>

#include "test_support/files.h"

namespace rollout_test {

namespace {

// Turns one item into a single line: name, numeric type and flags, then each text in brackets,
// each number, each time prefixed with @, and each rich text element as {kind,fieldType,text}. For
// example, a text item $TITLE holding Order ends in ": [Order]".
std::string Describe(const admin::Item &item)
{
    std::ostringstream out;
    out << item.name << " type " << static_cast<int>(item.type) << " flags " << item.flags << ":";
    for (const auto &text : item.texts)
        out << " [" << text << "]";
    for (const double number : item.numbers)
        out << " " << number;
    for (const int64_t time : item.times)
        out << " @" << time;
    for (const auto &element : item.richText)
        out << " {" << static_cast<int>(element.kind) << "," << element.fieldType << ","
            << element.text << "}";
    return out.str();
}

}  // namespace

const char *const kTargetScript = "'++LotusScript Development Environment:2:5:(Options):0:74\n"
                                  "Option Public\n"
                                  "\n"
                                  "'++LotusScript Development Environment:2:5:(Forward):0:1\n"
                                  "Declare Sub Initialize\n"
                                  "\n"
                                  "'++LotusScript Development Environment:2:5:(Declarations):0:10\n"
                                  "Dim s As NotesSession\n"
                                  "\n"
                                  "'++LotusScript Development Environment:2:2:Initialize:1:10\n"
                                  "Sub Initialize\n"
                                  "\tSet s = New NotesSession\n"
                                  "End Sub\n";

// The leading # line is a comment. TavoDescs is given twice, and the parser reads the two lines as
// one list of two elements. OCRServerName is deliberately left empty.
const char *const kSettings = "# the Acme rollout\n"
                              "MSSInfoServer=Local\n"
                              "MSSInfoDatabase=tavoadmin.nsf\n"
                              "MSSInfoserverHost=tavo.acme.example\n"
                              "TavoLang=1\n"
                              "TavoDescs=Invoice\n"
                              "TavoDescs=Contract\n"
                              "OCRServer=0\n"
                              "OCRServerName=\n"
                              "OCRServerMode=1\n"
                              "RDActive=1\n"
                              "RDName=mailin/tavo.nsf\n";

// Every line must parse, blank lines included. A line that fails still adds an object, the empty
// one QJsonDocument::object gives, so indexes stay aligned with the lines.
std::vector<QJsonObject> JsonLines(const std::string &text)
{
    std::vector<QJsonObject> objects;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        QJsonParseError error{};
        const auto document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
        EXPECT_TRUE(document.isObject()) << line;
        objects.push_back(document.object());
    }
    return objects;
}

void RolloutTest::SetUp() { fs::create_directories(data_ / "apps"); }

// The default manager level writes no ACL entry. Any other level is stored as an entry for kUser,
// so tests can open the database with less access.
admin::Database RolloutTest::CreateDatabase(const std::string &path, const std::string &title,
                                            int level) const
{
    // Creates the folders above the file so that nested paths such as apps/x.nsf can be created.
    fs::create_directories((data_ / path).parent_path());
    auto db = admin::Database::Create(data_ / path, {title, "", {}}, kUser);
    if (level != LNACCESSLEVEL_MANAGER) db.SetAclEntry({kUser, level});
    return db;
}

admin::Database RolloutTest::OpenDatabase(const std::string &path) const
{
    return admin::Database::Open(data_ / path, kUser);
}

// std::filesystem::copy_file with default options throws if the destination exists, so this runs
// at most once per test.
void RolloutTest::CreateTemplate(const std::vector<std::string> &leaveOut) const
{
    // The suite's own template, as the build makes it.
    fs::copy_file(TAVO_NTF_PATH, data_ / kTemplatePath);
    auto db = OpenDatabase(kTemplatePath);
    // Deletes every design note that carries each name, not just the first one found.
    for (const auto &name : leaveOut)
        for (const auto &note : db.DesignNotesNamed(name))
            db.DeleteNote(note.id);
}

// Forms and subforms get a rich text $Body with one paragraph. Agents get $LotusScript, and every
// other kind gets $ScriptLib, holding bodyText as a comment line inside Sub Initialize. For
// example, "v2" becomes "Sub Initialize\n' v2\nEnd Sub\n", so different bodyText values give
// elements that read differently.
NOTEID RolloutTest::AddElement(admin::Database &db, admin::NoteKind kind, const std::string &title,
                               const std::string &bodyText)
{
    auto note = db.NewDesignNote(kind);
    note.SetItem(admin::Item::Text("$TITLE", title));
    if (kind == admin::NoteKind::Form || kind == admin::NoteKind::Subform)
        note.SetItem(admin::Item::RichText("$Body", {admin::RichTextElement::Paragraph(bodyText)}));
    else
        note.SetItem(
            admin::Item::Text(kind == admin::NoteKind::Agent ? "$LotusScript" : "$ScriptLib",
                              "Sub Initialize\n' " + bodyText + "\nEnd Sub\n"));
    note.Save();
    return note.Id();
}

// The body is a paragraph and a field, both named Customer. Only withClientSubform adds the
// subform element, so passing false builds a form that still needs outfitting.
NOTEID RolloutTest::AddForm(admin::Database &db, const std::string &title, bool withClientSubform)
{
    auto note = db.NewDesignNote(admin::NoteKind::Form);
    note.SetItem(admin::Item::Text("$TITLE", title));
    std::vector<admin::RichTextElement> body{admin::RichTextElement::Paragraph("Customer"),
                                             admin::RichTextElement::Field("Customer", 44)};
    if (withClientSubform) body.push_back(admin::RichTextElement::Subform("Tavo Client"));
    note.SetItem(admin::Item::RichText("$Body", body));
    note.Save();
    return note.Id();
}

void RolloutTest::CreateFreshTarget(const std::string &path) const
{
    auto db = CreateDatabase(path, "Orders");
    AddForm(db, "Order", false);
    // The second form has a title with an alias after the bar, so that selecting forms by alias is
    // covered.
    AddForm(db, "Invoice|inv", false);
    db.SetDatabaseScript(kTargetScript);
    // A data document that outfitting must leave as it is.
    auto document = db.NewNote(NOTE_CLASS_DOCUMENT);
    document.SetItem(admin::Item::Text("Form", "Order"));
    document.SetItem(admin::Item::Number("Amount", 12.5));
    document.Save();
}

// The backup and log file names are fixed under root_, so a second request overwrites the first
// one's files.
rollout::ApplyRequest RolloutTest::ApplyRequestFor(const std::string &target) const
{
    rollout::ApplyRequest request;
    request.workstation = admin::LoadWorkstation();
    request.templateDb = rollout::NameDatabase(request.workstation, kTemplatePath);
    request.target = rollout::NameDatabase(request.workstation, target);
    request.backupFile = root_ / "target.backup";
    request.logFile = root_ / "target.log";
    return request;
}

// Note IDs are left out and the note texts are sorted, so the order in which notes are listed does
// not matter. Items keep the order in which the note returns them.
std::string RolloutTest::Snapshot(const std::string &path) const
{
    const auto db = OpenDatabase(path);
    std::vector<std::string> notes;
    for (const auto &summary : db.Notes()) {
        std::string text = "class " + std::to_string(summary.noteClass) + " flags " + summary.flags;
        const auto note = db.OpenNote(summary.id);
        for (const auto &item : note.Items())
            text += "\n  " + Describe(item);
        notes.push_back(text);
    }
    std::sort(notes.begin(), notes.end());
    std::string snapshot;
    for (const auto &note : notes)
        snapshot += note + "\n";
    return snapshot;
}

// Runs the CLI executable whose path the build defines, passing root_ in the run options.
test_support::ProgramRun RolloutTest::Cli(const std::vector<std::string> &arguments) const
{
    return test_support::RunProgram(DBOUTFITTER_CLI_PATH, arguments, {root_, {}});
}

fs::path RolloutTest::WriteSettings(const std::string &text) const
{
    const fs::path file = root_ / "settings.txt";
    test_support::WriteFile(file, text);
    return file;
}

// backups_ must exist, or the directory_iterator constructor throws. The run folder that sorts
// last by path is taken as the newest, so run folders must be named in an order that sorts by
// time. An empty backups folder gives an empty report.
std::vector<QJsonObject> RolloutTest::Report() const
{
    std::vector<fs::path> runs;
    for (const auto &entry : fs::directory_iterator(backups_))
        runs.push_back(entry.path());
    std::sort(runs.begin(), runs.end());
    if (runs.empty()) return {};
    return JsonLines(test_support::ReadFile(runs.back() / "report.jsonl"));
}

// Returns the first report line whose target matches. When none matches, it records a non-fatal
// failure and returns an empty path.
fs::path RolloutTest::BackupOf(const std::string &target) const
{
    for (const auto &line : Report())
        if (line.value("target").toString().toStdString() == target)
            return line.value("backup").toString().toStdString();
    ADD_FAILURE() << "no report line for " << target;
    return {};
}

}  // namespace rollout_test
