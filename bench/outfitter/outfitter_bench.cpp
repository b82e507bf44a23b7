// Speed of DbOutfitter, each figure against a floor measured in the same run:
//  - start-up to the "Ready" line (the splash, the main window, COM activation of the Domino
//    objects and of ComLayer, the session), against creating the two objects through
//    CoCreateInstance alone;
//  - one complete enable run of the main window on the demo target (two forms chosen, no
//    wizard), against the engine's bare run through its four exports.
// Every run starts from a fresh copy of the demo target.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "com/objbase.h"
#include "comlayer/ComLayer_TLB.h"
#include "designgraft/designgraft.h"
#include "designgraft/engine_binding.h"
#include "notesapi/domino.h"
#include "outfitter/main_form.h"
#include "outfitter/program.h"

namespace fs = std::filesystem;
using namespace outfitter;
using namespace vcl;

namespace {

constexpr int kStarts = 20;
constexpr int kRuns = 5;

// Resolves the running binary's folder, so nsfadmin and the two server modules are found next to
// the bench wherever it is started from.
fs::path BinFolder() { return fs::canonical("/proc/self/exe").parent_path(); }

struct Bench {
    // The pid in the folder name keeps runs that happen at the same time apart.
    fs::path root = fs::temp_directory_path() / ("outfitter-bench-" + std::to_string(getpid()));
    fs::path data = root / "ws" / "data";
    fs::path pristineTarget = root / "orders-pristine.nsf";
    fs::path target = data / "apps" / "orders.nsf";
};

// Built once, so every caller sees the same pid-based paths.
const Bench &TheBench()
{
    static const Bench bench;
    return bench;
}

// Exits the whole program with status 1 on the first failed check, after printing what failed.
void Require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "outfitter_bench: %s\n", what);
        std::exit(1);
    }
}

void CallServerExport(const char *module, const char *name)
{
    HMODULE handle = LoadLibraryA((BinFolder() / module).c_str());
    Require(handle != nullptr, module);
    auto function = reinterpret_cast<HRESULT(WINAPI *)()>(GetProcAddress(handle, name));
    // Calls the export with no arguments and requires S_OK from it.
    Require(function != nullptr && function() == S_OK, name);
    FreeLibrary(handle);
}

void BuildWorkstation()
{
    const Bench &bench = TheBench();
    fs::create_directories(bench.root);
    const std::string command = (BinFolder() / "nsfadmin").string() + " workstation " +
                                (bench.root / "ws").string() + " > /dev/null";
    // Output is discarded; only the exit status is checked.
    Require(std::system(command.c_str()) == 0, "nsfadmin workstation failed");
    setenv("NOTES_INI", (bench.root / "ws" / "notes.ini").c_str(), 1);
    setenv("COM_REGISTRY", (bench.root / "registry").c_str(), 1);
    // Keeps the target as nsfadmin built it, so FreshTarget can restore it before each timed run.
    // copy_file throws if the target is missing or the pristine copy already exists.
    fs::copy_file(bench.target, bench.pristineTarget);
    CallServerExport("DominoObjects.dll", "DllRegisterServer");
    CallServerExport("ComLayer.ocx", "DllRegisterServer");
}

void FreshTarget()
{
    fs::copy_file(TheBench().pristineTarget, TheBench().target,
                  fs::copy_options::overwrite_existing);
}

// Seconds per call of `body`, over `count` calls, `prepare` untimed before each.
double SecondsEach(int count, const std::function<void()> &prepare,
                   const std::function<void()> &body)
{
    std::chrono::duration<double> total{0};
    for (int i = 0; i < count; ++i) {
        if (prepare) prepare();
        const auto start = std::chrono::steady_clock::now();
        body();
        total += std::chrono::steady_clock::now() - start;
    }
    return total.count() / count;
}

void CreateTwoObjects()
{
    IUnknown *session = nullptr;
    IUnknown *utilities = nullptr;
    Require(CoCreateInstance(CLSID_NotesSession, nullptr, CLSCTX_INPROC_SERVER, IID_ISession,
                             reinterpret_cast<void **>(&session)) == S_OK,
            "the session class is not registered");
    Require(CoCreateInstance(CLSID_NotesUtilities, nullptr, CLSCTX_INPROC_SERVER,
                             IID_INotesUtilities, reinterpret_cast<void **>(&utilities)) == S_OK,
            "ComLayer is not registered");
    // Both objects are released before returning, so each of the 20 calls creates them anew.
    utilities->Release();
    session->Release();
}

void StartToReady()
{
    auto splash = ShowSplash();
    auto window = CreateForm<TMainForm>();
    // The splash is dropped only after the main window exists.
    splash.reset();
    Require(window->ProgressLog->Lines().Count() == 1 && !Application->Terminated(),
            "the start did not end with the Ready line");
}

// The decimal note IDs of the demo target's first two forms, as nsfadmin lists them.
std::vector<std::string> TwoFormIds()
{
    const std::string command = "cd " + TheBench().data.string() + " && " +
                                (BinFolder() / "nsfadmin").string() + " list apps/orders.nsf";
    FILE *listing = popen(command.c_str(), "r");
    Require(listing != nullptr, "nsfadmin list failed");
    std::vector<std::string> ids;
    char kind[64];
    char id[64];
    char rest[1024];
    // Stops after two form lines. The id field loses its first two characters and the remainder is
    // read as hexadecimal; for example, "0x102" becomes "258".
    while (ids.size() < 2 && std::fscanf(listing, "%63s %63s %1023[^\n]", kind, id, rest) == 3) {
        if (std::string(kind) == "form") {
            ids.push_back(std::to_string(std::stoul(std::string(id).substr(2), nullptr, 16)));
        }
    }
    pclose(listing);
    Require(ids.size() == 2, "the demo target has fewer than two forms");
    return ids;
}

// Log callback that ignores every line, so the engine's output costs nothing extra.
void WINAPI DiscardLine(const char *, int32_t) {}

void BareEngineRun(const std::string &idList, int32_t count)
{
    HMODULE module = LoadLibraryA("DesignGraft.dll");
    Require(module != nullptr, "DesignGraft.dll not found");
    auto init =
        reinterpret_cast<decltype(&DesignGraftInit)>(GetProcAddress(module, "DesignGraftInit"));
    auto term =
        reinterpret_cast<decltype(&DesignGraftTerm)>(GetProcAddress(module, "DesignGraftTerm"));
    auto transfer = reinterpret_cast<decltype(&TavoTransferDesignElements)>(
        GetProcAddress(module, "TavoTransferDesignElements"));
    auto insert = reinterpret_cast<decltype(&TavoInsertTavoClientSubform)>(
        GetProcAddress(module, "TavoInsertTavoClientSubform"));
    Require(init && term && transfer && insert, "an export is missing");
    // The && chain stops at the first non-zero result, and Require then exits the program.
    Require(init("", "tavo.ntf", "", "apps/orders.nsf", DiscardLine, 0) == 0 && transfer(1) == 0 &&
                insert(idList.c_str(), count) == 0,
            "the engine's run failed");
    // term runs before FreeLibrary, so each of the five runs loads and initializes the module
    // afresh.
    term();
    FreeLibrary(module);
}

}  // namespace

int main()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::printf("Building the bench workstation...\n");
    BuildWorkstation();
    Application->Initialize();
    Require(CoInitialize(nullptr) == S_OK, "CoInitialize failed");

    const double floorStart = SecondsEach(kStarts, nullptr, CreateTwoObjects);
    const double start = SecondsEach(kStarts, nullptr, StartToReady);

    // One window is reused for all five enable runs, with its paths and choices set directly
    // instead of through dialogs.
    FormPtr<TMainForm> window(new TMainForm);
    window->TmplDbPath = "tavo.ntf";
    window->TargDbPath = "apps/orders.nsf";
    window->RunPostInstall->SetChecked(false);
    window->ChosenFormIds = TwoFormIds();
    // The same ID text and count of 2 drive the floor, so both runs transfer the same two forms.
    const std::string idList = designgraft::FormIdListText(window->ChosenFormIds);
    // FreshTarget restores the pristine target before each run, untimed, so no run starts from a
    // target an earlier run has already changed.
    const double floorRun = SecondsEach(kRuns, FreshTarget, [&] { BareEngineRun(idList, 2); });
    const double run = SecondsEach(kRuns, FreshTarget, [&] { window->EnableDbBtn->Click(); });
    window.reset();

    // For example, 30 ms against a 10 ms floor prints 3.00x.
    std::printf("\nStart-up to Ready: %.2f ms (floor: two objects created %.2f ms), %.2fx\n",
                start * 1e3, floorStart * 1e3, start / floorStart);
    std::printf("Enable run:        %.2f ms (floor: the engine's bare run %.2f ms), %.2fx\n",
                run * 1e3, floorRun * 1e3, run / floorRun);
    CoUninitialize();
    std::error_code error;
    fs::remove_all(TheBench().root, error);
    return 0;
}
