// Speed of the picker library, each figure against a floor measured in the same run:
//  - filling the database store (the entries BuildDatabaseStore adds for a server's list) and
//    showing it in the tree view, for 10,000 databases in 100 folders, 50,000 in 500 folders
//    and 50,000 in one folder, in a shuffled order of titles. A folder's entries are kept
//    sorted, yet one folder of 50,000 should cost no more than 3x the same number spread over
//    500 folders; the peak memory of the process is printed after each;
//  - TavoGetForms on a database of 5,000 forms, against reading the same names, alias texts
//    and note IDs through the LN classes alone (the same opens of the forms' notes).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_support/ratio_reporter.h"
#include "database_store.h"
#include "database_tree.h"
#include "notes/admin.h"
#include "notesapi/lncpp.h"
#include "notespickers/notes_pickers.h"
#include "vcl/vcl.h"

namespace {

namespace fs = std::filesystem;
namespace admin = notes::admin;

// Number of form notes Bench() writes into the forms database; BM_TavoGetForms also treats any
// other returned count as a failure.
constexpr int kForms = 5000;
constexpr const char *kUser = "CN=Bench/O=Acme";
constexpr const char *kFormsDatabase = "forms.nsf";

// Three parallel vectors: index i of each describes the same entry, because MakeListing pushes to
// all three in one loop iteration and StoreAndTree reads them by the same index.
struct Listing {
    std::vector<std::u16string> paths;
    std::vector<std::u16string> titles;
    std::vector<std::u16string> hints;
};

std::u16string Ascii(const std::string &text) { return std::u16string(text.begin(), text.end()); }

// count entries spread evenly over folders, titles in a shuffled order.
Listing MakeListing(int count, int folders)
{
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        order[static_cast<std::size_t>(i)] = i;
    // The fixed seed gives the same shuffled order on every run, so the figures can be compared
    // from run to run and between the two 50,000-entry benchmarks.
    std::shuffle(order.begin(), order.end(), std::mt19937(1234));
    Listing listing;
    for (int i : order) {
        // With more than one folder, entry i goes to folder i % folders; for example, with 100
        // folders entry 4321 lands in "folder21\", and each folder gets count / folders entries.
        // With one folder there is no prefix, so every entry is at the top level.
        const std::string folder = folders > 1 ? "folder" + std::to_string(i % folders) + "\\" : "";
        // Indexes divisible by 7 get ".ntf" and all others ".nsf"; for example, db14.ntf but
        // db15.nsf.
        const std::string path = folder + "db" + std::to_string(i) + (i % 7 ? ".nsf" : ".ntf");
        const std::string title = "Database number " + std::to_string(i);
        listing.paths.push_back(Ascii(path));
        listing.titles.push_back(Ascii(title));
        // The hint is built from the title and path that were just pushed, so all three vectors
        // stay aligned. It is computed here so that its cost falls outside the timed loop.
        listing.hints.push_back(pickers::EntryHint(listing.titles.back(), listing.paths.back()));
    }
    return listing;
}

// ru_maxrss is the highest resident size the process has reached so far and never goes down. A
// later benchmark's figure can therefore reflect an earlier benchmark's peak.
long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void StoreAndTree(benchmark::State &state, int count, int folders)
{
    // The listing, the form and the store are set up before the state loop, so their cost is not
    // timed.
    const Listing listing = MakeListing(count, folders);
    vcl::TForm form;
    auto *tree = new vcl::TTreeView(&form);
    pickers::DatabaseStore store;
    for (auto _ : state) {
        // Both the tree and the store are emptied at the start of each iteration, so each of the
        // three iterations fills them from nothing instead of building on the previous iteration's
        // contents.
        tree->Items().Clear();
        store.Reset();
        for (std::size_t i = 0; i < listing.paths.size(); ++i)
            pickers::AddDatabaseEntry(store, listing.paths[i], listing.titles[i], listing.hints[i]);
        pickers::FillDatabaseTree("Local", store, *tree);
        // Passing the item count through DoNotOptimize keeps the filled tree from being treated as
        // unused.
        benchmark::DoNotOptimize(tree->Items().Count());
    }
    // Converts KiB to MB; for example, 204800 KiB is reported as 200.0.
    state.counters["peak_MB"] = static_cast<double>(PeakKilobytes()) / 1024.0;
}

void BM_Store10000In100Folders(benchmark::State &state) { StoreAndTree(state, 10000, 100); }
void BM_Store50000In500Folders(benchmark::State &state) { StoreAndTree(state, 50000, 500); }
void BM_Store50000InOneFolder(benchmark::State &state) { StoreAndTree(state, 50000, 1); }

struct Workstation {
    fs::path root;
    fs::path data;
};

// The function-local static runs its lambda once, on the first call. Both form benchmarks, and
// main's cleanup, see the same workstation. If neither form benchmark ran, main's call builds the
// workstation just before removing it.
const Workstation &Bench()
{
    static const Workstation workstation = [] {
        Workstation ws;
        ws.root = fs::temp_directory_path() / ("notespickers-bench-" + std::to_string(getpid()));
        ws.data = ws.root / "data";
        fs::create_directories(ws.data);
        admin::WriteWorkstation({ws.root / "notes.ini", ws.data, kUser, {}});
        // NOTES_INI is overwritten before any session is opened, so every later session reads the
        // workstation written here.
        setenv("NOTES_INI", (ws.root / "notes.ini").c_str(), 1);
        auto db = admin::Database::Create(ws.data / kFormsDatabase, {"Forms", {}, {}}, kUser);
        // All 5,000 saves sit inside a single transaction, which is committed once after the loop.
        admin::Database::Transaction transaction(db);
        for (int i = 0; i < kForms; ++i) {
            auto note = db.NewDesignNote(admin::NoteKind::Form);
            // For example, i = 7 gives the title "Form 7|f7|alias".
            note.SetItem(admin::Item::Text("$TITLE", "Form " + std::to_string(i) + "|f" +
                                                         std::to_string(i) + "|alias"));
            note.SetItem(admin::Item::RichText(
                "$Body", {admin::RichTextElement::Field("Subject", LNFIELDTYPE_TEXT)}));
            note.Save();
        }
        transaction.Commit();
        return ws;
    }();
    return workstation;
}

void BM_FloorReadFormsThroughLnClasses(benchmark::State &state)
{
    // Called before the session starts so the environment and the database exist; this setup is
    // outside the timed loop.
    Bench();
    LNNotesSession session;
    session.Initialize();
    std::vector<FormRecord> records(kForms);
    for (auto _ : state) {
        LNDatabase db;
        session.GetDatabase(kFormsDatabase, &db);
        db.Open();
        LNFormArray forms;
        db.GetForms(&forms);
        for (LNINT i = 0; i < forms.GetCount(); ++i) {
            LNForm form = forms[i];
            // A form that fails to open is skipped, and its record keeps whatever an earlier
            // iteration left in it.
            if (form.Open() != LNNOERROR) continue;
            // TAVO_FORM_NAME_UNITS bounds how much of the name is translated into the record's
            // field.
            LNStringTranslate(form.GetName(), 0, TAVO_FORM_NAME_UNITS, records[i].Name);
            LNStringTranslate(form.GetAlias(), 0, TAVO_FORM_ALIAS_UNITS, records[i].Aliases);
            records[i].NoteID = form.GetNoteID();
            form.Close();
        }
        db.Close();
        benchmark::DoNotOptimize(records.data());
    }
    session.Term();
}

void BM_TavoGetForms(benchmark::State &state)
{
    Bench();
    for (auto _ : state) {
        FormRecord *forms = nullptr;
        int32_t count = 0;
        if (TavoGetForms(u"Local", u"forms.nsf", &forms, &count, 0) != 0 || count != kForms)
            state.SkipWithError("TavoGetForms failed");
        // Releases the array TavoGetForms returned, so memory does not build up over the five
        // iterations.
        GlobalFree(forms);
    }
}

// Fixed iteration counts add "/iterations:N" to the reported names. main looks up exactly those
// names, so changing a count here also requires changing the strings in main.
BENCHMARK(BM_Store10000In100Folders)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Store50000In500Folders)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Store50000InOneFolder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FloorReadFormsThroughLnClasses)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TavoGetForms)->Unit(benchmark::kMillisecond)->Iterations(5);

// Prints nothing when either benchmark has no result, for example when a filter excluded it.
// Otherwise it prints something like "450.0 ms against 200.0 ms, 2.25x".
void PrintRatio(const bench_support::RatioReporter &r, const char *label, const std::string &name,
                const std::string &floor, double goal)
{
    const auto ratio = r.Ratio(name, floor);
    if (!ratio) return;
    std::printf("%s: %.1f ms against %.1f ms, %.2fx (goal <= %.2fx)\n", label,
                *r.Seconds(name) * 1e3, *r.Seconds(floor) * 1e3, *ratio, goal);
}

}  // namespace

int main(int argc, char **argv)
{
    // The last argument 0 keeps any platform value the caller has already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    // The application must be initialized before StoreAndTree creates its TForm.
    vcl::Application->Initialize();
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    PrintRatio(reporter, "50,000 in one folder / in 500 folders",
               "BM_Store50000InOneFolder/iterations:3", "BM_Store50000In500Folders/iterations:3",
               3.0);
    PrintRatio(reporter, "TavoGetForms, 5,000 forms / LN classes", "BM_TavoGetForms/iterations:5",
               "BM_FloorReadFormsThroughLnClasses/iterations:5", 1.5);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing at exit.
    fs::remove_all(Bench().root, ec);
    benchmark::Shutdown();
    return 0;
}
