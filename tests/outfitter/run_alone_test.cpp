// The enable run in a folder of its own, with a recording DesignGraft.dll, one that lacks an
// export, or none: the calls made, their arguments, and the lines around each failure.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "test_support/program_folder.h"
#include "test_support/program_run.h"
#include "test_support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// The expected lines are spelled exactly as the program writes them, because the log is compared
// line for line.
constexpr const char *kLoaded = "INFO: 'DesignGraft.dll' library succefully loaded.";
constexpr const char *kInitialized = "INFO: 'DesignGraft.dll' library succefully initialized.";
constexpr const char *kUnloaded = "INFO: 'DesignGraft.dll' library succefully unloaded.";
constexpr const char *kBindError =
    "ERROR: Error loading/initializing neccesary functions form 'DesignGraft.dll' library.";

// Which DesignGraft.dll the folder gets: none, the recording library with all four exports, or the
// recording library built without the insertion export.
enum class Library {
    None,
    Recording,
    WithoutInsert
};

// One run. `fails` is passed as OUTFITTER_GRAFT_FAILS, `arguments` go to outfitter_run_alone,
// `log` is the expected stdout, and `calls` is the expected order of the "call:" lines on stderr.
struct AloneCase {
    const char *what;
    Library library;
    const char *fails;  // the call the recording library fails, "" for none
    std::vector<std::string> arguments;
    Lines log;
    Lines calls;  // the library's exports in the order called
};

// Lets gtest name a failing parameter by its `what` text instead of dumping the struct's bytes.
void PrintTo(const AloneCase &c, std::ostream *out) { *out << c.what; }

// The program, the platform libraries it loads and the chosen DesignGraft.dll, copied into a
// fresh folder.
class AloneFolder {
public:
    // Every lib*.so from the program folder is copied, so the copied program finds its platform
    // libraries beside it in the fresh folder.
    explicit AloneFolder(Library library)
    {
        const fs::path bin = test_support::ProgramFolder();
        for (const auto &entry : fs::directory_iterator(bin)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("lib", 0) == 0 && entry.path().extension() == ".so") {
                fs::copy_file(entry.path(), folder_.Path() / name);
            }
        }
        fs::copy_file(bin / "outfitter_run_alone", Program());
        if (library != Library::None) {
            // The shared object is copied under the bare name DesignGraft.dll, which the program
            // looks up beside its executable first.
            fs::copy_file(bin / "recording" /
                              (library == Library::Recording ? "recording_graft.so"
                                                             : "recording_graft_without_insert.so"),
                          folder_.Path() / "DesignGraft.dll");
        }
    }
    fs::path Program() const { return folder_.Path() / "outfitter_run_alone"; }

private:
    // A fresh folder for each case, so a library copied for one case is never seen by another.
    test_support::TempFolder folder_{"outfitter-alone"};
};

class RunAloneTest : public ::testing::TestWithParam<AloneCase> {};

TEST_P(RunAloneTest, LogsTheCallsAndTheLinesAroundThem)
{
    const AloneCase &c = GetParam();
    AloneFolder folder(c.library);
    test_support::RunOptions options;
    // An empty `fails` matches none of the names the recording library compares against, so every
    // call succeeds. The offscreen platform lets the window be created without a display.
    options.environment = {{"OUTFITTER_GRAFT_FAILS", c.fails}, {"QT_QPA_PLATFORM", "offscreen"}};
    const auto run = test_support::RunProgram(folder.Program(), c.arguments, options);
    // run_alone returns 0 after any run, even a failed one; a non-zero code here means a usage
    // error (2) or a crash, and stderr is printed to show which.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Lines log;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) {
        log.push_back(line);
    }
    EXPECT_EQ(log, c.log) << c.what;
    Lines calls;
    std::istringstream err(run.err);
    for (std::string line; std::getline(err, line);) {
        // Only lines that start with "call: " are kept, with that six-character prefix removed;
        // anything else on stderr is ignored.
        if (line.rfind("call: ", 0) == 0) calls.push_back(line.substr(6));
    }
    EXPECT_EQ(calls, c.calls) << c.what;
}

// Empty server arguments mean local databases. "258,1030" chooses two forms, SKIP is 0 and
// OVERWRITE is 1. The expected Insert line "258:1030 2" shows the program joining the IDs with ':'
// and passing a count of 2.
const std::vector<std::string> kLocalRun = {"",         "tavo.ntf", "", "apps\\orders.nsf",
                                            "258,1030", "0",        "1"};

// Once the library has loaded, every case ends with the termination call and the unload line
// whatever failed; all seven cases end with "INFO: Ready". Only the absent library skips
// termination and unloading.
INSTANTIATE_TEST_SUITE_P(
    Runs, RunAloneTest,
    ::testing::Values(
        AloneCase{"library absent",
                  Library::None,
                  "",
                  kLocalRun,
                  {"INFO: ",
                   "ERROR: Error loading 'DesignGraft.dll' library. This library is needed for "
                   "normal operation.",
                   "INFO: Ready"},
                  {}},
        AloneCase{"an export missing",
                  Library::WithoutInsert,
                  "",
                  kLocalRun,
                  // Termination is called although nothing was initialised (and so has no
                  // callback to log through).
                  {"INFO: ", kLoaded, kBindError, kUnloaded, "INFO: Ready"},
                  {"DesignGraftTerm"}},
        AloneCase{"initialisation failed",
                  Library::Recording,
                  "init",
                  kLocalRun,
                  {"INFO: ", kLoaded, "INFO: DLL: Init |tavo.ntf||apps\\orders.nsf|0", kBindError,
                   "INFO: DLL: Term", kUnloaded, "INFO: Ready"},
                  {"DesignGraftInit", "DesignGraftTerm"}},
        AloneCase{"transfer failed",
                  Library::Recording,
                  "transfer",
                  kLocalRun,
                  {"INFO: ", kLoaded, "INFO: DLL: Init |tavo.ntf||apps\\orders.nsf|0", kInitialized,
                   "INFO: DLL: Transfer 1",
                   "ERROR: Error transferring Tavo design elements to target database. Aborting...",
                   "INFO: DLL: Term", kUnloaded, "INFO: Ready"},
                  {"DesignGraftInit", "TavoTransferDesignElements", "DesignGraftTerm"}},
        AloneCase{"insertion failed",
                  Library::Recording,
                  "insert",
                  kLocalRun,
                  {"INFO: ", kLoaded, "INFO: DLL: Init |tavo.ntf||apps\\orders.nsf|0", kInitialized,
                   "INFO: DLL: Transfer 1", "INFO: DLL: Insert 258:1030 2",
                   "ERROR: Error inserting 'Tavo Client' subform to selected forms. Aborting...",
                   "INFO: DLL: Term", kUnloaded, "INFO: Ready"},
                  {"DesignGraftInit", "TavoTransferDesignElements", "TavoInsertTavoClientSubform",
                   "DesignGraftTerm"}},
        AloneCase{"options and servers passed through, one form",
                  Library::Recording,
                  "",
                  {"CN=Hub/O=Acme", "tavo.ntf", "CN=Mail01/O=Acme", "apps\\helpdesk.nsf", "258",
                   "1", "0"},
                  {"INFO: ", kLoaded,
                   "INFO: DLL: Init CN=Hub/O=Acme|tavo.ntf|CN=Mail01/O=Acme|apps\\helpdesk.nsf|1",
                   kInitialized, "INFO: DLL: Transfer 0", "INFO: DLL: Insert 258 1",
                   "INFO: DLL: Term", kUnloaded, "INFO: Ready"},
                  {"DesignGraftInit", "TavoTransferDesignElements", "TavoInsertTavoClientSubform",
                   "DesignGraftTerm"}},
        AloneCase{"no form chosen: no insertion call",
                  Library::Recording,
                  "",
                  {"", "tavo.ntf", "", "apps\\orders.nsf", "-", "0", "1"},
                  {"INFO: ", kLoaded, "INFO: DLL: Init |tavo.ntf||apps\\orders.nsf|0", kInitialized,
                   "INFO: DLL: Transfer 1", "INFO: DLL: Term", kUnloaded, "INFO: Ready"},
                  {"DesignGraftInit", "TavoTransferDesignElements", "DesignGraftTerm"}}),
    [](const auto &info) {
        // Turns `what` into a valid test name by replacing each non-alphanumeric character with
        // '_'; for example, "library absent" becomes library_absent. The cast to unsigned char
        // keeps isalnum defined for bytes above 127.
        std::string name = info.param.what;
        for (char &ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

}  // namespace
