// The Tavo design template's sources hold what the design-graft engine copies and patches,
// in the layout the Notes script editor writes.
#include "design_source_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace nsfadmin;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Prefix of every section marker line the script editor writes; the tests append a section
// descriptor such as "2:5:(Options):0:74" and require each marker to start a line.
const std::string kMarker = "'++LotusScript Development Environment:";

class TemplateSources : public ::testing::Test {
protected:
    // Each test reads the whole template folder afresh, so no test sees elements that another test
    // changed.
    void SetUp() override { elements_ = readDesignFolder(TAVO_TEMPLATE_DIR); }

    // Linear search on kind and name together. A miss throws with the name, so the test fails
    // readably instead of dereferencing end(). The reference points into elements_ and is valid
    // only for the current test.
    const DesignElement &element(DesignKind kind, const std::string &name) const
    {
        const auto found =
            std::find_if(elements_.begin(), elements_.end(),
                         [&](const DesignElement &e) { return e.kind == kind && e.name == name; });
        if (found == elements_.end()) throw std::runtime_error("missing " + name);
        return *found;
    }

    std::vector<DesignElement> elements_;
};

// Compared as a set of (kind, name) pairs, so reading order does not matter and duplicates
// collapse. The database script is the one element whose name is empty.
TEST_F(TemplateSources, HoldTheElevenElementsAndADatabaseScript)
{
    std::set<std::pair<DesignKind, std::string>> found;
    for (const DesignElement &e : elements_)
        found.emplace(e.kind, e.name);
    const std::set<std::pair<DesignKind, std::string>> expected{
        {DesignKind::Agent, "Tavo Setup"},
        {DesignKind::Form, "Tavo Admin"},
        {DesignKind::Form, "Tavo Desc"},
        {DesignKind::Form, "Tavo Send"},
        {DesignKind::Form, "Tavo NoWin Select"},
        {DesignKind::Form, "Tavo UN"},
        {DesignKind::Subform, "Tavo Client"},
        {DesignKind::Subform, "Tavo OCR Server ENG"},
        {DesignKind::Subform, "Tavo OCR Server LOC"},
        {DesignKind::ScriptLibrary, "TavoGlobSprem"},
        {DesignKind::ScriptLibrary, "TavoMultiLang"},
        {DesignKind::DatabaseScript, ""},
    };
    EXPECT_EQ(found, expected);
}

TEST_F(TemplateSources, FormsCarryAliasesAndEveryFieldType)
{
    // Covers both alias cases: "Tavo Desc" must carry at least two aliases and "Tavo NoWin Select"
    // none.
    EXPECT_GE(element(DesignKind::Form, "Tavo Desc").aliases.size(), 2u);
    EXPECT_TRUE(element(DesignKind::Form, "Tavo NoWin Select").aliases.empty());

    // Field types are collected across every element's body and kept as int so they compare with
    // plain numbers; the set must equal the ten listed values exactly, so a missing or extra type
    // fails.
    std::set<int> types;
    for (const DesignElement &e : elements_) {
        for (const RichTextElement &part : e.body) {
            if (part.kind == RichTextElement::Kind::Field)
                types.insert(static_cast<int>(part.fieldType));
        }
    }
    EXPECT_EQ(types, (std::set<int>{44, 45, 46, 47, 48, 49, 50, 51, 52, 53}));

    // The client subform must hold at least three fields, counted over its body parts of kind
    // Field.
    const DesignElement &client = element(DesignKind::Subform, "Tavo Client");
    EXPECT_GE(std::count_if(
                  client.body.begin(), client.body.end(),
                  [](const RichTextElement &p) { return p.kind == RichTextElement::Kind::Field; }),
              3);
}

TEST_F(TemplateSources, ScriptsFollowTheScriptEditorLayout)
{
    for (const DesignElement &e : elements_) {
        // Elements without a script, such as plain forms, are skipped.
        if (!e.lotusScript) continue;
        const std::string &script = *e.lotusScript;
        // Names the source file in any failure raised inside this loop iteration.
        SCOPED_TRACE(e.sourceFile);
        EXPECT_THAT(script, StartsWith(kMarker + "2:5:(Options):0:74\n"));
        EXPECT_THAT(script, HasSubstr("\n" + kMarker + "2:5:(Forward):0:1\n\n"));
        EXPECT_THAT(script, HasSubstr("\n" + kMarker + "2:5:(Declarations):0:10\n"));
        // Line endings must be bare LF; a CR would stop the "\n"-anchored substrings above from
        // matching.
        EXPECT_EQ(script.find('\r'), std::string::npos);
        // Every marker line starts a line and is followed by its section's lines.
        for (std::size_t at = script.find(kMarker); at != std::string::npos;
             at = script.find(kMarker, at + 1)) {
            // The marker sits at offset 0 or right after a newline, so it begins a line.
            EXPECT_TRUE(at == 0 || script[at - 1] == '\n') << at;
            // A newline follows the marker, so its descriptor line is terminated and section lines
            // can follow.
            EXPECT_NE(script.find('\n', at), std::string::npos) << at;
        }
    }
}

TEST_F(TemplateSources, GlobalLibraryDefinesTheOpenAndCloseRoutines)
{
    // Each routine's marker line must be followed directly by its own Sub line.
    const std::string &library = *element(DesignKind::ScriptLibrary, "TavoGlobSprem").lotusScript;
    EXPECT_THAT(library,
                HasSubstr("\n" + kMarker + "2:2:TavoDatabaseOpen:1:8\nSub TavoDatabaseOpen\n"));
    EXPECT_THAT(library,
                HasSubstr("\n" + kMarker + "2:2:TavoDatabaseClose:1:8\nSub TavoDatabaseClose\n"));
}

// The template's own database script already carries every mark the engine adds, so
// patching a copy of it changes nothing.
TEST_F(TemplateSources, DatabaseScriptAlreadyHoldsTheEnginesMarks)
{
    // The database script is found by its empty name.
    const std::string &script = *element(DesignKind::DatabaseScript, "").lotusScript;
    // Each mark begins with "\n" so it matches only at a line start; the call marks also require a
    // tab indent.
    for (const char *mark :
         {"\nUse \"TavoGlobSprem\"", "\nDeclare Sub Initialize\n", "\nDeclare Sub Terminate\n",
          "\n\tTavoDatabaseOpen", "\n\tTavoDatabaseClose",
          "\n'++LotusScript Development Environment:2:2:Initialize", "\nSub Initialize\n",
          "\n'++LotusScript Development Environment:2:2:Terminate", "\nSub Terminate\n"})
        EXPECT_THAT(script, HasSubstr(mark));
}

}  // namespace

namespace {

// Every sample folder must parse. The orders script is then checked for Options, Forward and
// Initialize sections and for no "Terminate" anywhere, not even a declaration, unlike the
// template's script.
TEST(SampleSources, ParseAndTheOrdersScriptLacksOnlyTerminate)
{
    for (const char *sample : {"orders", "contacts", "budget", "journal", "helpdesk", "mail"})
        EXPECT_NO_THROW(readDesignFolder(QString(TAVO_TEMPLATE_DIR) + "/samples/" + sample))
            << sample;

    const std::vector<DesignElement> orders =
        readDesignFolder(QString(TAVO_TEMPLATE_DIR) + "/samples/orders");
    const auto script = std::find_if(orders.begin(), orders.end(), [](const DesignElement &e) {
        return e.kind == DesignKind::DatabaseScript;
    });
    // ASSERT stops the test before end() could be dereferenced below.
    ASSERT_NE(script, orders.end());
    EXPECT_THAT(*script->lotusScript, StartsWith(kMarker + "2:5:(Options):0:74\n"));
    EXPECT_THAT(*script->lotusScript, HasSubstr("\n" + kMarker + "2:5:(Forward):0:1\n\n"));
    EXPECT_THAT(*script->lotusScript,
                HasSubstr("\n" + kMarker + "2:2:Initialize:1:10\nSub Initialize\n"));
    EXPECT_THAT(*script->lotusScript, ::testing::Not(HasSubstr("Terminate")));
}

}  // namespace
