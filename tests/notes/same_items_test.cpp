// When two notes read the same: every item equal, in any order; a difference in any part of
// one item (value, type, flags), or an item more or less, makes them differ.
#include <gtest/gtest.h>

#include <functional>

#include "notes/same_items.h"

namespace {

using notes::admin::Item;
using notes::admin::ItemFlagSummary;
using notes::admin::RichTextElement;
using Items = std::vector<Item>;

// The baseline every case edits: four items of four kinds. Index 2, the text list carrying
// ItemFlagSummary, is the one that OtherBuild, OtherFlags and OtherType each alter in a single
// part.
Items Original()
{
    return {Item::Text("$TITLE", "Tavo Admin|template"),
            Item::RichText("$Body", {RichTextElement::Paragraph("Approval"),
                                     RichTextElement::Field("Approver", 44)}),
            Item::TextList("$TemplateBuild", {"1.93"}, ItemFlagSummary),
            Item::Number("$Version", 3)};
}

// One case: a name for the test, an edit applied to a fresh copy of Original, and whether
// SameItems must still call the two lists equal.
struct Change {
    const char *name;
    std::function<void(Items &)> apply;
    bool same;
};

// Lets gtest print a case by its name instead of by its bytes.
void PrintTo(const Change &c, std::ostream *os) { *os << c.name; }

class SameItemsTest : public ::testing::TestWithParam<Change> {};

TEST_P(SameItemsTest, ComparesItemByItem)
{
    // Original is built anew for each call, so the edit touches only this copy and both sides
    // start from the same four items.
    Items changed = Original();
    GetParam().apply(changed);
    // Checked in both argument orders, so an item added or missing must count as a difference
    // whichever side holds it.
    EXPECT_EQ(notes::admin::SameItems(Original(), changed), GetParam().same);
    EXPECT_EQ(notes::admin::SameItems(changed, Original()), GetParam().same);
}

// The last lambda names each instance after Change::name, so names must be unique and usable as
// gtest names.
INSTANTIATE_TEST_SUITE_P(
    Changes, SameItemsTest,
    ::testing::Values(
        Change{"Unchanged", [](Items &) {}, true},
        Change{"OtherOrder", [](Items &i) { std::swap(i[0], i[3]); }, true},
        Change{"OtherBuild", [](Items &i) { i[2].texts = {"1.92"}; }, false},
        Change{"OtherFlags", [](Items &i) { i[2].flags = 0; }, false},
        Change{"OtherType", [](Items &i) { i[2].type = notes::admin::ItemType::Text; }, false},
        Change{"RichTextEdited",
               [](Items &i) { i[1].richText.push_back(RichTextElement::Subform("Tavo Client")); },
               false},
        Change{"ItemMissing", [](Items &i) { i.pop_back(); }, false},
        Change{"ItemAdded", [](Items &i) { i.push_back(Item::Text("$HelpText", "Edited")); },
               false},
        Change{"ItemRenamed", [](Items &i) { i[3].name = "$Revision"; }, false}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
