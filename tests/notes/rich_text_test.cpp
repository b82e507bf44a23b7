// Rich-text bodies: fields, subform references, the cursor and insertion at the end.
#include "notes_fixture.h"

namespace {

using Element = admin::RichTextElement;

// Every test starts from app.nsf, which holds the form Memo with a six-element body, a subform
// Tavo Client that Memo's body never references, and a form Bare that has no $Body item.
class RichTextTest : public NotesFixture {
protected:
    void SetUp() override
    {
        NotesFixture::SetUp();
        auto db = MakeDatabase(data_ / "app.nsf", "App");
        // Memo's body positions run from 0 to 5: the fields sit at 1, 2 and 3, Footer at 4 and
        // "end" at 5. The cursor and storage checks below rely on these numbers.
        memo_ =
            AddForm(db, "Memo",
                    {Element::Paragraph("Subject:"), Element::Field("Subject", LNFIELDTYPE_TEXT),
                     Element::Field("Body", LNFIELDTYPE_RICH_TEXT), Element::Field("Odd", 99),
                     Element::Subform("Footer"), Element::Paragraph("end")});
        AddDesign(db, NOTE_CLASS_FORM, "U", "Tavo Client");
        // Built with NewNote rather than AddDesign, because AddDesign always sets $Body; this note
        // carries $TITLE only.
        auto note = db.NewNote(NOTE_CLASS_FORM);
        note.SetItem(admin::Item::Text("$TITLE", "Bare"));
        note.Save();
        noBody_ = note.Id();
        db_ = OpenLocal("app.nsf");
    }

    // The GetNote status goes unchecked, so a bad ID shows up only as the failed Open expectation.
    LNForm OpenForm(NOTEID id)
    {
        LNForm form;
        db_.GetNote(id, &form);
        EXPECT_EQ(LNNOERROR, form.Open(0));
        return form;
    }

    NOTEID memo_ = 0, noBody_ = 0;
    LNDatabase db_;
};

TEST_F(RichTextTest, FormFieldsKeepBodyOrderAndTypes)
{
    LNForm form = OpenForm(memo_);
    LNFormFieldArray fields;
    // Asking for LNRTTYPE_FORM_FIELD returns every field in body order, including the one with the
    // unknown type 99.
    ASSERT_EQ(LNNOERROR, form.GetFormFields(LNRTTYPE_FORM_FIELD, &fields));
    ASSERT_EQ(3, fields.GetCount());
    const std::pair<const char *, LNINT> expected[] = {
        {"Subject", LNFIELDTYPE_TEXT}, {"Body", LNFIELDTYPE_RICH_TEXT}, {"Odd", 99}};
    for (LNINT i = 0; i < 3; ++i) {
        EXPECT_STREQ(expected[i].first, fields[i].GetName().GetBuf());
        EXPECT_EQ(expected[i].second, fields[i].GetType());
    }
    // The array is refilled rather than appended to: the count drops from 3 to 1, leaving only
    // Body.
    ASSERT_EQ(LNNOERROR, form.GetFormFields(LNFIELDTYPE_RICH_TEXT, &fields));
    EXPECT_EQ(1, fields.GetCount());
    EXPECT_EQ(LNERR_INVALID_ARGUMENT, form.GetFormFields(12, &fields));
}

TEST_F(RichTextTest, FindsSubformReferencesByNameIgnoringCase)
{
    LNForm form = OpenForm(memo_);
    LNRichText body;
    ASSERT_EQ(LNNOERROR, form.GetItem("$Body", &body));
    LNRTSubform ref;
    // The lowercase name matches, and the reference still reports its stored spelling "Footer".
    EXPECT_EQ(LNNOERROR, body.GetRTSubform("footer", &ref));
    EXPECT_STREQ("Footer", ref.GetName().GetBuf());
    // The subform exists in the database, but only references inside this body are searched.
    EXPECT_EQ(NotFoundStatus, body.GetRTSubform("Tavo Client", &ref));
}

TEST_F(RichTextTest, SubformInsertedAfterTheLastElementIsStoredAtTheEnd)
{
    LNSubform client;
    ASSERT_EQ(LNNOERROR, db_.GetSubform("Tavo Client", &client));
    client.Open(0);
    LNForm form = OpenForm(memo_);
    LNRichText body;
    form.GetItem("$Body", &body);
    LNRTCursor cursor;
    ASSERT_EQ(LNNOERROR, body.GetCursor(&cursor));
    LNRTObject field;
    ASSERT_EQ(LNNOERROR, cursor.GotoFirst(LNRTTYPE_FORM_FIELD, &field));
    // Walking the body: the first field is Subject at 1, the last rich-text field is Body at 2,
    // and a failed GotoLast leaves the position where it was.
    EXPECT_EQ(1, cursor.GetPosition());
    EXPECT_STREQ("Subject", field.GetName().GetBuf());
    ASSERT_EQ(LNNOERROR, cursor.GotoLast(LNFIELDTYPE_RICH_TEXT));
    EXPECT_EQ(2, cursor.GetPosition());
    EXPECT_EQ(NotFoundStatus, cursor.GotoLast(LNFIELDTYPE_READERS));
    EXPECT_EQ(2, cursor.GetPosition());
    ASSERT_EQ(LNNOERROR, cursor.GotoLast(LNRTTYPE_ELEMENT));
    EXPECT_EQ(5, cursor.GetPosition());
    cursor++;
    // From 5, the first step reaches 6, one past the last element, and the second step stays
    // there, so the insertion appends.
    cursor++;  // never past the end
    EXPECT_EQ(6, cursor.GetPosition());
    body.InsertSubform(client, &cursor);
    form.Save(0);

    auto stored = admin::Database::Open(data_ / "app.nsf", kUser).OpenNote(memo_);
    const auto &elements = stored.FindItem("$Body")->richText;
    // Six elements plus the inserted subform make seven, and "end" keeps index 5.
    ASSERT_EQ(7u, elements.size());
    EXPECT_EQ(Element::Subform("Tavo Client"), elements.back());
    EXPECT_EQ(Element::Paragraph("end"), elements[5]);
}

TEST_F(RichTextTest, MissingBodyIsNotFoundAndTheItemObjectForgetsItsOldNote)
{
    LNForm memo = OpenForm(memo_);
    LNRichText body;
    ASSERT_EQ(LNNOERROR, memo.GetItem("$Body", &body));
    LNForm bare = OpenForm(noBody_);
    EXPECT_FALSE(bare.HasItem("$body"));
    EXPECT_TRUE(memo.HasItem("$body"));
    // The failed GetItem unbinds body from Memo, so the next call on it throws instead of reading
    // Memo's body.
    EXPECT_EQ(NotFoundStatus, bare.GetItem("$Body", &body));
    LNRTSubform ref;
    EXPECT_EQ(LNERR_NOTE_NOT_BOUND, ThrownBy([&] { body.GetRTSubform("Footer", &ref); }));
    LNText title;
    EXPECT_EQ(LNERR_ITEM_WRONG_TYPE, memo.GetItem("$Body", &title));
    LNFormFieldArray fields;
    // A note without $Body yields an empty field list, not an error.
    EXPECT_EQ(LNNOERROR, bare.GetFormFields(LNRTTYPE_FORM_FIELD, &fields));
    EXPECT_EQ(0, fields.GetCount());
}

TEST_F(RichTextTest, CursorOnAnEmptyBodyInsertsAtTheStart)
{
    auto db = admin::Database::Open(data_ / "app.nsf", kUser);
    const NOTEID empty = AddForm(db, "Empty");
    LNSubform client;
    db_.GetSubform("Tavo Client", &client);
    LNForm form = OpenForm(empty);
    LNRichText body;
    ASSERT_EQ(LNNOERROR, form.GetItem("$Body", &body));
    LNRTCursor cursor;
    body.GetCursor(&cursor);
    // On an empty body GotoLast finds nothing, and one step forward leaves the cursor at the
    // start.
    EXPECT_EQ(NotFoundStatus, cursor.GotoLast(LNRTTYPE_ELEMENT));
    cursor++;
    body.InsertSubform(client, &cursor);
    EXPECT_EQ(1, body.GetCount());
    EXPECT_EQ(LNRTTYPE_SUBFORM, body.GetElement(0).GetType());
}

TEST_F(RichTextTest, TextItemsReadAndWriteThroughTheNote)
{
    LNForm form = OpenForm(memo_);
    LNText title;
    ASSERT_EQ(LNNOERROR, form.GetItem("$TITLE", &title));
    EXPECT_STREQ("Memo", title.GetText(";").GetBuf());
    LNText values;
    values.SetValue("Memo", 0);
    values.SetValue("Note", 1);
    EXPECT_EQ(2, values.GetCount());
    EXPECT_STREQ("Memo;Note", values.GetText(";").GetBuf());
    // The second value becomes the alias, which is why the saved form is then found by "note".
    title.SetValue(values);
    EXPECT_STREQ("Note", form.GetAlias().GetBuf());
    form.Save(LNNOTESAVEFLAGS_FORCE);
    LNForm again;
    ASSERT_EQ(LNNOERROR, db_.GetFormXYZ("note", &again));
    // Indexing past the two values throws rather than returning a status.
    EXPECT_EQ(LNERR_INDEX_OUT_OF_RANGE, ThrownBy([&] { values[2]; }));
}
}  // namespace
