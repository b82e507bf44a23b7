// LNDatabase: opening, design elements found, copied and deleted, notes, ACL, units of work.
#include "notes_fixture.h"

namespace {

class DatabaseTest : public NotesFixture {
protected:
    void SetUp() override
    {
        NotesFixture::SetUp();
        // The fixture builds two databases before each test. The template holds a form with three
        // names and a Host field, a form-class design with flag "U" that the tests treat as a
        // subform, an agent, and a filter-class design with flag "s" that they treat as a script
        // library. The target holds "Memo" and a form whose first name is also "Tavo Admin", so a
        // copy from the template meets a name already in use.
        auto tmpl = MakeDatabase(data_ / "tavo.ntf", "Tavo Template");
        // The first name of the title becomes the form's name, and the rest, still joined by '|',
        // becomes its alias, as GetForms shows below.
        adminForm_ = AddForm(tmpl, "Tavo Admin|TAdmin|TA",
                             {admin::RichTextElement::Field("Host", LNFIELDTYPE_TEXT)});
        AddDesign(tmpl, NOTE_CLASS_FORM, "U", "Tavo Client");
        agent_ = AddDesign(tmpl, NOTE_CLASS_FILTER, "", "Tavo Setup");
        AddDesign(tmpl, NOTE_CLASS_FILTER, "s", "TavoGlobSprem");
        auto target = MakeDatabase(data_ / "target.nsf", "Target");
        AddForm(target, "Memo");
        AddForm(target, "Tavo Admin|Old");
        template_ = OpenLocal("tavo.ntf");
        target_ = OpenLocal("target.nsf");
    }

    // The IDs are kept as created, so lookups can be checked against the very notes they should
    // reach.
    NOTEID adminForm_ = 0, agent_ = 0;
    LNDatabase template_, target_;
};

TEST_F(DatabaseTest, OpenShowsTitleReplicaAndAccess)
{
    EXPECT_TRUE(target_.IsOpen());
    EXPECT_STREQ("Target", target_.GetTitle().GetBuf());
    EXPECT_EQ(16, target_.GetReplicaID().GetLength());
    EXPECT_EQ(LNACCESSLEVEL_MANAGER, target_.GetAccessLevel());
    EXPECT_NE(nullptr, target_.GetDatabaseHandle(1));
    EXPECT_EQ(LNNOERROR, target_.Open());  // already open: harmless
    target_.Close();
    EXPECT_FALSE(target_.IsOpen());
    // Close leaves the handle bound, so a call on it reports "not open", while a
    // default-constructed LNDatabase reports "not bound".
    EXPECT_EQ(LNERR_DATABASE_NOT_OPEN, ThrownBy([&] { target_.FormExists("Memo"); }));
    EXPECT_EQ(LNERR_DATABASE_NOT_BOUND, ThrownBy([] { LNDatabase().GetTitle(); }));
    EXPECT_EQ(LNERR_DATABASE_NOT_BOUND, LNDatabase().Open());
}

TEST_F(DatabaseTest, GetFormsListsFormsOnlyInNoteIdOrder)
{
    LNFormArray forms;
    ASSERT_EQ(LNNOERROR, template_.GetForms(&forms));
    ASSERT_EQ(1, forms.GetCount());  // the subform is not a form
    LNForm form = forms[0];
    EXPECT_STREQ("Tavo Admin", form.GetName().GetBuf());
    EXPECT_STREQ("TAdmin|TA", form.GetAlias().GetBuf());
    EXPECT_EQ(adminForm_, form.GetNoteID());
    EXPECT_EQ(0x102u, adminForm_);
    // Indexing past the count throws; it does not hand back an empty form.
    EXPECT_EQ(LNERR_INDEX_OUT_OF_RANGE, ThrownBy([&] { forms[1]; }));
}

TEST_F(DatabaseTest, LookupsByNameOrAliasIgnoreCase)
{
    // The full name and each alias match in any letter case.
    for (const char *name : {"Tavo Admin", "tavo admin", "TADMIN", "ta"}) {
        LNForm form;
        EXPECT_EQ(LNNOERROR, template_.GetFormXYZ(name, &form)) << name;
        EXPECT_EQ(adminForm_, form.GetNoteID());
        EXPECT_TRUE(template_.FormExists(name));
    }
    LNForm form;
    EXPECT_EQ(NotFoundStatus, template_.GetFormXYZ("Tavo Client", &form));  // a subform
    EXPECT_EQ(LNERR_EMPTY_NAME, template_.GetFormXYZ("", &form));
    EXPECT_TRUE(template_.SubformExists("tavo client"));
    EXPECT_FALSE(template_.SubformExists("Tavo Admin"));
    EXPECT_TRUE(template_.AgentExists("Tavo Setup"));
    EXPECT_FALSE(template_.AgentExists("TavoGlobSprem"));  // a script library
    EXPECT_TRUE(template_.ScriptLibraryExists("TavoGlobSprem", 0));
    LNScriptLibrary lib;
    // The library is found with the third argument 0, but GetScriptLibrary refuses it with 1 as an
    // invalid argument.
    EXPECT_EQ(LNERR_INVALID_ARGUMENT, template_.GetScriptLibrary("TavoGlobSprem", &lib, 1));
}

TEST_F(DatabaseTest, NamesOutsideWindows1252SurviveLookupAndTranslation)
{
    {
        auto db = admin::Database::Open(data_ / "target.nsf", kUser);
        AddForm(db, "Na\xC4\x8Drt|\xE6\x97\xA5\xE6\x9C\xAC");  // "Načrt|日本"
    }
    LNForm form;
    ASSERT_EQ(LNNOERROR, target_.GetFormXYZ("NA\xC4\x8CRT", &form));  // upper-case C caron
    // The array has room for 16 UTF-16 units, the same count passed to LNStringTranslate, enough
    // for these names and their terminator.
    char16_t name[16];
    ASSERT_EQ(LNNOERROR, LNStringTranslate(form.GetName(), 0, 16, name));
    EXPECT_EQ(std::u16string(u"Na\u010Drt"), std::u16string(name));
    ASSERT_EQ(LNNOERROR, LNStringTranslate(form.GetAlias(), 0, 16, name));
    EXPECT_EQ(std::u16string(u"\u65E5\u672C"), std::u16string(name));
}

TEST_F(DatabaseTest, CreateCopiesEveryItemAndStoresAtOnce)
{
    LNForm source;
    ASSERT_EQ(LNNOERROR, template_.GetFormXYZ("Tavo Admin", &source));
    ASSERT_EQ(LNNOERROR, source.Open(0));
    // Deleting by the shared name removes the target's "Tavo Admin|Old" form, alias included, so
    // the copy below clashes with nothing.
    target_.DeleteFormXYZ("Tavo Admin");
    EXPECT_FALSE(target_.FormExists("Old"));
    LNForm copy;
    // CreateForm stores the copy at once: after close and reopen it is found by its alias with the
    // same note ID and its Host field.
    target_.CreateForm(source, &copy);
    target_.Close();
    LNDatabase again = OpenLocal("target.nsf");
    LNForm stored;
    ASSERT_EQ(LNNOERROR, again.GetFormXYZ("TAdmin", &stored));
    EXPECT_EQ(copy.GetNoteID(), stored.GetNoteID());
    ASSERT_EQ(LNNOERROR, stored.Open(0));
    LNFormFieldArray fields;
    ASSERT_EQ(LNNOERROR, stored.GetFormFields(LNRTTYPE_FORM_FIELD, &fields));
    ASSERT_EQ(1, fields.GetCount());
    EXPECT_STREQ("Host", fields[0].GetName().GetBuf());
    // The template is unchanged.
    LNFormArray forms;
    template_.GetForms(&forms);
    EXPECT_EQ(1, forms.GetCount());
}

TEST_F(DatabaseTest, AgentCopyIsStoredWhenSaved)
{
    LNAgent source, copy;
    ASSERT_EQ(LNNOERROR, template_.GetAgent("Tavo Setup", &source));
    source.Open(0);
    target_.CreateAgent(source, &copy);
    // CreateAgent, unlike CreateForm, stores nothing: the agent appears only after Save.
    EXPECT_FALSE(target_.AgentExists("Tavo Setup"));
    copy.Save(0);
    EXPECT_TRUE(target_.AgentExists("Tavo Setup"));
    EXPECT_STREQ("Tavo Setup", copy.GetName().GetBuf());
}

TEST_F(DatabaseTest, DeletingWhatIsAbsentThrowsNotFound)
{
    EXPECT_EQ(NotFoundStatus, ThrownBy([&] { target_.DeleteSubform("Tavo Client"); }));
    EXPECT_EQ(NotFoundStatus, ThrownBy([&] { target_.DeleteAgent("Tavo Setup"); }));
    EXPECT_EQ(LNERR_EMPTY_NAME, ThrownBy([&] { target_.DeleteFormXYZ(""); }));
    // Lower-case "old" finds the target's form by its alias, and removing it frees "Tavo Admin"
    // too.
    EXPECT_EQ(LNNOERROR, ThrownBy([&] { target_.DeleteFormXYZ("old"); }));
    EXPECT_FALSE(target_.FormExists("Tavo Admin"));
}

TEST_F(DatabaseTest, GetNoteThrowsForIdsThatNameNothing)
{
    LNNote note;
    // ID 0 names no note at all, while 0x4000, which was never written, is reported as deleted.
    EXPECT_EQ(LNERR_INVALID_NOTEID, ThrownBy([&] { template_.GetNote(0, &note); }));
    EXPECT_EQ(LNERR_NOTE_DELETED, ThrownBy([&] { template_.GetNote(0x4000, &note); }));
    LNForm form;
    EXPECT_EQ(LNERR_WRONG_NOTE_CLASS, ThrownBy([&] { template_.GetNote(agent_, &form); }));
    EXPECT_EQ(LNNOERROR, ThrownBy([&] { template_.GetNote(adminForm_, &form); }));
    EXPECT_STREQ("Tavo Admin", form.GetName().GetBuf());
    // GetNote binds the note without opening it: its name is readable, but Save and GetItem need
    // Open first.
    EXPECT_EQ(LNERR_NOTE_NOT_OPEN, ThrownBy([&] { form.Save(0); }));
    LNItem item;
    EXPECT_EQ(LNERR_NOTE_NOT_OPEN, ThrownBy([&] { form.GetItem("$Body", &item); }));
    EXPECT_EQ(LNERR_NOTE_NOT_BOUND, ThrownBy([] { LNNote().GetNoteID(); }));
}

TEST_F(DatabaseTest, NoteIdsAreNeverReused)
{
    auto db = admin::Database::Open(data_ / "target.nsf", kUser);
    // The target holds 0x102 and 0x106, so this deletes 0x106 and the new form gets 0x10A, last +
    // 4, not the freed ID.
    const NOTEID last = db.Notes().back().id;
    db.DeleteNote(last);
    const NOTEID next = AddForm(db, "New");
    EXPECT_EQ(last + 4, next);
    EXPECT_EQ(0x10Au, next);
}

TEST_F(DatabaseTest, UnitOfWorkRollsBackAFailedReplace)
{
    LNForm source;
    template_.GetFormXYZ("Tavo Admin", &source);
    {
        // The unit goes out of scope without Commit, so the delete inside it is undone.
        LNUnitOfWork unit(target_);
        target_.DeleteFormXYZ("Tavo Admin");
        EXPECT_FALSE(target_.FormExists("Tavo Admin"));
        // The copy fails: a note handle bound to nothing.
        EXPECT_EQ(LNERR_NOTE_NOT_BOUND, ThrownBy([&] { target_.CreateForm(LNForm()); }));
    }
    EXPECT_TRUE(target_.FormExists("Old"));
    {
        LNUnitOfWork unit(target_);
        target_.DeleteFormXYZ("Tavo Admin");
        target_.CreateForm(source);
        // Commit keeps the delete and the copy together: afterwards "Old" is gone and the template
        // form's alias answers.
        unit.Commit();
    }
    EXPECT_FALSE(target_.FormExists("Old"));
    EXPECT_TRUE(target_.FormExists("TAdmin"));
    target_.Close();
    // A unit of work cannot start on a closed database.
    EXPECT_EQ(LNERR_DATABASE_NOT_OPEN, ThrownBy([&] { LNUnitOfWork unit(target_); }));
}

TEST_F(DatabaseTest, AccessLevelsAreEnforced)
{
    // These are the expected statuses per level. The zeros for No Access and Depositor are never
    // checked, because the loop skips a level that cannot open.
    struct Case {
        int level;
        LNSTATUS open, designChange, documentWrite;
    };
    const Case cases[] = {
        {LNACCESSLEVEL_NO_ACCESS, LNERR_NOT_AUTHORIZED, 0, 0},
        {LNACCESSLEVEL_DEPOSITOR, LNERR_NOT_AUTHORIZED, 0, 0},
        {LNACCESSLEVEL_READER, LNNOERROR, LNERR_NOT_AUTHORIZED, LNERR_NOT_AUTHORIZED},
        {LNACCESSLEVEL_EDITOR, LNNOERROR, LNERR_NOT_AUTHORIZED, LNNOERROR},
        {LNACCESSLEVEL_DESIGNER, LNNOERROR, LNNOERROR, LNNOERROR},
    };
    LNForm source;
    template_.GetFormXYZ("Tavo Admin", &source);
    int n = 0;
    for (const auto &c : cases) {
        // Each level gets its own file, so no ACL change carries over between cases.
        const std::string name = "db" + std::to_string(n++) + ".nsf";
        {
            auto db = MakeDatabase(data_ / name, "X");
            AddForm(db, "Memo");
            db.SetAclEntry({kUser, c.level});
        }
        LNDatabase db;
        ASSERT_EQ(LNNOERROR, session_.GetDatabase(name.c_str(), &db, ""));
        ASSERT_EQ(c.open, db.Open()) << c.level;
        if (c.open != LNNOERROR) continue;
        EXPECT_EQ(c.level, db.GetAccessLevel());
        // The copy and the delete are both design changes and need Designer; only at that level
        // does the delete of "Memo" go through.
        EXPECT_EQ(c.designChange, ThrownBy([&] { db.CreateForm(source); })) << c.level;
        EXPECT_EQ(c.designChange, ThrownBy([&] { db.DeleteFormXYZ("Memo"); })) << c.level;
        LNNote doc;
        // The document write goes through the admin API as the same user, so the ACL is checked on
        // that path too.
        EXPECT_EQ(c.documentWrite, ThrownBy([&] {
                      auto a = admin::Database::Open(data_ / name, kUser);
                      auto note = a.NewNote(NOTE_CLASS_DOCUMENT);
                      note.SetItem(admin::Item::Text("Subject", "x"));
                      note.Save();
                  }))
            << c.level;
    }
    EXPECT_EQ("You are not authorized to perform that operation", Text(LNERR_NOT_AUTHORIZED));
}

TEST_F(DatabaseTest, DefaultEntryAppliesToUsersWithoutTheirOwn)
{
    {
        auto db = MakeDatabase(data_ / "d.nsf", "D");
        db.SetAclEntry({"-Default-", LNACCESSLEVEL_READER});
        db.RemoveAclEntry("Ana Admin/Acme");  // abbreviated spelling finds the entry
    }
    LNDatabase db = OpenLocal("d.nsf");
    // With the user's own entry removed, the -Default- entry applies and gives Reader.
    EXPECT_EQ(LNACCESSLEVEL_READER, db.GetAccessLevel());
}
}  // namespace
