// The store against damage in its own records and against writes it could not read back: a
// name-index row that leads to another note, a damaged note-ID high-water mark, ACL levels
// out of range, texts with a NUL and design names with a tab or a line break.
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "notes_fixture.h"

namespace {

using DamagedStoreTest = NotesFixture;

std::string Texts(const admin::Note &note, const std::string &item)
{
    const admin::Item *found = note.FindItem(item);
    std::string joined;
    if (found)
        for (const auto &t : found->texts)
            joined += t;
    return joined;
}

// ---- the name index ----

// "Tavo Admin" leads to the form "Customer": every look-up by that name reports the damage,
// none acts on the note it leads to, and the rebuilt index names the notes by their titles.
TEST_F(DamagedStoreTest, NameIndexRowLeadingToAnotherNoteIsReportedNeverUsed)
{
    const fs::path file = data_ / "target.nsf";
    NOTEID customer = 0, agent = 0;
    {
        auto db = MakeDatabase(file, "Target");
        customer = AddForm(db, "Customer|Cust", {admin::RichTextElement::Paragraph("keep me")});
        agent = AddDesign(db, NOTE_CLASS_FILTER, "", "Nightly");
    }
    seams::AddNameIndexEntry(file, "Tavo Admin", customer);
    seams::AddNameIndexEntry(file, "cust", agent);  // a second name of the form, on the agent

    LNDatabase ln = OpenLocal("target.nsf");
    LNForm form;
    EXPECT_EQ(LNERR_NAME_INDEX_DAMAGED, ln.GetFormXYZ("Tavo Admin", &form));
    EXPECT_EQ(LNERR_NAME_INDEX_DAMAGED, ThrownBy([&] { ln.FormExists("TAVO ADMIN"); }));
    EXPECT_EQ(LNERR_NAME_INDEX_DAMAGED, ThrownBy([&] { ln.DeleteFormXYZ("Tavo Admin"); }));
    LNAgent nightly;
    EXPECT_EQ(LNERR_NAME_INDEX_DAMAGED, ln.GetAgent("Cust", &nightly));
    EXPECT_EQ(LNNOERROR, ln.GetFormXYZ("Customer", &form));  // the form's own rows are sound
    EXPECT_EQ(customer, form.GetNoteID());

    auto db = admin::Database::Open(file, kUser);
    EXPECT_EQ(LNERR_NAME_INDEX_DAMAGED,
              ThrownBy([&] { db.FindDesignNote(admin::NoteKind::Form, "tavo admin"); }));
    EXPECT_EQ(LNERR_NAME_INDEX_DAMAGED, ThrownBy([&] { db.DesignNotesNamed("Tavo Admin"); }));
    EXPECT_EQ("keep me", db.OpenNote(customer).FindItem("$Body")->richText.at(0).text);
    EXPECT_NE(std::string::npos, Text(LNERR_NAME_INDEX_DAMAGED).find("nsfadmin reindex"));

    db.RebuildNameIndex();
    EXPECT_EQ(NotFoundStatus, ln.GetFormXYZ("Tavo Admin", &form));
    EXPECT_FALSE(ln.FormExists("Tavo Admin"));
    EXPECT_EQ(LNNOERROR, ln.GetFormXYZ("cust", &form));
    EXPECT_EQ(customer, form.GetNoteID());
    EXPECT_EQ(LNNOERROR, ln.GetAgent("nightly", &nightly));
    EXPECT_EQ(NotFoundStatus, ln.GetAgent("Cust", &nightly));
    EXPECT_EQ(2u, db.Notes().size());
}

TEST_F(DamagedStoreTest, RebuildingTheNameIndexNeedsDesigner)
{
    const fs::path file = data_ / "a.nsf";
    auto db = MakeDatabase(file, "A", LNACCESSLEVEL_EDITOR);
    EXPECT_EQ(LNERR_NOT_AUTHORIZED, ThrownBy([&] { db.RebuildNameIndex(); }));
}

// ---- note IDs ----

constexpr NOTEID kLastNoteId = 0xFFFFFFFE;

struct HighWaterCase {
    const char *name;
    std::string stored;
    std::optional<NOTEID> firstNewId;  // nullopt: the first new note fails with `status`
    LNSTATUS status;
};

void PrintTo(const HighWaterCase &c, std::ostream *out) { *out << c.name; }

// The database holds notes 0x102, 0x106 and 0x10A (the mark said 0x10E) before the mark is
// replaced.
const std::vector<HighWaterCase> &HighWaterCases()
{
    static const std::vector<HighWaterCase> cases = {
        {"Sound", "270", 0x10E, 0},
        {"Missing", "", 0x10E, 0},
        {"Zero", "0", 0x10E, 0},
        {"BelowAnExistingNote", "258", 0x10E, 0},
        {"NotOnTheIdGrid", "1001", 0x3EA, 0},
        {"LastId", "4294967294", kLastNoteId, 0},
        {"PastTheLastId", "4294967295", std::nullopt, LNERR_NO_NOTE_ID_LEFT},
        {"TwoToThe32", "4294967296", std::nullopt, LNERR_NO_NOTE_ID_LEFT},
        {"WrapsToAnExistingNote", "4294967558", std::nullopt, LNERR_NO_NOTE_ID_LEFT},
        {"Huge", "99999999999999999999999", std::nullopt, LNERR_NO_NOTE_ID_LEFT},
        {"Negative", "-4", std::nullopt, LNERR_NOT_A_DATABASE},
        {"Letters", "abc", std::nullopt, LNERR_NOT_A_DATABASE},
        {"TrailingGarbage", "300x", std::nullopt, LNERR_NOT_A_DATABASE},
        {"LeadingBlank", " 300", std::nullopt, LNERR_NOT_A_DATABASE},
        {"Exponent", "1e9", std::nullopt, LNERR_NOT_A_DATABASE},
        {"Hex", "0x200", std::nullopt, LNERR_NOT_A_DATABASE},
    };
    return cases;
}

class HighWaterMarkTest : public NotesFixture,
                          public ::testing::WithParamInterface<HighWaterCase> {};

// A new note never takes an ID in use, whatever the mark says: a damaged mark or the end of
// the ID range gives a status, and the notes stored before stay as they were.
TEST_P(HighWaterMarkTest, NewNoteNeverTakesAnIdInUse)
{
    const HighWaterCase &c = GetParam();
    const fs::path file = data_ / "a.nsf";
    std::vector<NOTEID> existing;
    {
        auto db = MakeDatabase(file, "A");
        for (const char *title : {"One", "Two", "Three"})
            existing.push_back(AddForm(db, title));
    }
    ASSERT_EQ((std::vector<NOTEID>{0x102, 0x106, 0x10A}), existing);
    seams::SetNoteIdHighWaterMark(file, c.stored);

    auto db = admin::Database::Open(file, kUser);
    auto note = db.NewNote(NOTE_CLASS_DOCUMENT);
    note.SetItem(admin::Item::Text("Subject", "new"));
    const LNSTATUS status = ThrownBy([&] { note.Save(); });
    if (c.firstNewId) {
        ASSERT_EQ(LNNOERROR, status) << Text(status);
        EXPECT_EQ(*c.firstNewId, note.Id());
    } else {
        EXPECT_EQ(c.status, status) << Text(status);
        EXPECT_EQ(0u, note.Id());
    }
    const auto notes = db.Notes();
    ASSERT_EQ(existing.size() + (c.firstNewId ? 1 : 0), notes.size());
    for (std::size_t i = 0; i < existing.size(); ++i) {
        EXPECT_EQ(existing[i], notes[i].id);
        EXPECT_EQ(NOTE_CLASS_FORM, notes[i].noteClass);
        EXPECT_EQ(1u, notes[i].sequence);
    }
    // Notes already stored are saved as ever: they need no new ID.
    auto first = db.OpenNote(existing.front());
    first.SetItem(admin::Item::Text("Changed", "yes"));
    EXPECT_EQ(LNNOERROR, ThrownBy([&] { first.Save(); }));
}

INSTANTIATE_TEST_SUITE_P(Marks, HighWaterMarkTest, ::testing::ValuesIn(HighWaterCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// An import near the end of the ID range: each note that got an ID keeps it and its own
// items; the rest are refused, none overwrites another.
TEST_F(DamagedStoreTest, NotesPastTheLastIdAreRefusedNotWrapped)
{
    const fs::path file = data_ / "a.nsf";
    {
        auto db = MakeDatabase(file, "A");
        AddForm(db, "Customer");
    }
    seams::SetNoteIdHighWaterMark(file, std::to_string(kLastNoteId - 12));
    auto db = admin::Database::Open(file, kUser);
    std::vector<NOTEID> added;
    int refused = 0;
    for (int i = 0; i < 12; ++i) {
        auto note = db.NewDesignNote(admin::NoteKind::Form);
        note.SetItem(admin::Item::Text("$TITLE", "Form " + std::to_string(i)));
        const LNSTATUS status = ThrownBy([&] { note.Save(); });
        if (status == LNNOERROR)
            added.push_back(note.Id());
        else if (status == LNERR_NO_NOTE_ID_LEFT)
            ++refused;
        else
            ADD_FAILURE() << Text(status);
    }
    EXPECT_EQ(
        (std::vector<NOTEID>{kLastNoteId - 12, kLastNoteId - 8, kLastNoteId - 4, kLastNoteId}),
        added);
    EXPECT_EQ(8, refused);
    const auto notes = db.Notes();
    ASSERT_EQ(5u, notes.size());
    EXPECT_EQ("Customer", notes[0].title);
    for (std::size_t i = 0; i < added.size(); ++i)
        EXPECT_EQ("Form " + std::to_string(i), Texts(db.OpenNote(added[i]), "$TITLE"));
}

// ---- the ACL ----

TEST_F(DamagedStoreTest, AclLevelOutOfRangeIsDamageNotMoreThanManager)
{
    struct Case {
        const char *entry;
        int level;
    };
    const Case cases[] = {
        {kUser, LNACCESSLEVEL_MANAGER + 1},
        {kUser, 1000},
        {kUser, -1},
        {"-Default-", 7},  // someone else's entry: the ACL as a whole is damaged
    };
    int n = 0;
    for (const Case &c : cases) {
        const std::string path = "acl" + std::to_string(n++) + ".nsf";
        MakeDatabase(data_ / path, "Acl");
        seams::SetStoredAclLevel(data_ / path, c.entry, c.level);
        LNDatabase ln;
        ASSERT_EQ(LNNOERROR, session_.GetDatabase(path, &ln, "")) << path;
        EXPECT_EQ(LNERR_NOT_A_DATABASE, ln.Open()) << c.entry << " " << c.level;
        EXPECT_EQ(LNERR_NOT_A_DATABASE,
                  ThrownBy([&] { admin::Database::Open(data_ / path, kUser); }))
            << c.entry << " " << c.level;
    }
}

// ---- texts the store could not read back ----

struct NulCase {
    const char *name;
    std::function<void(admin::Database &)> write;
};

const std::string kNul("a\0b", 3);

TEST_F(DamagedStoreTest, TextsWithANulAreRefusedAndNothingIsStored)
{
    const fs::path file = data_ / "a.nsf";
    NOTEID memo = 0;
    {
        auto db = MakeDatabase(file, "Clean");
        memo = AddForm(db, "Memo", {admin::RichTextElement::Paragraph("before")});
        db.SetDatabaseScript("Sub Initialize\nEnd Sub\n");
    }
    const auto changeMemo = [&](admin::Item item) {
        return [memo, item](admin::Database &db) {
            auto note = db.OpenNote(memo);
            note.SetItem(item);
            note.Save();
        };
    };
    const NulCase cases[] = {
        {"text value", changeMemo(admin::Item::Text("Subject", kNul))},
        {"text list value", changeMemo(admin::Item::TextList("Tags", {"ok", kNul}))},
        {"item name", changeMemo(admin::Item::Text(kNul, "value"))},
        {"paragraph", changeMemo(admin::Item::RichText(
                          "$Body", {admin::RichTextElement::Paragraph("x" + kNul)}))},
        {"field name", changeMemo(admin::Item::RichText(
                           "$Body", {admin::RichTextElement::Field(kNul, LNFIELDTYPE_TEXT)}))},
        {"title", changeMemo(admin::Item::Text("$TITLE", kNul))},
        {"new note",
         [](admin::Database &db) {
             auto note = db.NewNote(NOTE_CLASS_DOCUMENT);
             note.SetItem(admin::Item::Text("Body", kNul));
             note.Save();
         }},
        {"database script",
         [](admin::Database &db) { db.SetDatabaseScript("Sub Initialize\n" + kNul); }},
        {"database title", [](admin::Database &db) { db.SetTitle(kNul); }},
        {"ACL name", [](admin::Database &db) { db.SetAclEntry({kNul, LNACCESSLEVEL_READER}); }},
    };
    for (const NulCase &c : cases) {
        auto db = admin::Database::Open(file, kUser);
        EXPECT_EQ(LNERR_TEXT_WITH_NUL, ThrownBy([&] { c.write(db); })) << c.name;
    }
    auto db = admin::Database::Open(file, kUser);
    EXPECT_EQ(2u, db.Notes().size());
    const auto note = db.OpenNote(memo);
    EXPECT_EQ(1u, note.Summary().sequence);
    EXPECT_EQ("before", note.FindItem("$Body")->richText.at(0).text);
    EXPECT_EQ("Sub Initialize\nEnd Sub\n", db.DatabaseScript().value());
    EXPECT_EQ("Clean", db.Title());
    EXPECT_EQ(1u, db.Acl().size());
}

// ---- design names ----

TEST_F(DamagedStoreTest, DesignNamesWithATabOrALineBreakAreRefused)
{
    const fs::path file = data_ / "a.nsf";
    auto db = MakeDatabase(file, "A");
    const NOTEID memo = AddForm(db, "Memo|Letter");
    const char *const bad[] = {"Tab\tName",    "Line\nBreak", "Carriage\rReturn",
                               "Memo|Ali\tas", "Trailing\n",  "\tLeading"};
    for (const char *title : bad) {
        for (const admin::NoteKind kind :
             {admin::NoteKind::Form, admin::NoteKind::Subform, admin::NoteKind::Agent,
              admin::NoteKind::ScriptLibrary}) {
            auto note = db.NewDesignNote(kind);
            note.SetItem(admin::Item::Text("$TITLE", title));
            EXPECT_EQ(LNERR_INVALID_DESIGN_NAME, ThrownBy([&] { note.Save(); })) << title;
        }
        auto renamed = db.OpenNote(memo);
        renamed.SetItem(admin::Item::Text("$TITLE", title));
        EXPECT_EQ(LNERR_INVALID_DESIGN_NAME, ThrownBy([&] { renamed.Save(); })) << title;
        auto list = db.OpenNote(memo);
        list.SetItem(admin::Item::TextList("$TITLE", {"Memo", title}));
        EXPECT_EQ(LNERR_INVALID_DESIGN_NAME, ThrownBy([&] { list.Save(); })) << title;
    }
    ASSERT_EQ(1u, db.Notes().size());
    EXPECT_EQ("Memo|Letter", db.Notes()[0].title);

    // Through the LN classes the same rule holds.
    EXPECT_EQ(LNERR_INVALID_DESIGN_NAME, RetitleFormThroughLN("a.nsf", "Memo", "Memo\tTwo"));

    // Documents are no design elements: their titles may hold any text.
    auto document = db.NewNote(NOTE_CLASS_DOCUMENT);
    document.SetItem(admin::Item::Text("$TITLE", "Line\nBreak\tand tab"));
    EXPECT_EQ(LNNOERROR, ThrownBy([&] { document.Save(); }));
}

}  // namespace
