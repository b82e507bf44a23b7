// The critical start-up errors: a missing Domino session class or a missing ComLayer shows its
// boxes and ends the program. Each case runs in a child process (a death test), because a
// termination request stays with the application object for the rest of the process.
#include <cstdio>
#include <cstdlib>

#include "com/objbase.h"
#include "outfitter/main_form.h"
#include "test_support/com_servers.h"
#include "test_support/program_folder.h"
#include "test_support/program_run.h"
#include "test_support/temp_registry.h"
#include "test_support/temp_workstation.h"
#include "vcl_test_support.h"
#include "win/message_box_recorder.h"

using namespace outfitter;
using namespace vcl;

namespace {

constexpr const char *kNoSession =
    "Error loading Notes/Domino COM layer interfaces. Application cannot run!";
constexpr const char *kNoInitialization =
    "Error initializing Notes/Domino session. (wrong password?)";
constexpr const char *kNoComLayer =
    "Error loading ComLayer ActiveX package. Application cannot run!";

// Calls a registration export of a module beside the test program, as regsvr does.
void CallServerExport(const char *module, const char *name)
{
    HMODULE handle = LoadLibraryA((test_support::ProgramFolder() / module).c_str());
    ASSERT_NE(handle, nullptr) << module;
    auto function = reinterpret_cast<HRESULT(WINAPI *)()>(GetProcAddress(handle, name));
    ASSERT_NE(function, nullptr) << name;
    EXPECT_EQ(function(), S_OK) << module << " " << name;
    FreeLibrary(handle);
}

struct StartCase {
    const char *what;
    std::vector<const char *> unregistered;  // modules whose classes are taken out again
    std::vector<const char *> boxes;
};

void PrintTo(const StartCase &c, std::ostream *out) { *out << c.what; }

class StartupTest : public VclTest, public ::testing::WithParamInterface<StartCase> {};

// In the child: starts the main window, then reports by its exit code whether the boxes and
// the termination request were as expected (details on stderr).
void StartAndReport(const StartCase &c)
{
    test_support::TempRegistry registry;
    test_support::TempWorkstation workstation("CN=Ana Admin/O=Acme");
    if (CoInitialize(nullptr) != S_OK) std::_Exit(10);
    test_support::RegisterComServers(test_support::ProgramFolder());
    for (const char *module : c.unregistered) {
        CallServerExport(module, "DllUnregisterServer");
    }
    win::message_box_recorder::Clear();
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
        ModalHook::AnswerMessageBox(IDOK);
    }
    auto window = CreateForm<TMainForm>();
    bool ok = Application->Terminated();
    const auto boxes = win::message_box_recorder::Records();
    ok = ok && boxes.size() == c.boxes.size();
    for (std::size_t i = 0; ok && i < boxes.size(); ++i) {
        ok = boxes[i].text == c.boxes[i] && boxes[i].caption == "Critical error..." &&
             boxes[i].type == (MB_OK | MB_ICONERROR);
    }
    for (const auto &box : boxes) {
        std::fprintf(stderr, "box: %s | %s\n", box.caption.c_str(), box.text.c_str());
    }
    // The remaining steps still ran: the log ends with "Ready".
    const int lines = window->ProgressLog->Lines().Count();
    ok = ok && lines == 1 &&
         window->ProgressLog->Lines()[0].find("   INFO: Ready") != std::string::npos;
    window.reset();
    std::_Exit(ok ? 0 : 1);
}

TEST_P(StartupTest, ShowsItsBoxesAndAsksTheProgramToEnd)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartAndReport(GetParam()), ::testing::ExitedWithCode(0), "");
}

// The program itself, with nothing registered: its boxes come and go (nobody can answer them
// on the offscreen platform) and it ends instead of entering its message loop.
TEST(ProgramStartTest, TheProgramEndsAfterACriticalStartupError)
{
    test_support::TempRegistry registry;
    test_support::TempWorkstation workstation("CN=Ana Admin/O=Acme");
    test_support::RunOptions options;
    options.environment = {{"QT_QPA_PLATFORM", "offscreen"}};
    const auto run =
        test_support::RunProgram(test_support::ProgramFolder() / "DbOutfitter", {}, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(MissingClasses, StartupTest,
                         ::testing::Values(StartCase{"nothing registered",
                                                     {"DominoObjects.dll", "ComLayer.ocx"},
                                                     {kNoSession, kNoInitialization, kNoComLayer}},
                                           StartCase{"no session class",
                                                     {"DominoObjects.dll"},
                                                     {kNoSession, kNoInitialization}},
                                           StartCase{
                                               "no ComLayer", {"ComLayer.ocx"}, {kNoComLayer}}),
                         [](const auto &info) {
                             std::string name = info.param.what;
                             for (char &ch : name) {
                                 if (ch == ' ') ch = '_';
                             }
                             return name;
                         });

}  // namespace
