// TavoTransferDesignElements through the exports: the lines of each kind, overwrite on and
// off, missing template elements, Notes failures, the replace as one unit of work, and a
// target the user may only read.
#include "graft_fixture.h"

namespace graft_test {
namespace {

using ::testing::ElementsAreArray;

// One kind's log texts: the header opens its section, the prefix and getting text go before an
// element's name, the success text goes after it, and the closing line ends the section.
struct KindTexts {
    DesignKind kind;
    const char *header;
    const char *prefix;
    const char *getting;
    const char *success;
    const char *closing;
};

// TransferLines walks this vector in order, so this order is the order of the expected sections:
// agents, forms, subforms, script libraries. Each kind carries its own success text because the
// four texts are not all alike.
const std::vector<KindTexts> kKinds{
    {DesignKind::Agent, "DLL: AGENT transfer:", "DLL: Agent '", "DLL: Getting & opening agent '",
     "' successfully transferred and saved.", "DLL: Transfer of AGENTS completed"},
    {DesignKind::Form, "DLL: FORM transfer:", "DLL: Form '", "DLL: Getting & opening form '",
     "' successfully transffered and saved.", "DLL: Transfer of FORMS completed"},
    {DesignKind::Subform, "DLL: SUBFORM transfer:", "DLL: Subform '",
     "DLL: Getting & opening subform '", "' successfully transffered and saved.",
     "DLL: Transfer of SUBFORMS completed"},
    {DesignKind::ScriptLibrary, "DLL: SCRIPT LIBRARY transfer:", "DLL: Script library '",
     "DLL: Getting & opening script library '", "' successfully transffered and saved.",
     "DLL: Transfer of SCRIPT LIBRARIES completed"},
};

// The lines of one element of a transfer that succeeds.
using ElementLines = LogLines (*)(const KindTexts &, const std::string &name);

// The line logged before an element's outcome. For kind Form and "Tavo Admin" it is "DLL: Getting
// & opening form 'Tavo Admin' from template...".
LogLines Getting(const KindTexts &k, const std::string &name)
{
    return {Info(k.getting + name + "' from template...")};
}

// A fresh copy into a target that lacks the element: the getting line, then prefix + name +
// success, e.g. "DLL: Form 'Tavo Admin' successfully transffered and saved.".
LogLines Copied(const KindTexts &k, const std::string &name)
{
    return {Getting(k, name)[0], Info(k.prefix + name + k.success)};
}

// The element already exists in the target and overwrite is on, so the transfer deletes it and
// creates the template's version in one logged line.
LogLines Replaced(const KindTexts &k, const std::string &name)
{
    return {Getting(k, name)[0],
            Info(k.prefix + name + "' exists. Deleting and creating new one...  Successful.")};
}

// The element already exists in the target and overwrite is off, so the target's version stays.
LogLines Kept(const KindTexts &k, const std::string &name)
{
    return {Getting(k, name)[0], Info(k.prefix + name + "' already exists. Skipping...")};
}

// The log of a transfer in which every element of every kind succeeds: `element` gives each
// element's lines. Failures end a kind early; their tests spell the whole log out.
LogLines TransferLines(ElementLines element, const LogLines &scriptLines)
{
    // After this opening line, each kind adds its header, the lines of each of its elements and
    // its closing line. The script lines follow, then the finished line. A kind with no elements
    // would still get its header and closing.
    LogLines lines{Info("DLL: Transfer of design elements initialized...")};
    for (const auto &k : kKinds) {
        lines.push_back(Info(k.header));
        // Elements are filtered per kind, so within a section they keep the order TavoElements
        // lists them in.
        for (const auto &e : TavoElements())
            if (e.kind == k.kind)
                for (const auto &line : element(k, e.name))
                    lines.push_back(line);
        lines.push_back(Info(k.closing));
    }
    // The script section follows all four kinds. Callers pass kScriptCopied or kScriptSkipped
    // depending on the skip flag they gave Init.
    lines.insert(lines.end(), scriptLines.begin(), scriptLines.end());
    lines.push_back(Info("DLL: Transfer of design elements finished."));
    return lines;
}

// Expected when Init got a skip flag whose lowest byte is set, as in every test here that calls
// Init(1).
const LogLines kScriptSkipped{Info("DLL: Skipping modifications to DATABASE SCRIPT...")};
// Expected for a target with no database script when the script is not skipped: the template's
// script is fetched and saved. The tests then compare ScriptValues of both databases.
const LogLines kScriptCopied{
    Info("DLL: Modifying DATABASE SCRIPT..."),
    Info("DLL: Database script not found. Getting & opening from template..."),
    Info("DLL: DATABASE SCRIPT successfully transferred and saved."),
};

// Adds helpers for a target that already holds every element and for finding a note by the part of
// its title before '|'.
class TransferTest : public GraftTest {
protected:
    // A target holding its own version of each of the eleven elements.
    admin::Database CreateEquippedTarget(int level = LNACCESSLEVEL_MANAGER)
    {
        // Each element gets the title name + "|target" and the paragraph "The target's own". After
        // a transfer, a "|template" title, a new id or a different first paragraph shows the
        // element was replaced.
        auto target = CreateDatabase(kTargetPath, "Target");
        for (const auto &e : TavoElements())
            AddElement(target, e.kind, std::string(e.name) + "|target",
                       {admin::RichTextElement::Paragraph("The target's own")});
        // Manager is the default and adds no ACL entry. Any other level becomes kUser's entry
        // after the elements are added, so those writes are done first.
        if (level != LNACCESSLEVEL_MANAGER) target.SetAclEntry({kUser, level});
        return target;
    }

    // Returns the first note whose title, up to its first '|', equals name, so "Tavo Admin|target"
    // and "Tavo Admin|template" both match "Tavo Admin". A title without '|' is compared whole,
    // because find gives npos and substr then takes everything. Returns nullptr when nothing
    // matches. The pointer is into notes and is valid only while that vector lives.
    static const DesignNote *Named(const std::vector<DesignNote> &notes, const std::string &name)
    {
        for (const auto &note : notes)
            if (note.title.substr(0, note.title.find('|')) == name) return &note;
        return nullptr;
    }

    // Gives an empty string when the body has no paragraphs, so a comparison fails instead of
    // reading front() of an empty vector.
    static std::string FirstParagraph(const admin::Database &db, NOTEID id)
    {
        const auto body = Body(db, id);
        return body.empty() ? std::string() : body.front().text;
    }
};

// An empty target with the default Init, so neither the elements nor the script are skipped.
TEST_F(TransferTest, CopiesEveryElementAndTheScriptIntoAnEmptyTarget)
{
    auto templateDb = CreateTemplate();
    CreateDatabase(kTargetPath, "Target");
    const auto templateBefore = DesignNotes(templateDb);
    // ClearLog after Init drops whatever Init logged, so Log() then holds only the transfer's
    // lines.
    ASSERT_EQ(0, Init());
    ClearLog();

    // Transfer returns 0 in every test in this file, even where steps fail. Failures show only in
    // the log.
    EXPECT_EQ(0, Transfer(1));

    EXPECT_THAT(Log(), ElementsAreArray(TransferLines(Copied, kScriptCopied)));
    const auto target = OpenDatabase(kTargetPath);
    const auto notes = DesignNotes(target);
    for (const auto &e : TavoElements()) {
        const DesignNote *copy = Named(notes, e.name);
        ASSERT_NE(nullptr, copy) << e.name;
        // The "|template" suffix proves the note came from the template rather than being created
        // some other way.
        EXPECT_EQ(std::string(e.name) + "|template", copy->title);
    }
    EXPECT_EQ(ScriptValues(templateDb), ScriptValues(target));
    // The template is reopened from its path and compared with its notes read before the transfer,
    // showing the transfer leaves it unchanged.
    EXPECT_EQ(templateBefore, DesignNotes(OpenDatabase(kTemplatePath)));
}

// name labels the test instance, overwrite goes to Transfer as is, and replaces is the outcome the
// test expects.
struct OverwriteCase {
    const char *name;
    int32_t overwrite;
    bool replaces;
};
// Lets gtest print the case by its name in failure messages instead of as raw bytes.
void PrintTo(const OverwriteCase &c, std::ostream *os) { *os << c.name; }

class OverwriteTest : public TransferTest, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(OverwriteTest, ExistingElementsAreReplacedOnlyWhenAsked)
{
    const OverwriteCase &c = GetParam();
    CreateTemplate();
    const auto before = DesignNotes(CreateEquippedTarget());
    const auto templateBefore = DesignNotes(OpenDatabase(kTemplatePath));
    // Init(1) skips the database script, so the log ends with kScriptSkipped and only the elements
    // are compared.
    ASSERT_EQ(0, Init(1));
    ClearLog();

    EXPECT_EQ(0, Transfer(c.overwrite));

    EXPECT_THAT(Log(),
                ElementsAreArray(TransferLines(c.replaces ? Replaced : Kept, kScriptSkipped)));
    const auto target = OpenDatabase(kTargetPath);
    const auto after = DesignNotes(target);
    if (!c.replaces) {
        // Without overwrite the notes compare equal to those read before, including ids and
        // titles.
        EXPECT_EQ(before, after);
    } else {
        // An equal count shows that each replaced note took the place of the old one rather than
        // being added beside it.
        ASSERT_EQ(before.size(), after.size());
        for (const auto &e : TavoElements()) {
            const DesignNote *replaced = Named(after, e.name);
            ASSERT_NE(nullptr, replaced) << e.name;
            // A different note id shows the element was deleted and created anew, not edited in
            // place.
            EXPECT_NE(Named(before, e.name)->id, replaced->id) << e.name;
            EXPECT_EQ(std::string(e.name) + "|template", replaced->title);
        }
        // Besides the title, the body must also come from the template, checked on one form.
        EXPECT_EQ("From the template: Tavo Admin",
                  FirstParagraph(target, Named(after, "Tavo Admin")->id));
    }
    EXPECT_EQ(templateBefore, DesignNotes(OpenDatabase(kTemplatePath)));
}

// Only the lowest byte of overwrite counts. 256 is 0x100, whose lowest byte is 0, so elements are
// kept. 0x7F01 has lowest byte 1, so they are replaced.
INSTANTIATE_TEST_SUITE_P(Cases, OverwriteTest,
                         ::testing::Values(OverwriteCase{"Off", 0, false},
                                           OverwriteCase{"OnlyHigherBytesSet", 256, false},
                                           OverwriteCase{"On", 1, true},
                                           OverwriteCase{"LowestByteSet", 0x7F01, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TransferTest, ElementMissingFromTemplateIsSkippedWithAnErrorLine)
{
    // According to the expected log, these two names are absent from the template: one agent and
    // one form.
    CreateTemplate({"Tavo Setup", "Tavo Send"});
    CreateDatabase(kTargetPath, "Target");
    ASSERT_EQ(0, Init(1));
    ClearLog();

    EXPECT_EQ(0, Transfer(1));

    // A missing element is skipped with an error line; its kind goes on.
    const LogLines expected{
        Info("DLL: Transfer of design elements initialized..."),
        Info("DLL: AGENT transfer:"),
        Error("DLL: Agent 'Tavo Setup' does not exists in template. Skipping..."),
        Info("DLL: Transfer of AGENTS completed"),
        Info("DLL: FORM transfer:"),
        Info("DLL: Getting & opening form 'Tavo Admin' from template..."),
        Info("DLL: Form 'Tavo Admin' successfully transffered and saved."),
        Info("DLL: Getting & opening form 'Tavo Desc' from template..."),
        Info("DLL: Form 'Tavo Desc' successfully transffered and saved."),
        Error("DLL: Form 'Tavo Send' does not exists in template. Skipping..."),
        Info("DLL: Getting & opening form 'Tavo NoWin Select' from template..."),
        Info("DLL: Form 'Tavo NoWin Select' successfully transffered and saved."),
        Info("DLL: Getting & opening form 'Tavo UN' from template..."),
        Info("DLL: Form 'Tavo UN' successfully transffered and saved."),
        Info("DLL: Transfer of FORMS completed"),
        Info("DLL: SUBFORM transfer:"),
        Info("DLL: Getting & opening subform 'Tavo Client' from template..."),
        Info("DLL: Subform 'Tavo Client' successfully transffered and saved."),
        Info("DLL: Getting & opening subform 'Tavo OCR Server ENG' from template..."),
        Info("DLL: Subform 'Tavo OCR Server ENG' successfully transffered and saved."),
        Info("DLL: Getting & opening subform 'Tavo OCR Server LOC' from template..."),
        Info("DLL: Subform 'Tavo OCR Server LOC' successfully transffered and saved."),
        Info("DLL: Transfer of SUBFORMS completed"),
        Info("DLL: SCRIPT LIBRARY transfer:"),
        Info("DLL: Getting & opening script library 'TavoGlobSprem' from template..."),
        Info("DLL: Script library 'TavoGlobSprem' successfully transffered and saved."),
        Info("DLL: Getting & opening script library 'TavoMultiLang' from template..."),
        Info("DLL: Script library 'TavoMultiLang' successfully transffered and saved."),
        Info("DLL: Transfer of SCRIPT LIBRARIES completed"),
        Info("DLL: Skipping modifications to DATABASE SCRIPT..."),
        Info("DLL: Transfer of design elements finished."),
    };
    EXPECT_THAT(Log(), ElementsAreArray(expected));
    const auto notes = DesignNotes(OpenDatabase(kTargetPath));
    // Both missing elements stay absent from the target, while the form listed after the missing
    // one is still copied.
    EXPECT_EQ(nullptr, Named(notes, "Tavo Setup"));
    EXPECT_EQ(nullptr, Named(notes, "Tavo Send"));
    EXPECT_NE(nullptr, Named(notes, "Tavo NoWin Select"));
}

TEST_F(TransferTest, NotesFailureWhileCopyingAFormEndsTheFormsOnly)
{
    CreateTemplate();
    CreateDatabase(kTargetPath, "Target");
    // Storing the note titled "Tavo Desc|template" into the target is refused. The returned value
    // is held until the test ends.
    const auto refusal = RefuseStoring(kTargetPath, "Tavo Desc|template");
    ASSERT_EQ(0, Init(1));
    ClearLog();

    EXPECT_EQ(0, Transfer(1));

    // The failure ends the forms without their closing line; the other kinds go on.
    const LogLines expected{
        Info("DLL: Transfer of design elements initialized..."),
        Info("DLL: AGENT transfer:"),
        Info("DLL: Getting & opening agent 'Tavo Setup' from template..."),
        Info("DLL: Agent 'Tavo Setup' successfully transferred and saved."),
        Info("DLL: Transfer of AGENTS completed"),
        Info("DLL: FORM transfer:"),
        Info("DLL: Getting & opening form 'Tavo Admin' from template..."),
        Info("DLL: Form 'Tavo Admin' successfully transffered and saved."),
        Info("DLL: Getting & opening form 'Tavo Desc' from template..."),
        Error("DLL: The database file could not be read or written"),
        Info("DLL: SUBFORM transfer:"),
        Info("DLL: Getting & opening subform 'Tavo Client' from template..."),
        Info("DLL: Subform 'Tavo Client' successfully transffered and saved."),
        Info("DLL: Getting & opening subform 'Tavo OCR Server ENG' from template..."),
        Info("DLL: Subform 'Tavo OCR Server ENG' successfully transffered and saved."),
        Info("DLL: Getting & opening subform 'Tavo OCR Server LOC' from template..."),
        Info("DLL: Subform 'Tavo OCR Server LOC' successfully transffered and saved."),
        Info("DLL: Transfer of SUBFORMS completed"),
        Info("DLL: SCRIPT LIBRARY transfer:"),
        Info("DLL: Getting & opening script library 'TavoGlobSprem' from template..."),
        Info("DLL: Script library 'TavoGlobSprem' successfully transffered and saved."),
        Info("DLL: Getting & opening script library 'TavoMultiLang' from template..."),
        Info("DLL: Script library 'TavoMultiLang' successfully transffered and saved."),
        Info("DLL: Transfer of SCRIPT LIBRARIES completed"),
        Info("DLL: Skipping modifications to DATABASE SCRIPT..."),
        Info("DLL: Transfer of design elements finished."),
    };
    EXPECT_THAT(Log(), ElementsAreArray(expected));
    // The forms before the refused one stay copied. The refused one and every form after it are
    // missing, because the failure ends the forms.
    const auto notes = DesignNotes(OpenDatabase(kTargetPath));
    EXPECT_NE(nullptr, Named(notes, "Tavo Admin"));
    for (const char *notCopied : {"Tavo Desc", "Tavo Send", "Tavo NoWin Select", "Tavo UN"})
        EXPECT_EQ(nullptr, Named(notes, notCopied)) << notCopied;
    // The subforms are still copied after the forms were cut short.
    EXPECT_NE(nullptr, Named(notes, "Tavo Client"));
}

TEST_F(TransferTest, ReplacedElementSurvivesACopyThatFails)
{
    CreateTemplate();
    // The target is equipped, so "Tavo Admin" exists there and the transfer must replace it.
    // Storing its template copy is refused.
    const auto before = DesignNotes(CreateEquippedTarget());
    const auto refusal = RefuseStoring(kTargetPath, "Tavo Admin|template");
    ASSERT_EQ(0, Init(1));
    ClearLog();

    EXPECT_EQ(0, Transfer(1));

    // Only these two lines: with no "exists. Deleting..." result line, the replace reports nothing
    // but the failure.
    EXPECT_THAT(LinesBetween("DLL: FORM transfer:", "DLL: SUBFORM transfer:"),
                ElementsAreArray(LogLines{
                    Info("DLL: Getting & opening form 'Tavo Admin' from template..."),
                    Error("DLL: The database file could not be read or written"),
                }));
    const auto target = OpenDatabase(kTargetPath);
    const auto after = DesignNotes(target);
    const DesignNote *kept = Named(after, "Tavo Admin");
    ASSERT_NE(nullptr, kept);
    // The kept note equals the note from before in every compared field, its id included, so the
    // delete did not take effect without the copy: the replace acts as one unit.
    EXPECT_EQ(*Named(before, "Tavo Admin"), *kept);
    // The body is the target's own, not the template's.
    EXPECT_EQ("The target's own", FirstParagraph(target, kept->id));
}

// targetEquipped chooses whether the target holds its own elements before it is made read-only.
// Both cases expect the same log and an unchanged target.
struct ReaderCase {
    const char *name;
    bool targetEquipped;
};
void PrintTo(const ReaderCase &c, std::ostream *os) { *os << c.name; }

class ReaderTargetTest : public TransferTest, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(ReaderTargetTest, EveryKindLogsTheRefusalAndNothingChanges)
{
    CreateTemplate();
    const bool equipped = GetParam().targetEquipped;
    auto target = equipped ? CreateEquippedTarget() : CreateDatabase(kTargetPath, "Target");
    // A script the target already has, so the test can show it stays as it is. The log shows the
    // transfer looks for its signature in the script's Options section and tries to add it.
    const std::string script = "'++LotusScript Development Environment:2:5:(Options):0:74\n"
                               "Option Public\n";
    target.SetDatabaseScript(script);
    // The reader entry is set after the script and the elements are written, so those writes
    // succeed first.
    target.SetAclEntry({kUser, LNACCESSLEVEL_READER});
    const auto before = DesignNotes(target);
    // The default Init does not skip the script, so the refused script change is logged too.
    ASSERT_EQ(0, Init());
    ClearLog();

    EXPECT_EQ(0, Transfer(1));

    // The refused copy or delete drops the result line in hand and ends its kind.
    const LogLines expected{
        Info("DLL: Transfer of design elements initialized..."),
        Info("DLL: AGENT transfer:"),
        Info("DLL: Getting & opening agent 'Tavo Setup' from template..."),
        Error("DLL: You are not authorized to perform that operation"),
        Info("DLL: FORM transfer:"),
        Info("DLL: Getting & opening form 'Tavo Admin' from template..."),
        Error("DLL: You are not authorized to perform that operation"),
        Info("DLL: SUBFORM transfer:"),
        Info("DLL: Getting & opening subform 'Tavo Client' from template..."),
        Error("DLL: You are not authorized to perform that operation"),
        Info("DLL: SCRIPT LIBRARY transfer:"),
        Info("DLL: Getting & opening script library 'TavoGlobSprem' from template..."),
        Error("DLL: You are not authorized to perform that operation"),
        Info("DLL: Modifying DATABASE SCRIPT..."),
        Info("DLL: Tavo design element signature not found in 'Options' section. Adding..."),
        Error("DLL: You are not authorized to perform that operation"),
        Info("DLL: Transfer of design elements finished."),
    };
    EXPECT_THAT(Log(), ElementsAreArray(expected));
    const auto after = OpenDatabase(kTargetPath);
    // Nothing was written: the notes are as before and the script keeps its single value.
    EXPECT_EQ(before, DesignNotes(after));
    EXPECT_EQ(std::vector<std::string>{script}, ScriptValues(after));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReaderTargetTest,
                         ::testing::Values(ReaderCase{"EmptyTarget", false},
                                           ReaderCase{"EquippedTarget", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// skipDatabaseScript goes to Init as is, and skips is the outcome the test expects.
struct SkipCase {
    const char *name;
    int32_t skipDatabaseScript;
    bool skips;
};
void PrintTo(const SkipCase &c, std::ostream *os) { *os << c.name; }

class SkipScriptTest : public TransferTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipScriptTest, OnlyTheLowestByteOfTheSkipFlagCounts)
{
    const SkipCase &c = GetParam();
    CreateTemplate();
    CreateDatabase(kTargetPath, "Target");
    ASSERT_EQ(0, Init(c.skipDatabaseScript));
    ClearLog();

    EXPECT_EQ(0, Transfer(1));

    EXPECT_THAT(Log(),
                ElementsAreArray(TransferLines(Copied, c.skips ? kScriptSkipped : kScriptCopied)));
    // ScriptValues gives no value when the target has no database script. That is true exactly
    // when the script was skipped, because the empty target had none before.
    EXPECT_EQ(c.skips, !ScriptValues(OpenDatabase(kTargetPath)).has_value());
}

// Like overwrite, only the lowest byte counts: 256 has lowest byte 0, so the script is copied.
INSTANTIATE_TEST_SUITE_P(Cases, SkipScriptTest,
                         ::testing::Values(SkipCase{"Set", 1, true},
                                           SkipCase{"OnlyHigherBytesSet", 256, false},
                                           SkipCase{"Clear", 0, false}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace graft_test
