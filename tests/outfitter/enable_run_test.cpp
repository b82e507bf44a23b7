// The enable-database run of the main window with the real DesignGraft.dll beside the test
// program, on the demo workstation: the log from the separator line to "Ready", the options
// passed through, failures of the engine and of the wizard, and what the target holds
// afterwards. A failing transfer, a missing export and a missing library need a library of
// their own beside the program: run_alone_test.cpp. The windows are made without their
// creation handler (no COM objects): the run itself needs none.
#include <algorithm>
#include <fstream>

#include "notes/fault_injection.h"
#include "outfitter/main_form.h"
#include "outfitter/post_install_step1.h"
#include "outfitter_fixture.h"
#include "test_support/files.h"
#include "vcl_test_support.h"

using namespace outfitter;
using namespace vcl;

namespace {

constexpr const char *kTarget = "apps/orders.nsf";

class EnableRunTest : public VclTest {
protected:
    void SetUp() override
    {
        VclTest::SetUp();
        window.reset(new TMainForm);
        window->TmplDbPath = "tavo.ntf";
        window->TargDbPath = kTarget;
        window->RunPostInstall->SetChecked(false);
        order = workstation.FormNoteId(kTarget, "Order");
        invoice = workstation.FormNoteId(kTarget, "Invoice");
    }

    // Runs the enable button and gives the lines it logged, without time stamps.
    std::vector<std::string> Run()
    {
        const int first = window->ProgressLog->Lines().Count();
        window->EnableDbBtn->Click();
        return LogWithoutStamps(*window->ProgressLog, first);
    }

    bool FormEndsWithClientSubform(std::int32_t noteId) const
    {
        const std::string shown = workstation.Nsfadmin({"show", kTarget, std::to_string(noteId)});
        const auto lastLine = shown.substr(shown.find_last_of('\n', shown.size() - 2) + 1);
        return lastLine.find("subform") != std::string::npos &&
               lastLine.find("Tavo Client") != std::string::npos;
    }

    DemoWorkstation workstation;
    FormPtr<TMainForm> window;
    std::int32_t order = 0;
    std::int32_t invoice = 0;
};

std::string NoteIdHex(std::int32_t noteId)
{
    char text[16];
    std::snprintf(text, sizeof text, "NT%08X", static_cast<unsigned>(noteId));
    return text;
}

// The engine's own test of the same pass lists the lines between the separator and "Ready".
std::vector<std::string> ExpectedCompleteRun(std::int32_t order, std::int32_t invoice)
{
    std::vector<std::string> lines{"INFO: "};
    std::ifstream expected(OUTFITTER_EXPECTED_RUN_LOG);
    for (std::string line; std::getline(expected, line);) {
        for (const auto &[mark, id] : {std::pair{"@ORDER@", order}, {"@INVOICE@", invoice}}) {
            if (const auto at = line.find(mark); at != std::string::npos) {
                line.replace(at, std::string(mark).size(), NoteIdHex(id));
            }
        }
        lines.push_back(line);
    }
    return lines;
}

bool Contains(const std::vector<std::string> &lines, const std::string &text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string &line) {
        return line.find(text) != std::string::npos;
    });
}

TEST_F(EnableRunTest, ACompleteRunLogsTheEnginesLinesBetweenItsOwnAndGraftsTheTarget)
{
    window->ChosenFormIds = {std::to_string(order), std::to_string(invoice)};
    EXPECT_EQ(Run(), ExpectedCompleteRun(order, invoice));

    const std::string listing = workstation.Nsfadmin({"list", kTarget});
    for (const char *element :
         {"Tavo Setup", "Tavo Admin", "Tavo Client", "TavoGlobSprem", "TavoMultiLang"}) {
        EXPECT_NE(listing.find(element), std::string::npos) << element;
    }
    EXPECT_NE(workstation.Nsfadmin({"script", kTarget}).find("TavoDatabaseOpen"),
              std::string::npos);
    EXPECT_TRUE(FormEndsWithClientSubform(order));
    EXPECT_TRUE(FormEndsWithClientSubform(invoice));
    // Nothing of the run stays: the same selection runs again.
    EXPECT_EQ(window->ChosenFormIds.size(), 2u);
    EXPECT_EQ(Run().back(), "INFO: Ready");
}

TEST_F(EnableRunTest, WithoutChosenFormsNoFormIsTouched)
{
    const auto lines = Run();
    EXPECT_FALSE(Contains(lines, "SUBFORM insertion")) << "no insertion call";
    EXPECT_FALSE(Contains(lines, "ERROR"));
    EXPECT_EQ(lines.back(), "INFO: Ready");
    EXPECT_FALSE(FormEndsWithClientSubform(order));
}

TEST_F(EnableRunTest, TheCheckBoxesArePassedThrough)
{
    window->SkipDBScript->SetChecked(true);
    auto lines = Run();
    EXPECT_TRUE(Contains(lines, "DLL: Skipping modifications to DATABASE SCRIPT..."));
    EXPECT_FALSE(Contains(lines, "DLL: Modifying DATABASE SCRIPT..."));
    EXPECT_TRUE(Contains(lines, "exists. Deleting and creating new one...") ||
                !Contains(lines, "already exists. Skipping..."))
        << "overwrite is checked";

    window->OverwriteCheck->SetChecked(false);
    lines = Run();
    EXPECT_TRUE(Contains(lines, "already exists. Skipping..."));
    EXPECT_FALSE(Contains(lines, "Deleting and creating new one..."));
}

TEST_F(EnableRunTest, EngineFailuresEndTheRunWithTheirLineAndStillTerminate)
{
    const struct {
        const char *what;
        std::function<void(TMainForm &)> prepare;
        notes::testing::WriteFailure failure;
        const char *errorLine;
        const char *absent;
    } cases[] = {
        {"initialisation",
         [](TMainForm &w) { w.TmplDbPath = "missing.ntf"; },
         {},
         "ERROR: Error loading/initializing neccesary functions form 'DesignGraft.dll' library.",
         "DLL: Transfer of design elements initialized..."},
        {"insertion",
         nullptr,
         // Every write of a note fails: the engine reports each transfer step and goes on,
         // but its insertion call fails.
         {notes::testing::WriteKind::Note, notes::testing::WriteFault::IoError, "", 0},
         "ERROR: Error inserting 'Tavo Client' subform to selected forms. Aborting...",
         "Writting settings"},
    };
    for (const auto &c : cases) {
        DemoWorkstation fresh;
        window->TmplDbPath = "tavo.ntf";
        window->ChosenFormIds = {std::to_string(fresh.FormNoteId(kTarget, "Order"))};
        window->RunPostInstall->SetChecked(true);  // skipped after any failure
        if (c.prepare) {
            c.prepare(*window);
        }
        std::optional<notes::testing::FailingWrites> failing;
        if (c.failure.times == 0) {
            failing.emplace(fresh.DataFolder() / kTarget, c.failure);
        }
        const auto lines = Run();
        const auto error = std::find(lines.begin(), lines.end(), c.errorLine);
        ASSERT_NE(error, lines.end()) << c.what << ":\n" << testing::PrintToString(lines);
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [](const std::string &l) { return l.rfind("ERROR: Error", 0) == 0; }),
            1)
            << c.what << ": only the failed step's own line";
        EXPECT_FALSE(Contains(lines, c.absent)) << c.what;
        EXPECT_TRUE(Contains(std::vector<std::string>(error, lines.end()),
                             "DLL: Notes/Domino session terminated."))
            << c.what << ": DesignGraftTerm runs after the failure";
        EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
                  (std::vector<std::string>{"INFO: 'DesignGraft.dll' library succefully unloaded.",
                                            "INFO: Ready"}))
            << c.what;
    }
}

TEST_F(EnableRunTest, AnErrorInsideTheWizardIsLoggedAndTheLibraryStillReleased)
{
    window->RunPostInstall->SetChecked(true);
    ModalHook::Next()
        .Inspect([](TForm &form) {
            auto &step1 = dynamic_cast<TStep1Dlg &>(form);
            step1.DbServer = "Local";
            step1.Repaint();
        })
        .Type("SrvAddress", "tavo.example.com")
        .Click("NextBtn");
    ModalHook::Next().Click("NextBtn");
    ModalHook::Next().Click("NextBtn");
    ModalHook::Next().Click("NextBtn");
    const auto lines = Run();
    // No target was ever committed here, so there is no profile document to write.
    const auto writing =
        std::find(lines.begin(), lines.end(), "INFO: Writting settings to database...");
    ASSERT_NE(writing, lines.end());
    ASSERT_NE(writing + 1, lines.end());
    EXPECT_EQ(writing[1].rfind("ERROR: ", 0), 0u) << writing[1];
    EXPECT_TRUE(Contains(std::vector<std::string>(writing, lines.end()),
                         "DLL: Notes/Domino session terminated."));
    EXPECT_EQ(lines.back(), "INFO: Ready");
}

}  // namespace
