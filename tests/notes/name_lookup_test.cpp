// Design notes looked up by name or alias: kinds told apart, case folding, renames, deletes,
// changes made through another connection, and files of the previous schema version (upgraded
// when opened, or read as they are while another connection is writing them).
#include "notes_fixture.h"

namespace {

enum class Kind {
    Form,
    Subform,
    Agent,
    Library
};

struct LookUpResult {
    LNSTATUS status;
    NOTEID id;  // 0 unless found
    bool exists;
};

template <class Element, class Get, class Exists>
LookUpResult LookUp(Get &&get, Exists &&exists)
{
    Element element;
    const LNSTATUS status = get(&element);
    return {status, status == LNNOERROR ? element.GetNoteID() : 0, exists()};
}

LookUpResult LookUp(const LNDatabase &db, Kind kind, const LNString &name)
{
    switch (kind) {
    case Kind::Form:
        return LookUp<LNForm>([&](LNForm *e) { return db.GetFormXYZ(name, e); },
                              [&] { return db.FormExists(name); });
    case Kind::Subform:
        return LookUp<LNSubform>([&](LNSubform *e) { return db.GetSubform(name, e); },
                                 [&] { return db.SubformExists(name); });
    case Kind::Agent:
        return LookUp<LNAgent>([&](LNAgent *e) { return db.GetAgent(name, e); },
                               [&] { return db.AgentExists(name); });
    case Kind::Library:
        return LookUp<LNScriptLibrary>(
            [&](LNScriptLibrary *e) { return db.GetScriptLibrary(name, e, 0); },
            [&] { return db.ScriptLibraryExists(name, 0); });
    }
    return {};
}

// The note ID that Get<Kind> finds (0: NotFoundStatus); <Kind>Exists must agree with it.
NOTEID Found(const LNDatabase &db, Kind kind, const char *name)
{
    const LookUpResult r = LookUp(db, kind, LNString(name));
    EXPECT_EQ(r.id != 0, r.exists) << name;
    if (r.id == 0) {
        EXPECT_EQ(NotFoundStatus, r.status) << name;
    }
    return r.id;
}

void Rename(LNDatabase &db, const char *from, const char *to)
{
    LNForm form;
    ASSERT_EQ(LNNOERROR, db.GetFormXYZ(from, &form)) << from;
    ASSERT_EQ(LNNOERROR, form.Open(0));
    LNText title;
    ASSERT_EQ(LNNOERROR, form.GetItem("$TITLE", &title));
    title.SetValue(LNString(to));
    form.Save(0);
}

using NameLookupTest = NotesFixture;

// ---- one database of look-up traps, read with the index and without it ----

enum Element {
    None,
    MemoSubform,
    MemoForm,
    RunLibrary,
    RunAgent,
    DbScript,
    LatinForm,
    GreekForm,
    SecondMemoForm,
    ElementCount
};

enum class Mode {
    Indexed,
    VersionOneWhileWritten
};

const char *NameOf(Mode mode)
{
    return mode == Mode::Indexed ? "Indexed" : "VersionOneWhileWritten";
}

void PrintTo(Mode mode, std::ostream *out) { *out << NameOf(mode); }

class NameLookupModes : public NotesFixture, public ::testing::WithParamInterface<Mode> {
protected:
    void SetUp() override
    {
        NotesFixture::SetUp();
        const fs::path file = data_ / "design.nsf";
        {
            auto db = MakeDatabase(file, "Design");
            // The subform and the library come first, so a look-up that ignored the kind
            // would find them instead of the form and the agent.
            ids_[MemoSubform] = AddDesign(db, NOTE_CLASS_FORM, "U", "Memo|Shared");
            ids_[MemoForm] = AddForm(db, "Memo|Note| Letter ");
            ids_[RunLibrary] = AddDesign(db, NOTE_CLASS_FILTER, "s", "Run|Lib");
            ids_[RunAgent] = AddDesign(db, NOTE_CLASS_FILTER, "", "Run|Go");
            ids_[DbScript] = AddDesign(db, NOTE_CLASS_FILTER, "t", "Database Script");
            // "Été|Ĳssel|Ÿpres": Latin-1 and Latin Extended-A letters fold.
            ids_[LatinForm] = AddForm(db, "\xC3\x89t\xC3\xA9|\xC4\xB2ssel|\xC5\xB8pres");
            // "Σοφία|Дом": Greek and Cyrillic letters do not fold; only the exact case matches.
            ids_[GreekForm] =
                AddForm(db, "\xCE\xA3\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1|\xD0\x94\xD0\xBE\xD0\xBC");
            ids_[SecondMemoForm] = AddForm(db, "MEMO|Other");
        }
        if (GetParam() == Mode::VersionOneWhileWritten) {
            seams::RemoveNameIndex(file);
            const seams::HeldLock lock(file, seams::LockKind::Writing);
            db_ = OpenLocal("design.nsf");
            admin_ = admin::Database::Open(file, kUser);
            ASSERT_EQ(1, seams::SchemaVersion(file));  // opened without waiting for the writer
        } else {
            db_ = OpenLocal("design.nsf");
            admin_ = admin::Database::Open(file, kUser);
            ASSERT_EQ(2, seams::SchemaVersion(file));
        }
    }

    NOTEID ids_[ElementCount] = {};
    LNDatabase db_;
    std::optional<admin::Database> admin_;
};

struct LookUpCase {
    Kind kind;
    const char *name;
    Element expected;
};

const std::vector<LookUpCase> &LookUpCases()
{
    static const std::vector<LookUpCase> cases = {
        {Kind::Form, "memo", MemoForm},  // the first form of that name, by note ID
        {Kind::Form, "NOTE", MemoForm},
        {Kind::Form, "letter", MemoForm},  // stored with blanks around it
        {Kind::Form, "  Memo\t", MemoForm},
        {Kind::Form, "other", SecondMemoForm},
        {Kind::Form, "Mem", None},
        {Kind::Form, "Memo|Note", None},
        {Kind::Form, "shared", None},  // the subform's alias
        {Kind::Form, "   ", None},
        {Kind::Subform, "MEMO", MemoSubform},
        {Kind::Subform, "shared", MemoSubform},
        {Kind::Subform, "note", None},
        {Kind::Agent, "run", RunAgent},
        {Kind::Agent, "GO", RunAgent},
        {Kind::Agent, "lib", None},
        {Kind::Agent, "Database Script", None},
        {Kind::Library, "RUN", RunLibrary},
        {Kind::Library, "go", None},
        {Kind::Form, "\xC3\x89T\xC3\x89", LatinForm},  // "ÉTÉ"
        {Kind::Form, "\xE9t\xE9", LatinForm},          // "été" in Windows-1252
        {Kind::Form, "\xC4\xB3SSEL", LatinForm},       // "ĳSSEL"
        {Kind::Form, "\xC3\xBFPRES", LatinForm},       // "ÿPRES"
        {Kind::Form, "\xCE\xA3\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1", GreekForm},  // "Σοφία"
        {Kind::Form, "\xCF\x83\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1", None},       // "σοφία"
        {Kind::Form, "\xD0\x94\xD0\xBE\xD0\xBC", GreekForm},                  // "Дом"
        {Kind::Form, "\xD0\xB4\xD0\xBE\xD0\xBC", None},                       // "дом"
    };
    return cases;
}

admin::NoteKind NoteKindOf(Kind kind)
{
    switch (kind) {
    case Kind::Form: return admin::NoteKind::Form;
    case Kind::Subform: return admin::NoteKind::Subform;
    case Kind::Agent: return admin::NoteKind::Agent;
    case Kind::Library: break;
    }
    return admin::NoteKind::ScriptLibrary;
}

TEST_P(NameLookupModes, KindNameAliasAndCaseSelectTheNote)
{
    for (const auto &c : LookUpCases())
        EXPECT_EQ(ids_[c.expected], Found(db_, c.kind, c.name)) << c.name;
}

// The administration API finds by the same rule as Get<Kind>, so the tools built on it name
// the notes the Notes client would.
TEST_P(NameLookupModes, AdministrationApiFindsWhatGetKindFinds)
{
    for (const auto &c : LookUpCases()) {
        const auto found = admin_->FindDesignNote(NoteKindOf(c.kind), c.name);
        EXPECT_EQ(ids_[c.expected], found ? found->id : 0) << c.name;
    }

    struct Case {
        const char *name;
        std::vector<Element> expected;  // design notes of every kind, by note ID
    };
    const Case cases[] = {
        {"memo", {MemoSubform, MemoForm, SecondMemoForm}},
        {" RUN ", {RunLibrary, RunAgent}},
        {"database SCRIPT", {DbScript}},
        {"\xC3\xA9T\xC3\xA9", {LatinForm}},  // "éTÉ"
        {"letter", {MemoForm}},
        {"Memo|Note", {}},
        {"  ", {}},
    };
    for (const auto &c : cases) {
        std::vector<NOTEID> expected, found;
        for (const Element e : c.expected)
            expected.push_back(ids_[e]);
        for (const auto &summary : admin_->DesignNotesNamed(c.name))
            found.push_back(summary.id);
        EXPECT_EQ(expected, found) << c.name;
    }
    const auto script = admin_->DatabaseScriptNote();
    ASSERT_TRUE(script.has_value());
    EXPECT_EQ(ids_[DbScript], script->id);
}

TEST_P(NameLookupModes, FindDesignNoteTakesTheFirstNoteOfTheClassesAsked)
{
    struct Case {
        const char *name;
        WORD noteClass;
        Element expected;
    };
    const Case cases[] = {
        {"memo", NOTE_CLASS_FORM, MemoSubform},  // forms and subforms alike
        {"NOTE", NOTE_CLASS_FORM, MemoForm},
        {"run", NOTE_CLASS_FILTER, RunLibrary},
        {"database script", NOTE_CLASS_FILTER, DbScript},
        {"memo", NOTE_CLASS_FILTER, None},
        {"go", NOTE_CLASS_FORM | NOTE_CLASS_FILTER, RunAgent},
        {"memo", NOTE_CLASS_DOCUMENT, None},
    };
    for (const auto &c : cases) {
        NOTEID id = 0;
        const STATUS status = NIFFindDesignNote(db_.GetDatabaseHandle(1), c.name, c.noteClass, &id);
        EXPECT_EQ(c.expected == None ? ERR_NOT_FOUND : NOERROR, status) << c.name;
        if (c.expected != None) {
            EXPECT_EQ(ids_[c.expected], id) << c.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(NameLookup, NameLookupModes,
                         ::testing::Values(Mode::Indexed, Mode::VersionOneWhileWritten),
                         [](const auto &info) { return std::string(NameOf(info.param)); });

// ---- the index follows every change ----

TEST_F(NameLookupTest, RenameThroughASaveMovesTheNames)
{
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    const NOTEID memo = AddForm(db, "Memo|Note");
    LNDatabase other = OpenLocal("a.nsf");  // a second connection, open before the rename
    LNDatabase ln = OpenLocal("a.nsf");
    Rename(ln, "memo", "Letter|L");
    for (LNDatabase *d : {&ln, &other}) {
        EXPECT_EQ(0u, Found(*d, Kind::Form, "memo"));
        EXPECT_EQ(0u, Found(*d, Kind::Form, "note"));
        EXPECT_EQ(memo, Found(*d, Kind::Form, "LETTER"));
        EXPECT_EQ(memo, Found(*d, Kind::Form, "l"));
    }
    {
        LNUnitOfWork unit(ln);  // not committed: the rename is undone, and so are its names
        Rename(ln, "letter", "Gone");
        EXPECT_EQ(memo, Found(ln, Kind::Form, "gone"));
    }
    EXPECT_EQ(0u, Found(ln, Kind::Form, "gone"));
    EXPECT_EQ(memo, Found(ln, Kind::Form, "letter"));
    // A note saved without $TITLE has no name at all.
    auto note = db.OpenNote(memo);
    note.RemoveItem("$TITLE");
    note.Save();
    EXPECT_EQ(0u, Found(ln, Kind::Form, "letter"));
}

TEST_F(NameLookupTest, DeleteTakesOnlyThatNotesNames)
{
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    const NOTEID subform = AddDesign(db, NOTE_CLASS_FORM, "U", "Memo");
    AddForm(db, "Memo|Note");
    const NOTEID second = AddForm(db, "memo|Second");
    LNDatabase ln = OpenLocal("a.nsf");
    ln.DeleteFormXYZ("NOTE");
    EXPECT_EQ(0u, Found(ln, Kind::Form, "note"));
    EXPECT_EQ(second, Found(ln, Kind::Form, "memo"));  // the next form of that name
    EXPECT_EQ(subform, Found(ln, Kind::Subform, "memo"));
    db.DeleteNote(second);  // through another connection
    EXPECT_EQ(0u, Found(ln, Kind::Form, "memo"));
    EXPECT_EQ(subform, Found(ln, Kind::Subform, "memo"));
    {
        LNUnitOfWork unit(ln);  // not committed: the subform comes back
        ln.DeleteSubform("memo");
        EXPECT_EQ(0u, Found(ln, Kind::Subform, "memo"));
    }
    EXPECT_EQ(subform, Found(ln, Kind::Subform, "MEMO"));
}

// A damaged high-water mark can hand a deleted note's ID out again; its names must not pass
// to the new note.
TEST_F(NameLookupTest, ReusedNoteIdDoesNotInheritTheDeletedNotesNames)
{
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    AddForm(db, "Kept");
    const NOTEID gone = AddForm(db, "Gone|G");
    db.DeleteNote(gone);
    seams::SetNoteIdHighWaterMark(data_ / "a.nsf", "258");
    ASSERT_EQ(gone, AddForm(db, "Fresh"));
    LNDatabase ln = OpenLocal("a.nsf");
    EXPECT_EQ(0u, Found(ln, Kind::Form, "gone"));
    EXPECT_EQ(0u, Found(ln, Kind::Form, "g"));
    EXPECT_EQ(gone, Found(ln, Kind::Form, "fresh"));
}

TEST_F(NameLookupTest, ChangesThroughAnotherConnectionAreSeenAtOnce)
{
    auto writer = MakeDatabase(data_ / "a.nsf", "A");
    AddForm(writer, "Memo");
    LNDatabase reader = OpenLocal("a.nsf");
    EXPECT_EQ(0u, Found(reader, Kind::Form, "fresh"));
    const NOTEID fresh = AddForm(writer, "Fresh|F");
    EXPECT_EQ(fresh, Found(reader, Kind::Form, "f"));
    auto note = writer.OpenNote(fresh);
    note.SetItem(admin::Item::Text("$TITLE", "Renamed"));
    note.Save();
    EXPECT_EQ(0u, Found(reader, Kind::Form, "fresh"));
    EXPECT_EQ(fresh, Found(reader, Kind::Form, "RENAMED"));
    writer.DeleteNote(fresh);
    EXPECT_EQ(0u, Found(reader, Kind::Form, "renamed"));
}

// ---- files of the previous version ----

TEST_F(NameLookupTest, VersionOneFileIsUpgradedWhenOpened)
{
    const fs::path file = data_ / "a.nsf";
    NOTEID memo = 0, subform = 0;
    {
        auto db = MakeDatabase(file, "A");
        memo = AddForm(db, "Memo|Note");
        subform = AddDesign(db, NOTE_CLASS_FORM, "U", "Memo");
    }
    seams::RemoveNameIndex(file);
    LNDatabase ln = OpenLocal("a.nsf");
    EXPECT_EQ(2, seams::SchemaVersion(file));
    EXPECT_EQ(memo, Found(ln, Kind::Form, "note"));
    EXPECT_EQ(subform, Found(ln, Kind::Subform, "memo"));
    EXPECT_EQ(memo, admin::Database::Open(file, kUser).OpenNote(memo).Id());
}

TEST_F(NameLookupTest, NewerOrUnknownVersionIsNoDatabase)
{
    for (const int version : {0, 3}) {
        const fs::path file = data_ / ("v" + std::to_string(version) + ".nsf");
        MakeDatabase(file, "A");
        seams::SetSchemaVersion(file, version);
        LNDatabase db;
        ASSERT_EQ(LNNOERROR, session_.GetDatabase(file.filename().c_str(), &db, ""));
        EXPECT_EQ(LNERR_NOT_A_DATABASE, db.Open()) << version;
        EXPECT_EQ(LNERR_NOT_A_DATABASE, ThrownBy([&] { admin::Database::Open(file, kUser); }));
    }
}

// Connections that opened a version-1 file while it was being written read it as it is; the
// first write of each upgrades it or, when another did already, keeps the index it found.
TEST_F(NameLookupTest, ConnectionsThatFoundVersionOneKeepTheIndexWhenTheyWrite)
{
    const fs::path file = data_ / "a.nsf";
    NOTEID old = 0;
    {
        auto db = MakeDatabase(file, "A");
        AddForm(db, "Memo|Note");
        old = AddForm(db, "Old");
    }
    seams::RemoveNameIndex(file);
    LNDatabase first, second;
    {
        const seams::HeldLock lock(file, seams::LockKind::Writing);
        first = OpenLocal("a.nsf");
        second = OpenLocal("a.nsf");
    }
    EXPECT_EQ(1, seams::SchemaVersion(file));
    Rename(first, "old", "New");  // upgrades the file
    EXPECT_EQ(2, seams::SchemaVersion(file));
    second.DeleteFormXYZ("note");  // after the upgrade by the first connection
    LNDatabase fresh = OpenLocal("a.nsf");
    for (LNDatabase *d : {&first, &second, &fresh}) {
        EXPECT_EQ(0u, Found(*d, Kind::Form, "old"));
        EXPECT_EQ(old, Found(*d, Kind::Form, "NEW"));
        EXPECT_EQ(0u, Found(*d, Kind::Form, "memo"));
    }
}

}  // namespace
