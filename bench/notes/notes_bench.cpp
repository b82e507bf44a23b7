// Speed of the Notes client stand-in, each figure against a floor measured in the same run:
//  - listing a data root of 10,000 databases in 100 folders with their titles, cold (no
//    directory cache) and repeated, against a plain loop that opens every file with the
//    SQLite C API and reads its title;
//  - opening a database of 5,000 forms and reading every form's name, alias and note ID;
//  - looking forms up by name or alias (any case) in that database, against the same number
//    of look-ups by note ID.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support/ratio_reporter.h"
#include "notes/admin.h"
#include "notesapi/lncpp.h"

namespace {

namespace fs = std::filesystem;
namespace admin = notes::admin;

// These two counts make the 10,000 database files; ListServer skips with an error unless the
// listing returns exactly kFolders times kDatabasesPerFolder entries, so changing either also
// moves that check and the SQLite floor.
constexpr int kFolders = 100;
constexpr int kDatabasesPerFolder = 100;
constexpr int kForms = 5000;
constexpr const char *kUser = "CN=Bench/O=Acme";

// root holds everything the bench writes and is removed at the end of main; files keeps every
// copied database path, so TouchAll and the SQLite floor walk the same set the listing must
// return.
struct Workstation {
    fs::path root;
    fs::path data;
    std::vector<std::string> files;  // every database file, for the floor
};

// A function-local static shares one workstation between main and every benchmark;
// BuildWorkstation has to run before RunSpecifiedBenchmarks, or the benchmarks see empty paths.
Workstation &Bench()
{
    static Workstation ws;
    return ws;
}

void BuildWorkstation()
{
    auto &ws = Bench();
    char pattern[] = "/tmp/notes-bench-XXXXXX";
    ws.root = mkdtemp(pattern);
    ws.data = ws.root / "data";
    const fs::path server = ws.root / "server";
    fs::create_directories(ws.data);
    fs::create_directories(server);
    const fs::path ini = ws.root / "notes.ini";
    // The fourth field pairs the bench user's name with the server folder that receives the 10,000
    // copies, and NOTES_INI is set here, before any benchmark initialises a session.
    admin::WriteWorkstation({ini, ws.data, kUser, {{"CN=Bench/O=Acme", server}}});
    setenv("NOTES_INI", ini.c_str(), 1);

    // One database file, copied: creating 10,000 files one by one would time the disk.
    const fs::path seed = ws.root / "seed.nsf";
    // The seed sits under root, outside the server folder, so the listing counts only the copies
    // and never the seed itself.
    admin::Database::Create(seed, {"Bench database", "", {{"-Default-", 2}}}, kUser);
    for (int f = 0; f < kFolders; ++f) {
        const fs::path folder = server / ("folder" + std::to_string(f));
        fs::create_directories(folder);
        for (int d = 0; d < kDatabasesPerFolder; ++d) {
            // d % 10 == 0 gives .ntf, so db0, db10, ..., db90 are templates: 10 of every 100
            // files. The listing's count check passes only if both extensions are returned.
            const fs::path file = folder / ("db" + std::to_string(d) + (d % 10 ? ".nsf" : ".ntf"));
            fs::copy_file(seed, file);
            ws.files.push_back(file.string());
        }
    }

    auto forms = admin::Database::Create(ws.data / "forms.nsf", {"Forms", "", {}}, kUser);
    // One transaction around all 5,000 saves, committed after the loop, so the build does not
    // flush once per form.
    admin::Database::Transaction unit(forms);
    for (int i = 0; i < kForms; ++i) {
        auto note = forms.NewDesignNote(admin::NoteKind::Form);
        const std::string n = std::to_string(i);
        // The name and two aliases are joined by '|', for example "Form 7|F7|Alias 7";
        // BM_FormLookupsByName looks forms up by each of these three parts.
        note.SetItem(admin::Item::Text("$TITLE", "Form " + n + "|F" + n + "|Alias " + n));
        note.SetItem(admin::Item::RichText(
            "$Body", {admin::RichTextElement::Paragraph("Name:"),
                      admin::RichTextElement::Field("Name" + n, LNFIELDTYPE_TEXT)}));
        note.Save();
    }
    unit.Commit();
}

// Makes every file look changed, so the directory cache must read it again.
void TouchAll()
{
    // Each call advances the stamp by one second (1000000001, then 1000000002, ...), so the times
    // always differ from those any earlier call left.
    static long second = 1000000000;
    ++second;
    const timespec times[2] = {{second, 0}, {second, 0}};
    for (const auto &file : Bench().files)
        utimensat(AT_FDCWD, file.c_str(), times, 0);
}

// The floor opens each file read-only, reads the one title row and sums its bytes, which
// DoNotOptimize keeps from being dropped.
void BM_FloorSqliteTitles(benchmark::State &state)
{
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const auto &file : Bench().files) {
            sqlite3 *db = nullptr;
            sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM dbinfo WHERE key='title'", -1, &stmt,
                               nullptr);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0));
            sqlite3_finalize(stmt);
            sqlite3_close(db);
        }
        benchmark::DoNotOptimize(bytes);
    }
}

// The session is initialised once, outside the loop; when cold, timing pauses while every file is
// touched, so only the listing and the reading of titles are measured.
void ListServer(benchmark::State &state, bool cold)
{
    LNNotesSession session;
    session.Initialize(210, 0, nullptr, nullptr);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            TouchAll();
            state.ResumeTiming();
        }
        LNDatabaseArray dbs;
        if (session.GetDatabases(&dbs, "Bench/Acme", "", 7) != LNNOERROR ||
            dbs.GetCount() != kFolders * kDatabasesPerFolder) {
            state.SkipWithError("listing failed");
            break;
        }
        std::size_t bytes = 0;
        for (LNINT i = 0; i < dbs.GetCount(); ++i)
            bytes += static_cast<std::size_t>(dbs[i].GetTitle().GetByteLength());
        benchmark::DoNotOptimize(bytes);
    }
    session.Term(0);
}

void BM_GetDatabasesCold(benchmark::State &state) { ListServer(state, true); }
void BM_GetDatabasesCached(benchmark::State &state) { ListServer(state, false); }

// With openEachForm false, name, alias and note ID come from the form array as returned; with
// true, each form is opened first, which adds the cost of opening to every form.
void ReadForms(benchmark::State &state, bool openEachForm)
{
    LNNotesSession session;
    session.Initialize(210, 0, nullptr, nullptr);
    for (auto _ : state) {
        LNDatabase db;
        session.GetDatabase("forms.nsf", &db, "");
        db.Open();
        LNFormArray forms;
        db.GetForms(&forms);
        std::size_t sum = 0;
        for (LNINT i = 0; i < forms.GetCount(); ++i) {
            LNForm form = forms[i];
            if (openEachForm) form.Open(0);
            sum += static_cast<std::size_t>(form.GetName().GetByteLength() +
                                            form.GetAlias().GetByteLength()) +
                   form.GetNoteID();
        }
        if (forms.GetCount() != kForms) state.SkipWithError("wrong form count");
        benchmark::DoNotOptimize(sum);
        db.Close();
    }
    // kIsRate divides the total form count, kForms times the iterations, by the elapsed time, and
    // kInvert turns that rate into time per form.
    state.counters["us_per_form"] =
        benchmark::Counter(static_cast<double>(kForms) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    session.Term(0);
}

void BM_FormsNamesAliasesIds(benchmark::State &state) { ReadForms(state, false); }
void BM_FormsOpenEachForm(benchmark::State &state) { ReadForms(state, true); }

constexpr int kLookups = 1000;

// Runs `lookUp(db, i)` for kLookups forms spread over the database; only the look-ups are timed.
template <class LookUp>
void LookUpForms(benchmark::State &state, LookUp &&lookUp)
{
    LNNotesSession session;
    session.Initialize(210, 0, nullptr, nullptr);
    LNDatabase db;
    session.GetDatabase("forms.nsf", &db, "");
    db.Open();
    for (auto _ : state) {
        for (int i = 0; i < kLookups; ++i)
            if (!lookUp(db, i * (kForms / kLookups))) {
                state.SkipWithError("a form was not found");
                break;
            }
    }
    state.counters["us_per_lookup"] =
        benchmark::Counter(static_cast<double>(kLookups) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    db.Close();
    session.Term(0);
}

// Name, alias or second alias, in another case than stored.
void BM_FormLookupsByName(benchmark::State &state)
{
    LookUpForms(state, [](LNDatabase &db, int i) {
        const std::string n = std::to_string(i);
        // The loop's i arrives already multiplied by 5. For example, loop index 2 gives form 10,
        // and 10 % 3 = 1 picks "f10" against the stored alias "F10".
        const std::string names[] = {"FORM " + n, "f" + n, "alias " + n};
        LNForm form;
        return db.GetFormXYZ(LNString(names[i % 3].c_str()), &form) == LNNOERROR;
    });
}

// Forms are created first, so the i-th form has note ID 0x102 + 4 i.
void BM_FloorLookupsById(benchmark::State &state)
{
    LookUpForms(state, [](LNDatabase &db, int i) {
        LNForm form;
        // For example, form 10 gives 0x102 + 40 = 0x12A.
        return db.GetNote(static_cast<NOTEID>(0x102 + 4 * i), &form) == LNNOERROR;
    });
}

BENCHMARK(BM_FloorSqliteTitles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GetDatabasesCold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GetDatabasesCached)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FormsNamesAliasesIds)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FormsOpenEachForm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FloorLookupsById)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FormLookupsByName)->Unit(benchmark::kMillisecond)->Iterations(20);

// A line is printed only when the reporter holds both results; goal is only printed, never
// compared.
void PrintRatio(const bench_support::RatioReporter &r, const char *label, const char *name,
                const char *floor, const char *goal)
{
    if (const auto ratio = r.Ratio(name, floor))
        std::printf("%s %.2fx (goal %s)\n", label, *ratio, goal);
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("Building the bench workstation (10,000 databases, 5,000 forms)...\n");
    BuildWorkstation();
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    PrintRatio(reporter, "GetDatabases cold / floor:  ", "BM_GetDatabasesCold/iterations:3",
               "BM_FloorSqliteTitles/iterations:3", "<= 1.5x");
    // The cached listing is measured against the same floor as the cold one, the 3-iteration
    // SQLite run.
    PrintRatio(reporter, "GetDatabases cached / floor:", "BM_GetDatabasesCached/iterations:5",
               "BM_FloorSqliteTitles/iterations:3", "<= 0.2x");
    for (const char *name :
         {"BM_FormsNamesAliasesIds/iterations:5", "BM_FormsOpenEachForm/iterations:3"}) {
        // These names must match the registrations, including the iteration suffix; otherwise
        // Seconds finds nothing and the line is silently skipped. Seconds times 1e6 / kForms gives
        // microseconds per form.
        if (const auto seconds = reporter.Seconds(name))
            std::printf("%s: %.2f us a form (goal < 20)\n", name, *seconds * 1e6 / kForms);
    }
    PrintRatio(reporter,
               "Form look-ups by name / by note ID:", "BM_FormLookupsByName/iterations:20",
               "BM_FloorLookupsById/iterations:20", "<= 2x");
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing at exit.
    fs::remove_all(Bench().root, ec);
    benchmark::Shutdown();
    return 0;
}
