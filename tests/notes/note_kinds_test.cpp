// What a note is, told from its class and $Flags as Notes tells design elements apart: pages,
// framesets, outlines and the other kinds that share a class with forms or agents are none of
// them for any look-up of forms, subforms, agents or script libraries. And a note keeps the
// UNID it is given, as an importer keeps a note's identity.
#include "notes_fixture.h"

#include <gmock/gmock.h>

namespace {

using Kind = admin::NoteKind;

struct KindCase {
    const char *name;
    uint16_t noteClass;
    const char *flags;
    Kind kind;
};

TEST(NoteKindsTest, ClassAndFlagsTellTheKindsApart)
{
    const KindCase cases[] = {
        {"form", NOTE_CLASS_FORM, "", Kind::Form},
        {"form with version letters", NOTE_CLASS_FORM, "34", Kind::Form},
        {"subform", NOTE_CLASS_FORM, "U34", Kind::Subform},
        {"page", NOTE_CLASS_FORM, "W34", Kind::Other},
        {"frameset", NOTE_CLASS_FORM, "#34", Kind::Other},
        {"shared actions", NOTE_CLASS_FORM, "y", Kind::Other},
        {"image resource", NOTE_CLASS_FORM, "i34", Kind::Other},
        {"file resource", NOTE_CLASS_FORM, "g34", Kind::Other},
        {"style sheet", NOTE_CLASS_FORM, "34C=Q", Kind::Other},
        {"navigator", NOTE_CLASS_FORM, "G", Kind::Other},
        {"agent", NOTE_CLASS_FILTER, "", Kind::Agent},
        {"LotusScript agent", NOTE_CLASS_FILTER, "fL", Kind::Agent},
        {"LotusScript library", NOTE_CLASS_FILTER, "s34Q", Kind::ScriptLibrary},
        {"database script", NOTE_CLASS_FILTER, "t", Kind::DatabaseScript},
        {"outline", NOTE_CLASS_FILTER, "m34", Kind::Other},
        {"JavaScript library", NOTE_CLASS_FILTER, "34Qh", Kind::Other},
        {"Java library", NOTE_CLASS_FILTER, "34sj", Kind::Other},
        {"server JavaScript library", NOTE_CLASS_FILTER, "34sQ.", Kind::Other},
        {"document", NOTE_CLASS_DOCUMENT, "W", Kind::Document},
        {"view", 0x0008, "", Kind::Other},
    };
    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(admin::KindOf(c.noteClass, c.flags), c.kind);
    }
}

class NoteKindsStoreTest : public NotesFixture {};

// A page and a frameset are stored with the class of forms; no look-up of forms finds them,
// through the administration API or the LN classes.
TEST_F(NoteKindsStoreTest, PagesAndFramesetsAreNoForms)
{
    admin::Database db = MakeDatabase(data_ / "kinds.nsf", "Kinds");
    AddDesign(db, NOTE_CLASS_FORM, "W34", "Home");
    AddDesign(db, NOTE_CLASS_FORM, "#34", "Main");
    AddForm(db, "Order");

    EXPECT_FALSE(db.FindDesignNote(Kind::Form, "Home"));
    EXPECT_FALSE(db.FindDesignNote(Kind::Form, "Main"));
    EXPECT_TRUE(db.FindDesignNote(Kind::Form, "Order"));

    LNDatabase ln = OpenLocal("kinds.nsf");
    LNFormArray forms;
    ASSERT_EQ(LNNOERROR, ln.GetForms(&forms));
    ASSERT_EQ(forms.GetCount(), 1);
    EXPECT_FALSE(ln.FormExists("Home"));
}

TEST_F(NoteKindsStoreTest, ANewNoteKeepsTheUnidItIsGiven)
{
    admin::Database db = MakeDatabase(data_ / "unids.nsf", "Unids");
    admin::Note form = db.NewDesignNote(Kind::Form);
    form.SetItem(admin::Item::Text("$TITLE", "Order"));
    form.SetUnid("9a3e5e9c1c7b0e1fc1257a3d004f2c11");
    form.Save();
    EXPECT_EQ(db.OpenNote(form.Id()).Summary().unid, "9A3E5E9C1C7B0E1FC1257A3D004F2C11");
    const std::optional<admin::NoteSummary> found =
        db.FindNoteByUnid("9a3e5e9c1c7b0e1fc1257a3d004f2c11");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, form.Id());
    EXPECT_FALSE(db.FindNoteByUnid("00000000000000000000000000000001"));

    // A UNID names one note; a saved note keeps its own; a UNID is 32 hex digits.
    admin::Note second = db.NewNote(NOTE_CLASS_DOCUMENT);
    second.SetUnid("9A3E5E9C1C7B0E1FC1257A3D004F2C11");
    EXPECT_EQ(ThrownBy([&] { second.Save(); }), LNERR_INVALID_ARGUMENT);
    EXPECT_EQ(db.Notes(NOTE_CLASS_DOCUMENT).size(), 0u);
    EXPECT_EQ(ThrownBy([&] { form.SetUnid("00000000000000000000000000000002"); }),
              LNERR_INVALID_ARGUMENT);
    for (const char *bad :
         {"", "9A3E", "9A3E5E9C1C7B0E1FC1257A3D004F2C1G", "9A3E5E9C1C7B0E1FC1257A3D004F2C111"}) {
        SCOPED_TRACE(bad);
        admin::Note note = db.NewNote(NOTE_CLASS_DOCUMENT);
        EXPECT_EQ(ThrownBy([&] { note.SetUnid(bad); }), LNERR_INVALID_ARGUMENT);
    }
}

}  // namespace
