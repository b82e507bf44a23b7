// The elements of one kind come out in the copying order, and every element has exactly one
// kind the engine knows how to copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tavo/design_elements.h"

namespace {

using notes::admin::NoteKind;

// Copies a kind's names into a vector of strings so EXPECT_EQ can compare them with a literal list
// in order.
template <NoteKind Kind>
std::vector<std::string> Names()
{
    const auto names = tavo::NamesOfKind<Kind>();
    return {names.begin(), names.end()};
}

TEST(DesignElementsTest, NamesOfAKindKeepTheCopyingOrder)
{
    // Each expected list is in copying order, so a reordering of the element table fails here.
    EXPECT_EQ(Names<NoteKind::Agent>(), std::vector<std::string>{"Tavo Setup"});
    EXPECT_EQ(Names<NoteKind::Form>(),
              (std::vector<std::string>{"Tavo Admin", "Tavo Desc", "Tavo Send", "Tavo NoWin Select",
                                        "Tavo UN"}));
    EXPECT_EQ(
        Names<NoteKind::Subform>(),
        (std::vector<std::string>{"Tavo Client", "Tavo OCR Server ENG", "Tavo OCR Server LOC"}));
    EXPECT_EQ(Names<NoteKind::ScriptLibrary>(),
              (std::vector<std::string>{"TavoGlobSprem", "TavoMultiLang"}));
    // No design element has the Document kind.
    EXPECT_TRUE(Names<NoteKind::Document>().empty());
}

TEST(DesignElementsTest, EveryElementIsCopiedByItsKindAndTheClientSubformIsOne)
{
    // The four kinds' counts must add up to the size of kDesignElements, so no element falls
    // outside these kinds.
    const std::size_t byKind =
        tavo::CountOfKind(NoteKind::Agent) + tavo::CountOfKind(NoteKind::Form) +
        tavo::CountOfKind(NoteKind::Subform) + tavo::CountOfKind(NoteKind::ScriptLibrary);
    EXPECT_EQ(byKind, tavo::kDesignElements.size());

    const auto subforms = Names<NoteKind::Subform>();
    // kClientSubform must be one of the subform names, so it is copied with the subforms.
    EXPECT_NE(std::find(subforms.begin(), subforms.end(), tavo::kClientSubform), subforms.end());
}

}  // namespace
