// TavoInsertTavoClientSubform through the exports: the lines per form, forms that already hold
// the subform, repeated calls, how the note-ID list is read (count, blanks, long fields), and
// the line that names a form the subform cannot go into.
#include <cstdio>
#include <functional>
#include <ostream>

#include "graft_fixture.h"

namespace graft_test {
namespace {

using ::testing::ElementsAreArray;

// The first line of every call. It is logged even when the call then fails on the list or on a
// target that lacks the subform.
const LogLine kInitialized = Info("DLL: SUBFORM insertion initialized...");
// Logged once per call, after the subform is found in the target and before any form is opened.
const LogLine kSubformOpened =
    Info("DLL: 'Tavo Client' subform opened and prepared for insertion.");
// Follows a form's Opened line when the subform was appended and the form stored. kSkipped takes
// its place for a form that already holds the subform.
const LogLine kInserted = Info("DLL: 'Tavo Client' subform inserted and form saved.");
const LogLine kSkipped =
    Info("DLL: 'Tavo Client' signature found in the body of the form. Skipping...");
// Ends only a call in which every listed form was either equipped or skipped.
const LogLine kFinished = Info("DLL: SUBFORM insertion finished.");

// "NT" followed by eight uppercase, zero-padded hex digits: 0x106 gives "NT00000106". The 16-byte
// buffer fits those ten characters and the terminator.
std::string NoteId(NOTEID id)
{
    char text[16];
    std::snprintf(text, sizeof text, "NT%08X", id);
    return text;
}

// The engine logs only the part of a title before '|': the form "Memo|Mm" appears as "Memo".
LogLine Opened(const std::string &name, NOTEID id)
{
    return Info("DLL: Form '" + name + "' (" + NoteId(id) + ") initialized and opened...");
}

// Four elements and no subform. It is used for Order, Invoice and Customer, so a single insertion
// leaves a body of five elements.
const std::vector<admin::RichTextElement> kOrderBody{
    admin::RichTextElement::Paragraph("Order number:"),
    admin::RichTextElement::Field("OrderNo", LNFIELDTYPE_TEXT),
    admin::RichTextElement::Paragraph("Amount:"),
    admin::RichTextElement::Field("Amount", LNFIELDTYPE_NUMBER),
};

class SubformInsertionTest : public GraftTest {
protected:
    // The template stays empty because insertion reads only the target. The target holds the
    // subform under the alias-bearing title, three plain forms, and Memo.
    void SetUp() override
    {
        GraftTest::SetUp();
        CreateDatabase(kTemplatePath, "Template");
        auto target = CreateDatabase(kTargetPath, "Target");
        AddElement(target, DesignKind::Subform, "Tavo Client|TavoClient",
                   {admin::RichTextElement::Field("TavoObjects", LNFIELDTYPE_RICH_TEXT)});
        for (const char *name : {"Order", "Invoice", "Customer"})
            forms_.push_back(AddForm(target, name, kOrderBody));
        // Memo's subform sits in the middle, with "Footer" after it. The engine still skips Memo,
        // so the check finds the subform anywhere in the body, not only at the end.
        equipped_ = AddForm(target, "Memo|Mm",
                            {admin::RichTextElement::Paragraph("Subject:"),
                             admin::RichTextElement::Subform("Tavo Client"),
                             admin::RichTextElement::Paragraph("Footer")});
    }

    // Looks only at the last element, which is where insertion appends. An empty body counts as
    // not equipped.
    static bool EndsWithClientSubform(const std::vector<admin::RichTextElement> &body)
    {
        return !body.empty() && body.back() == admin::RichTextElement::Subform("Tavo Client");
    }

    // IDs of Order, Invoice and Customer, in that order. ListCase::equipped is indexed the same
    // way.
    std::vector<NOTEID> forms_;
    NOTEID equipped_ = 0;
};

TEST_F(SubformInsertionTest, InsertsAtTheEndOfFormsThatLackItAndSkipsTheOthers)
{
    const auto before = DesignNotes(OpenDatabase(kTargetPath));
    ASSERT_EQ(0, Init());
    ClearLog();
    // The list is decimal note IDs joined by ':', and the count passed with it says how many to
    // read.
    const std::string list = std::to_string(forms_[0]) + ":" + std::to_string(equipped_);

    EXPECT_EQ(0, Insert(list.c_str(), 2));

    EXPECT_THAT(Log(), ElementsAreArray(LogLines{kInitialized, kSubformOpened,
                                                 Opened("Order", forms_[0]), kInserted,
                                                 Opened("Memo", equipped_), kSkipped, kFinished}));
    const auto target = OpenDatabase(kTargetPath);
    auto expectedBody = kOrderBody;
    expectedBody.push_back(admin::RichTextElement::Subform("Tavo Client"));
    EXPECT_EQ(expectedBody, Body(target, forms_[0]));
    // The form that held the subform already is not saved again.
    const auto after = DesignNotes(target);
    // Compares note by note at the same index, relying on DesignNotes listing notes in a stable
    // order. Order is left out because storing it changes its sequence.
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i].id != forms_[0]) {
            EXPECT_EQ(before[i], after[i]);
        }
}

TEST_F(SubformInsertionTest, SecondCallWithTheSameListInsertsNothing)
{
    ASSERT_EQ(0, Init());
    const std::string list = std::to_string(forms_[0]) + ":" + std::to_string(forms_[1]);
    ASSERT_EQ(0, Insert(list.c_str(), 2));
    const auto once = DesignNotes(OpenDatabase(kTargetPath));
    ClearLog();

    EXPECT_EQ(0, Insert(list.c_str(), 2));

    EXPECT_THAT(Log(), ElementsAreArray(
                           LogLines{kInitialized, kSubformOpened, Opened("Order", forms_[0]),
                                    kSkipped, Opened("Invoice", forms_[1]), kSkipped, kFinished}));
    const auto target = OpenDatabase(kTargetPath);
    EXPECT_EQ(once, DesignNotes(target));
    // The subform was appended once by the first call and not again: 4 + 1 = 5 elements.
    EXPECT_EQ(kOrderBody.size() + 1, Body(target, forms_[1]).size());
}

struct ListCase {
    const char *name;
    // Builds the list text from the note IDs of the forms Order, Invoice and Customer.
    std::function<std::string(const std::vector<NOTEID> &)> list;
    // How many IDs the engine reads from the list. Fields beyond this count are ignored.
    int32_t count;
    int32_t result;
    std::vector<bool> equipped;      // whether each of the three forms holds the subform afterwards
    std::optional<LogLine> refusal;  // the line that explains a list that was not read
};
void PrintTo(const ListCase &c, std::ostream *os) { *os << c.name; }

std::string Id(NOTEID id) { return std::to_string(id); }

// A field of `width` characters that atol reads as id.
std::string ZeroPadded(NOTEID id, std::size_t width)
{
    // The width must be at least the number of digits, because the size_t difference would
    // otherwise wrap. For example, ID 262 at width 15 gives twelve zeros followed by "262".
    const std::string digits = Id(id);
    return std::string(width - digits.size(), '0') + digits;
}

class ListReadingTest : public SubformInsertionTest,
                        public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListReadingTest, ProcessesExactlyTheFormsTheListNames)
{
    const ListCase &c = GetParam();
    ASSERT_EQ(0, Init());
    ClearLog();

    EXPECT_EQ(c.result, Insert(c.list(forms_).c_str(), c.count));

    const auto target = OpenDatabase(kTargetPath);
    for (std::size_t i = 0; i < forms_.size(); ++i)
        EXPECT_EQ(c.equipped[i], EndsWithClientSubform(Body(target, forms_[i]))) << "form " << i;
    // Only refused lists get a fixed log: the refusal comes right after kInitialized and before
    // the subform is opened. So the whole list is checked before any form is touched.
    if (c.refusal) {
        EXPECT_THAT(Log(), ElementsAreArray(LogLines{kInitialized, *c.refusal}));
    }
}

const LogLine kTooFewIds =
    Info("DLL: The form ID list holds fewer IDs than the count given. Aborting...");
const LogLine kTooLong =
    Info("DLL: A form ID in the list is longer than 15 characters. Aborting...");

// A leading blank is accepted, as atol skips leading whitespace. Fifteen characters pass, while
// sixteen are refused. A count above the number of fields, including for an empty text, is refused
// as too few IDs. In the later cases Order is stored first and then undone when the next field
// fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListReadingTest,
    ::testing::Values(ListCase{"SingleIdWithoutSeparator",
                               [](auto &ids) { return Id(ids[1]); },
                               1,
                               0,
                               {false, true, false},
                               std::nullopt},
                      ListCase{"CountSmallerThanTheFields",
                               [](auto &ids) {
                                   // With a count of 2 the engine reads Order and Invoice and
                                   // never reaches the Customer field.
                                   return Id(ids[0]) + ":" + Id(ids[1]) + ":" + Id(ids[2]);
                               },
                               2,
                               0,
                               {true, true, false},
                               std::nullopt},
                      ListCase{"BlankBeforeTheDigits",
                               [](auto &ids) { return Id(ids[0]) + ": " + Id(ids[2]); },
                               2,
                               0,
                               {true, false, true},
                               std::nullopt},
                      ListCase{"FieldOfFifteenCharacters",
                               [](auto &ids) { return ZeroPadded(ids[2], 15); },
                               1,
                               0,
                               {false, false, true},
                               std::nullopt},
                      // Cut to 15 characters, a 16-character field would name a different note.
                      ListCase{"FieldOfSixteenCharactersIsRefused",
                               [](auto &ids) { return Id(ids[0]) + ":" + ZeroPadded(ids[1], 16); },
                               2,
                               -1,
                               {false, false, false},
                               kTooLong},
                      ListCase{"CountLargerThanTheFields",
                               [](auto &ids) { return Id(ids[0]) + ":" + Id(ids[1]); },
                               3,
                               -1,
                               {false, false, false},
                               kTooFewIds},
                      ListCase{"EmptyList",
                               [](auto &) { return std::string(); },
                               2,
                               -1,
                               {false, false, false},
                               kTooFewIds},
                      // Notes failures end the call, and the forms saved before are undone
                      // with it: the step is whole or absent.
                      ListCase{"FieldWithoutDigitsNamesNoNote",
                               [](auto &ids) { return Id(ids[0]) + ":x" + Id(ids[1]); },
                               2,
                               -1,
                               {false, false, false},
                               std::nullopt},
                      ListCase{"IdOfNoNote",
                               [](auto &) { return std::string("99999"); },
                               1,
                               -1,
                               {false, false, false},
                               std::nullopt},
                      ListCase{"IdBeyondThe32BitRange",
                               [](auto &) { return std::string("99999999999"); },
                               1,
                               -1,
                               {false, false, false},
                               std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// "apps/bare.nsf" has no Tavo Client subform. The call returns -1 before kSubformOpened and before
// any form is opened.
TEST_F(SubformInsertionTest, TargetWithoutClientSubformFailsAfterTheFirstLine)
{
    CreateDatabase("apps/bare.nsf", "Bare");
    ASSERT_EQ(0, Init(0, kTemplatePath, "apps/bare.nsf"));
    ClearLog();

    EXPECT_EQ(-1, Insert(Id(forms_[0]).c_str(), 1));
    EXPECT_THAT(Log(), ElementsAreArray(LogLines{kInitialized}));
}

TEST_F(SubformInsertionTest, ReaderCannotSaveAndTheCallFails)
{
    // Lowered to Reader after the design was created, so opening forms still works but storing
    // them fails.
    OpenDatabase(kTargetPath).SetAclEntry({kUser, LNACCESSLEVEL_READER});
    const auto before = DesignNotes(OpenDatabase(kTargetPath));
    ASSERT_EQ(0, Init());
    ClearLog();

    EXPECT_EQ(-1, Insert(Id(forms_[0]).c_str(), 1));

    // The call logs nothing after the form it failed on; the caller's line carries the failure.
    ASSERT_EQ(0x106u, forms_[0]);
    // The expected line hard-codes NT00000106, which is why forms_[0] is asserted to be 0x106
    // first.
    EXPECT_THAT(Log(), ElementsAreArray(LogLines{
                           kInitialized, kSubformOpened,
                           Info("DLL: Form 'Order' (NT00000106) initialized and opened...")}));
    // The failed store leaves every design note, sequences included, as it was before the call.
    EXPECT_EQ(before, DesignNotes(OpenDatabase(kTargetPath)));
}

struct UnfitNoteCase {
    const char *name;
    // Adds the note to the target (or names one); returns its ID.
    std::function<NOTEID(admin::Database &)> note;
    const char *formName;  // nullptr: no form can be opened under that ID
};
void PrintTo(const UnfitNoteCase &c, std::ostream *os) { *os << c.name; }

class UnfitNoteTest : public SubformInsertionTest,
                      public ::testing::WithParamInterface<UnfitNoteCase> {};

// A note that cannot take the subform fails the call, which logs nothing after the form it
// failed on, and the forms before it in the list are undone with the step.
TEST_P(UnfitNoteTest, FailsAndUndoesTheFormsBefore)
{
    const UnfitNoteCase &c = GetParam();
    auto target = OpenDatabase(kTargetPath);
    // The unfit note is added before the snapshot, so only the effects of Insert are compared.
    const NOTEID unfit = c.note(target);
    const auto before = DesignNotes(OpenDatabase(kTargetPath));
    ASSERT_EQ(0, Init());
    ClearLog();

    const std::string list = Id(forms_[0]) + ":" + Id(unfit);
    EXPECT_EQ(-1, Insert(list.c_str(), 2));

    LogLines expected{kInitialized, kSubformOpened, Opened("Order", forms_[0]), kInserted};
    // An ID that opens as no form logs no Opened line. A form that opens but cannot take the
    // subform does log one.
    if (c.formName) expected.push_back(Opened(c.formName, unfit));
    EXPECT_THAT(Log(), ElementsAreArray(expected));
    EXPECT_EQ(before, DesignNotes(OpenDatabase(kTargetPath)));
    // Order's kInserted line was logged, yet its body is back to the original: the store was
    // undone with the failing step.
    EXPECT_EQ(kOrderBody, Body(OpenDatabase(kTargetPath), forms_[0]));
}

// Builds a form from raw items only, without the body that AddForm writes, so a case can give it
// no $Body at all or a $Body of plain text.
NOTEID AddFormWithItems(admin::Database &db, const std::string &title,
                        std::vector<admin::Item> items)
{
    auto note = db.NewDesignNote(DesignKind::Form);
    note.SetItem(admin::Item::Text("$TITLE", title));
    for (auto &item : items)
        note.SetItem(std::move(item));
    note.Save();
    return note.Id();
}

// Four notes that cannot take the subform: a form with no body item, a form whose $Body is plain
// text, the subform itself under its own ID, and an ID with no note behind it.
INSTANTIATE_TEST_SUITE_P(
    Notes, UnfitNoteTest,
    ::testing::Values(
        UnfitNoteCase{"FormWithoutBody",
                      [](admin::Database &db) {
                          return AddFormWithItems(db, "Letter",
                                                  {admin::Item::Text("Subject", "Hello")});
                      },
                      "Letter"},
        UnfitNoteCase{"BodyOfText",
                      [](admin::Database &db) {
                          return AddFormWithItems(db, "Plain|pl",
                                                  {admin::Item::Text("$Body", "just text")});
                      },
                      "Plain"},
        UnfitNoteCase{"SubformInsteadOfAForm",
                      [](admin::Database &db) {
                          return db.FindDesignNote(DesignKind::Subform, "Tavo Client")->id;
                      },
                      nullptr},
        UnfitNoteCase{"IdOfNoNote", [](admin::Database &) { return NOTEID{99999}; }, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SubformInsertionTest, FormNameIsLoggedInTheAnsiCodePage)
{
    // "Café" with a combining acute accent: composed, then written as the 1252 byte 0xE9.
    auto target = OpenDatabase(kTargetPath);
    // "Cafe" followed by the UTF-8 bytes of a combining acute accent.
    const NOTEID cafe = AddForm(target, "Cafe\xCC\x81", kOrderBody);
    ASSERT_EQ(0, Init());
    ClearLog();

    EXPECT_EQ(0, Insert(Id(cafe).c_str(), 1));
    ASSERT_GE(Log().size(), 3u);
    // The logged name has the accent composed into "é" and written as the single Windows-1252 byte
    // 0xE9.
    EXPECT_EQ(Opened("Caf\xE9", cafe), Log()[2]);
}

}  // namespace
}  // namespace graft_test
