/*
 * Shared fixture code for the engine tests. It loads the engine module once per process and binds
 * its four exports by name. It creates template and target databases under the test's data folder
 * through admin helpers, and calls the engine with the log capture as callback. It then reads back
 * script values, design notes and form bodies for checks. SetUp creates the folder and loads the
 * engine before a test body runs, and TearDown calls term afterwards.
 */
#include "graft_fixture.h"

#include <dlfcn.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>

namespace graft_test {

namespace {

// Throws a runtime_error naming the missing export. Loading therefore fails at the first absent
// export instead of leaving a null function pointer to be called later.
template <class F>
F Bind(void *module, const char *name)
{
    void *symbol = dlsym(module, name);
    if (!symbol) throw std::runtime_error(std::string("DesignGraft.dll lacks the export ") + name);
    return reinterpret_cast<F>(symbol);
}

}  // namespace

const std::vector<ElementName> &TavoElements()
{
    // Built once on first use. CreateTemplate adds one design note per entry unless the entry's
    // name is in leaveOut.
    static const std::vector<ElementName> elements{
        {DesignKind::Agent, "Tavo Setup"},
        {DesignKind::Form, "Tavo Admin"},
        {DesignKind::Form, "Tavo Desc"},
        {DesignKind::Form, "Tavo Send"},
        {DesignKind::Form, "Tavo NoWin Select"},
        {DesignKind::Form, "Tavo UN"},
        {DesignKind::Subform, "Tavo Client"},
        {DesignKind::Subform, "Tavo OCR Server ENG"},
        {DesignKind::Subform, "Tavo OCR Server LOC"},
        {DesignKind::ScriptLibrary, "TavoGlobSprem"},
        {DesignKind::ScriptLibrary, "TavoMultiLang"},
    };
    return elements;
}

// Contains every line the database-script step checks for: the Use line in (Options), both
// declarations in (Forward), and each routine with its tab-indented call.
const char *const kTemplateScript = "'++LotusScript Development Environment:2:5:(Options):0:74\n"
                                    "Option Public\n"
                                    "Use \"TavoGlobSprem\"\n"
                                    "\n"
                                    "'++LotusScript Development Environment:2:5:(Forward):0:1\n"
                                    "Declare Sub Initialize\n"
                                    "Declare Sub Terminate\n"
                                    "\n"
                                    "'++LotusScript Development Environment:2:2:Initialize:1:10\n"
                                    "Sub Initialize\n"
                                    "\tTavoDatabaseOpen\n"
                                    "End Sub\n"
                                    "\n"
                                    "'++LotusScript Development Environment:2:2:Terminate:1:10\n"
                                    "Sub Terminate\n"
                                    "\tTavoDatabaseClose\n"
                                    "End Sub\n";

// Prints the note ID in hex with an NT prefix, then switches back to decimal so the sequence
// number prints in decimal.
void PrintTo(const DesignNote &note, std::ostream *os)
{
    *os << "NT" << std::hex << note.id << std::dec << " '" << note.title << "' flags '"
        << note.flags << "' sequence " << note.sequence;
}

const Engine &LoadedEngine()
{
    // A function-local static is initialised once and thread-safely. If dlopen or Bind throws,
    // initialisation is not complete and the next call tries again. The module is never closed, so
    // the bound pointers stay valid for the whole process.
    static const Engine engine = [] {
        void *module = dlopen(DESIGNGRAFT_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!module)
            throw std::runtime_error(std::string("cannot load DesignGraft.dll: ") + dlerror());
        return Engine{
            Bind<decltype(&DesignGraftInit)>(module, "DesignGraftInit"),
            Bind<decltype(&DesignGraftTerm)>(module, "DesignGraftTerm"),
            Bind<decltype(&TavoTransferDesignElements)>(module, "TavoTransferDesignElements"),
            Bind<decltype(&TavoInsertTavoClientSubform)>(module, "TavoInsertTavoClientSubform")};
    }();
    return engine;
}

void GraftTest::SetUp()
{
    // create_directories also succeeds when the folder already exists.
    fs::create_directories(data_ / "apps");
    // Called for its side effect: a module that cannot be loaded fails the test here, before any
    // database is made.
    LoadedEngine();
}

void GraftTest::TearDown()
{
    // Term is safe in every state; it closes whatever the test left open.
    LoadedEngine().term();
}

void GraftTest::WriteIni(const std::string &content) const { workstation_.WriteIni(content); }

// An ACL entry is written only for levels other than manager, so the default call leaves the new
// database's ACL as Create made it.
admin::Database GraftTest::CreateDatabase(const std::string &path, const std::string &title,
                                          int level) const
{
    auto db = admin::Database::Create(data_ / path, {title, "", {}}, kUser);
    if (level != LNACCESSLEVEL_MANAGER) db.SetAclEntry({kUser, level});
    return db;
}

admin::Database GraftTest::OpenDatabase(const std::string &path) const
{
    return admin::Database::Open(data_ / path, kUser);
}

admin::Database GraftTest::CreateTemplate(const std::vector<std::string> &leaveOut,
                                          const std::optional<std::string> &script)
{
    // Each element's title gets "|template" appended, and its body paragraph names the element, so
    // copies in a target can be traced back to the template.
    auto db = CreateDatabase(kTemplatePath, "Tavo Design template");
    for (const auto &element : TavoElements()) {
        if (std::find(leaveOut.begin(), leaveOut.end(), element.name) != leaveOut.end()) continue;
        AddElement(
            db, element.kind, std::string(element.name) + "|template",
            {admin::RichTextElement::Paragraph(std::string("From the template: ") + element.name)});
    }
    // Without a script argument the template gets no script note from this call.
    if (script) db.SetDatabaseScript(*script);
    return db;
}

NOTEID GraftTest::AddElement(admin::Database &db, DesignKind kind, const std::string &title,
                             std::vector<admin::RichTextElement> body)
{
    // Forms and subforms get body as $Body rich text. Agents get $LotusScript and every other kind
    // gets $ScriptLib, both holding an empty Initialize routine; body is not used for those kinds.
    auto note = db.NewDesignNote(kind);
    note.SetItem(admin::Item::Text("$TITLE", title));
    if (kind == DesignKind::Form || kind == DesignKind::Subform)
        note.SetItem(admin::Item::RichText("$Body", std::move(body)));
    else
        note.SetItem(admin::Item::Text(kind == DesignKind::Agent ? "$LotusScript" : "$ScriptLib",
                                       "Sub Initialize\nEnd Sub\n"));
    note.Save();
    return note.Id();
}

NOTEID GraftTest::AddForm(admin::Database &db, const std::string &title,
                          std::vector<admin::RichTextElement> body)
{
    return AddElement(db, DesignKind::Form, title, std::move(body));
}

void GraftTest::SetScriptValues(admin::Database &db, const std::vector<std::string> &values)
{
    // SetDatabaseScript makes sure a script note exists. The $DbScript item is then replaced by
    // the full list, so several values can be stored. With an empty list the item becomes an empty
    // text list.
    db.SetDatabaseScript(values.empty() ? std::string() : values.front());
    auto note = db.OpenNote(db.DatabaseScriptNote().value().id);
    note.SetItem(admin::Item::TextList("$DbScript", values));
    note.Save();
}

std::optional<std::vector<std::string>> GraftTest::ScriptValues(const admin::Database &db)
{
    // Returns nullopt when there is no script note, and an empty list when the note lacks
    // $DbScript, so tests can tell "no script" from "empty script".
    const auto summary = db.DatabaseScriptNote();
    if (!summary) return std::nullopt;
    const auto note = db.OpenNote(summary->id);
    const auto *item = note.FindItem("$DbScript");
    return item ? item->texts : std::vector<std::string>{};
}

std::vector<DesignNote> GraftTest::DesignNotes(const admin::Database &db)
{
    std::vector<DesignNote> notes;
    // Lists the notes matched by the form class combined with the filter class, copying only the
    // fields DesignNote holds, in the order Notes returns them.
    for (const auto &summary : db.Notes(NOTE_CLASS_FORM | NOTE_CLASS_FILTER))
        notes.push_back({summary.id, summary.title, summary.flags, summary.sequence});
    return notes;
}

std::vector<admin::RichTextElement> GraftTest::Body(const admin::Database &db, NOTEID id)
{
    const auto note = db.OpenNote(id);
    // A note without $Body yields an empty element list instead of failing.
    const auto *body = note.FindItem("$Body");
    return body ? body->richText : std::vector<admin::RichTextElement>{};
}

notes::testing::FailingWrites GraftTest::RefuseStoring(const std::string &path,
                                                       const std::string &title) const
{
    // The returned guard makes note writes whose title matches fail with a disk-full fault in the
    // database at path.
    return notes::testing::FailingWrites(
        data_ / path,
        {notes::testing::WriteKind::Note, notes::testing::WriteFault::DiskFull, title, 0});
}

int32_t GraftTest::Init(int32_t skipDatabaseScript, const char *templatePath,
                        const char *targetPath)
{
    // Passes empty strings as the first and third arguments and routes every log line into the
    // fixture's capture.
    return LoadedEngine().init("", templatePath, "", targetPath, test_support::LogCapture::Record,
                               skipDatabaseScript);
}

int32_t GraftTest::Term() { return LoadedEngine().term(); }

int32_t GraftTest::Transfer(int32_t overwrite) { return LoadedEngine().transfer(overwrite); }

int32_t GraftTest::Insert(const char *list, int32_t count)
{
    return LoadedEngine().insert(list, count);
}

const LogLines &GraftTest::Log() const { return log_.Lines(); }

void GraftTest::ClearLog() { log_.Clear(); }

LogLines GraftTest::LinesBetween(const std::string &first, const std::string &last) const
{
    // Returns the captured lines between the two given texts. DatabaseScriptTest adds the opening
    // line itself.
    return log_.Between(first, last);
}

}  // namespace graft_test
