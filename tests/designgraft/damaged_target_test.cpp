// Transfers into a target whose name index is damaged: a name of the template's that leads to
// another note of the target is reported with the store's text, never taken for that note.
#include "graft_fixture.h"

namespace graft_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::Not;

std::string StatusText(LNSTATUS status)
{
    char text[512];
    LNGetErrorMessageText(status, text, sizeof text, 0);
    return text;
}

class DamagedTargetTest : public GraftTest, public ::testing::WithParamInterface<int32_t> {
protected:
    // The target's own form "Customer", which the index also gives the name "Tavo Admin".
    NOTEID CreateTargetWithDamagedIndex()
    {
        NOTEID customer = 0;
        {
            auto target = CreateDatabase(kTargetPath, "Target");
            customer = AddForm(target, "Customer", {admin::RichTextElement::Paragraph("mine")});
        }
        notes::testing::AddNameIndexEntry(data_ / kTargetPath, "Tavo Admin", customer);
        return customer;
    }

    // The forms (not subforms) of the target by title, with the first paragraph of each.
    std::vector<std::pair<std::string, std::string>> Forms() const
    {
        const auto target = OpenDatabase(kTargetPath);
        std::vector<std::pair<std::string, std::string>> forms;
        for (const auto &summary : target.Notes(NOTE_CLASS_FORM)) {
            if (admin::KindOf(summary.noteClass, summary.flags) != DesignKind::Form) continue;
            const auto body = Body(target, summary.id);
            forms.emplace_back(summary.title, body.empty() ? "" : body.front().text);
        }
        return forms;
    }
};

TEST_P(DamagedTargetTest, DamagedIndexIsReportedAndTheFormItLeadsToIsKept)
{
    CreateTemplate();
    const NOTEID customer = CreateTargetWithDamagedIndex();
    ASSERT_EQ(0, Init(1));
    ClearLog();

    EXPECT_EQ(0, Transfer(GetParam()));

    EXPECT_THAT(LinesBetween("DLL: FORM transfer:", "DLL: SUBFORM transfer:"),
                ElementsAreArray(LogLines{
                    Info("DLL: Getting & opening form 'Tavo Admin' from template..."),
                    Error("DLL: " + StatusText(LNERR_NAME_INDEX_DAMAGED)),
                }));
    EXPECT_THAT(
        Log(), Not(Contains(Info("DLL: Form 'Tavo Admin' exists. Deleting and creating new one...  "
                                 "Successful."))));
    using Form = std::pair<std::string, std::string>;
    EXPECT_EQ((std::vector<Form>{{"Customer", "mine"}}), Forms());
    EXPECT_EQ(customer, OpenDatabase(kTargetPath).Notes(NOTE_CLASS_FORM).at(0).id);
    // The kinds after the forms went on.
    EXPECT_THAT(Log(), Contains(Info("DLL: Transfer of SUBFORMS completed")));
}

// Once the index is rebuilt the same transfer copies the forms and leaves "Customer" alone.
TEST_P(DamagedTargetTest, TransferAfterTheIndexIsRebuiltCopiesTheForms)
{
    CreateTemplate();
    CreateTargetWithDamagedIndex();
    OpenDatabase(kTargetPath).RebuildNameIndex();
    ASSERT_EQ(0, Init(1));
    ClearLog();

    EXPECT_EQ(0, Transfer(GetParam()));

    EXPECT_THAT(Log(),
                Contains(Info("DLL: Form 'Tavo Admin' successfully transffered and saved.")));
    EXPECT_THAT(Log(), Contains(Info("DLL: Transfer of FORMS completed")));
    const auto forms = Forms();
    ASSERT_EQ(6u, forms.size());
    EXPECT_EQ((std::pair<std::string, std::string>{"Customer", "mine"}), forms.front());
    EXPECT_EQ("Tavo Admin|template", forms.at(1).first);
}

// The database script's name leads to a script library: the step reports the damage in the
// store's words and copies no second script.
TEST_P(DamagedTargetTest, DatabaseScriptStepReportsTheDamagedIndex)
{
    CreateTemplate();
    NOTEID library = 0;
    {
        auto target = CreateDatabase(kTargetPath, "Target");
        library = AddElement(target, DesignKind::ScriptLibrary, "Helpers");
    }
    notes::testing::AddNameIndexEntry(data_ / kTargetPath, "Database Script", library);
    ASSERT_EQ(0, Init(0));
    ClearLog();

    EXPECT_EQ(0, Transfer(GetParam()));

    EXPECT_THAT(LinesBetween("DLL: Modifying DATABASE SCRIPT...",
                             "DLL: Transfer of design elements finished."),
                ElementsAreArray(LogLines{Error("DLL: " + StatusText(LNERR_NAME_INDEX_DAMAGED))}));
    EXPECT_FALSE(ScriptValues(OpenDatabase(kTargetPath)).has_value());
}

INSTANTIATE_TEST_SUITE_P(Overwrite, DamagedTargetTest, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param ? "Replacing" : "Keeping"; });

}  // namespace
}  // namespace graft_test
