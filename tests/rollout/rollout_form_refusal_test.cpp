// Forms the client subform cannot go into are found by plan, named with the reason, and apply
// refuses their target before touching it: forms the engine cannot insert into, and raw forms
// (imported from DXL) whose kept records a later export could not show the subform in.
#include <QJsonArray>

#include <functional>

#include "dxl/dxl.h"
#include "rollout_fixture.h"
#include "tavo/note_id.h"
#include "test_support/files.h"
#include "test_support/raw_form_dxl.h"

namespace rollout_test {
namespace {

// Relative to the data folder. Every case builds and inspects this same target.
constexpr const char *kTarget = "apps/target.nsf";

// name labels the test through PrintTo and the instantiation, form is the title to look up, and
// reason must appear word for word in both the text and the JSON plan.
struct RefusedFormCase {
    const char *name;
    const char *form;
    // Adds the form to the target (its workstation's data folder and user given).
    std::function<void(RolloutTest &)> add;
    std::string reason;
};
void PrintTo(const RefusedFormCase &c, std::ostream *os) { *os << c.name; }

// Wraps one note's DXL in a database document and imports it into the target as kUser. Each call
// overwrites raw.dxl under the root.
void ImportRawForm(RolloutTest &test, const std::string &note)
{
    const fs::path source = test.root_ / "raw.dxl";
    test_support::WriteFile(source, test_support::DxlDatabaseDocument(note));
    dxl::ImportDxl(test.data_ / kTarget, source, kUser);
}

// The form carries $TITLE plus exactly the given items, so a case can leave out $Body or give it
// the wrong type.
void AddFormWithItems(RolloutTest &test, const std::string &title,
                      const std::vector<admin::Item> &items)
{
    auto db = test.OpenDatabase(kTarget);
    auto note = db.NewDesignNote(admin::NoteKind::Form);
    note.SetItem(admin::Item::Text("$TITLE", title));
    for (const auto &item : items)
        note.SetItem(item);
    note.Save();
}

// Body records for two strings, shared by the raw Waybill cases.
const std::string kRecords = test_support::RawBodyRecords({"Delivery slip", "Carrier notes"});

class RefusedFormTest : public RolloutTest,
                        public ::testing::WithParamInterface<RefusedFormCase> {};

TEST_P(RefusedFormTest, PlanNamesTheFormAndApplyLeavesTheTargetAlone)
{
    const RefusedFormCase &c = GetParam();
    CreateTemplate();
    CreateFreshTarget(kTarget);
    c.add(*this);
    const auto found = OpenDatabase(kTarget).FindDesignNote(admin::NoteKind::Form, c.form);
    ASSERT_TRUE(found);
    // Builds the exact message the program prints, including the note ID of the form found in the
    // target.
    const std::string problem = std::string("the form '") + c.form + "' (" +
                                tavo::NoteIdText(found->id) +
                                ") cannot take the client subform: " + c.reason;

    // Order is an ordinary form that can be outfitted. Listing it first means the plan shows one
    // insert and one refusal, and apply must still refuse the whole target.
    const auto plan =
        Cli({"plan", kTemplatePath, kTarget, "--forms", std::string("Order,") + c.form});
    ASSERT_EQ(plan.exitCode, 0) << plan.err;
    // Planning succeeds with exit code 0 even when the answer is no. The problem follows on the
    // next line, indented four spaces.
    EXPECT_NE(plan.out.find("may apply: no\n    " + problem + "\n"), std::string::npos) << plan.out;
    const auto json =
        Cli({"plan", kTemplatePath, kTarget, "--forms", std::string("Order,") + c.form, "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // The plan JSON is a single line, and its forms array keeps the order of the --forms list.
    const auto forms = JsonLines(json.out).at(0).value("forms").toArray();
    ASSERT_EQ(forms.size(), 2);
    EXPECT_EQ(forms[0].toObject().value("action").toString(), "insert");
    EXPECT_EQ(forms[1].toObject().value("action").toString(), "refused");
    EXPECT_EQ(forms[1].toObject().value("reason").toString().toStdString(), c.reason);

    // Taken before apply, so that the comparison proves nothing in the target was written, not
    // even the Order form.
    const std::string before = Snapshot(kTarget);
    const auto apply = Cli({"apply", kTemplatePath, kTarget, "--forms",
                            std::string("Order,") + c.form, "--backup-dir", backups_.string()});
    // The refusal makes apply exit with 1, and the error line starts with the target's path.
    EXPECT_EQ(apply.exitCode, 1);
    EXPECT_NE(apply.err.find(std::string(kTarget) + ": " + problem), std::string::npos)
        << apply.err;
    EXPECT_EQ(Snapshot(kTarget), before);
    const auto report = Report();
    ASSERT_EQ(report.size(), 1u);
    // The refused target still gets a report line, marked as not touched.
    EXPECT_FALSE(report[0].value("touched").toBool());
}

// The lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Forms, RefusedFormTest,
    ::testing::Values(
        RefusedFormCase{"FormWithoutBody", "Letter",
                        [](RolloutTest &t) {
                            AddFormWithItems(t, "Letter", {admin::Item::Text("Subject", "Hi")});
                        },
                        "it has no $Body item"},
        RefusedFormCase{"BodyOfText", "Plain",
                        [](RolloutTest &t) {
                            AddFormWithItems(t, "Plain", {admin::Item::Text("$Body", "text")});
                        },
                        "its $Body item is not rich text"},
        // Domino writes no data as an empty element; the records would have nowhere to go.
        RefusedFormCase{"RawBodyOfAnEmptyElement", "Slip",
                        [](RolloutTest &t) {
                            ImportRawForm(t, "<note class='form'>\n<item name='$TITLE'><text>Slip"
                                             "</text></item>\n<item name='$BODY'><rawitemdata "
                                             "type='1'/></item>\n</note>");
                        },
                        "the last $BODY item is an empty element; the records of a subform "
                        "cannot be added to it"},
        RefusedFormCase{"RawFormListingSubformsAsNumbers", "Waybill",
                        [](RolloutTest &t) {
                            // The form has valid records, but its $SubForms item holds a number.
                            ImportRawForm(t, test_support::RawFormNote(
                                                 "Waybill", kRecords,
                                                 "<item name='$SubForms'><number>7</number>"
                                                 "</item>\n"));
                        },
                        "$SubForms holds no text list a subform can be added to"}),
    [](const auto &info) { return std::string(info.param.name); });

// The check refuses only what cannot be written: a raw form as Domino writes it is planned,
// outfitted, and its export carries the records of the subform.
TEST_F(RolloutTest, ARawFormAsDominoWritesItIsOutfitted)
{
    CreateTemplate();
    CreateFreshTarget(kTarget);
    // The form is selected below by its alias wb, not by its title.
    ImportRawForm(*this, test_support::RawFormNote("Waybill|wb", kRecords));

    const auto plan = Cli({"plan", kTemplatePath, kTarget, "--forms", "wb"});
    ASSERT_EQ(plan.exitCode, 0) << plan.err;
    EXPECT_NE(plan.out.find("may apply: yes"), std::string::npos) << plan.out;
    EXPECT_NE(plan.out.find("'Waybill' ("), std::string::npos) << plan.out;
    EXPECT_NE(plan.out.find("): receives the client subform"), std::string::npos) << plan.out;

    const auto apply =
        Cli({"apply", kTemplatePath, kTarget, "--forms", "wb", "--backup-dir", backups_.string()});
    ASSERT_EQ(apply.exitCode, 0) << apply.err;
    // Only the export proves that the records were written in a form the subform can be shown
    // from.
    const std::string exported = dxl::ExportDxlDocument(OpenDatabase(kTarget), {"Waybill"});
    EXPECT_NE(exported.find(test_support::RawBodyWithSubform(kRecords, "Tavo Client")),
              std::string::npos)
        << exported;
}

}  // namespace
}  // namespace rollout_test
