// Speed of DXL import and export against the floor measured in the same run: the XML reader
// reading the same DXL plus the store alone writing the same notes (items already built, in
// one unit as the import does), the work no DXL code can save.
//  - a design of 2,000 elements (forms with rich bodies, subforms, agents, views): import into
//    a new database, export unchanged (each element read back from its kept text), export
//    after the client subform was appended to every form. Goal: at most 1.3x the floor.
//  - an on-disk project of 200 files: import from the folder. Its floor adds reading the
//    files. Goal: at most 1.5x the floor.
#include <benchmark/benchmark.h>

#include "bench_support/ratio_reporter.h"
#include "dxl/dxl.h"
#include "dxl/xml.h"
#include "notes/admin.h"
#include "tavo/design_elements.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace admin = notes::admin;

constexpr int kElements = 2000;
constexpr int kProjectFiles = 200;
constexpr const char *kUser = "CN=Bench/O=Acme";

struct Bench {
    fs::path root;
    fs::path source;
    std::string text;
    fs::path imported;  // imported once, exported by the export benchmarks
    fs::path patched;   // the same with the client subform in every form
    struct StoredNote {
        uint16_t noteClass;
        std::string flags;
        std::vector<admin::Item> items;
    };
    std::vector<StoredNote> notes;  // every note of the import, as the store got them
    fs::path project;               // a project folder of kProjectFiles files
    std::vector<fs::path> projectFiles;
    std::vector<StoredNote> projectNotes;  // every note of the project's import
};

Bench &State()
{
    static Bench bench;
    return bench;
}

std::string Element(int i)
{
    const std::string n = std::to_string(i);
    switch (i % 5) {
    case 0:
    case 1:
        return "<form name='Form " + n + "' alias='F" + n +
               "' publicaccess='false'><noteinfo noteid='" + n +
               "' sequence='3'/><item name='$Info' summary='true'><text>Form " + n +
               "</text></item><body><richtext><pardef id='1'/><par def='1'><run><font "
               "style='bold'/>Name:</run> <field type='text' kind='editable' name='Name'/></par>"
               "<par def='1'>Amount: <field type='number' kind='editable' name='Amount'/></par>"
               "<table><tablerow><tablecell><par>cell</par></tablecell></tablerow></table>"
               "</richtext></body></form>\n";
    case 2:
        return "<subform name='Subform " + n +
               "'><body><richtext><par>Footer</par></richtext></body></subform>\n";
    case 3:
        return "<agent name='Agent " + n +
               "'><code event='action'><lotusscript>Sub Initialize\n\tPrint \"" + n +
               "\"\nEnd Sub</lotusscript></code></agent>\n";
    default: return "<view name='View " + n + "'><column itemname='Name'/></view>\n";
    }
}

// The notes of a database as the store holds them (at most `limit`; 0: all).
std::vector<Bench::StoredNote> StoredNotes(const fs::path &file, std::size_t limit)
{
    std::vector<Bench::StoredNote> notes;
    const admin::Database database = admin::Database::Open(file, kUser);
    for (const admin::NoteSummary &summary : database.Notes()) {
        if (limit != 0 && notes.size() == limit) break;
        const admin::Note note = database.OpenNote(summary.id);
        notes.push_back({summary.noteClass, summary.flags, note.Items()});
    }
    return notes;
}

void Build()
{
    Bench &bench = State();
    char pattern[] = "/tmp/dxl-bench-XXXXXX";
    bench.root = mkdtemp(pattern);
    const fs::path data = bench.root / "data";
    fs::create_directories(data);
    const fs::path ini = bench.root / "notes.ini";
    admin::WriteWorkstation({ini, data, kUser, {}});
    setenv("NOTES_INI", ini.c_str(), 1);

    bench.text = "<?xml version='1.0' encoding='utf-8'?>\n<database "
                 "xmlns='http://www.lotus.com/dxl' title='Bench'>\n";
    for (int i = 0; i < kElements; ++i)
        bench.text += Element(i);
    bench.text += "</database>\n";
    bench.source = bench.root / "design.dxl";
    std::ofstream(bench.source, std::ios::binary) << bench.text;

    bench.imported = data / "imported.nsf";
    dxl::ImportDxl(bench.imported, bench.source, kUser);
    bench.notes = StoredNotes(bench.imported, 0);
    bench.project = bench.root / "project";
    {
        // The first kProjectFiles elements as a project of one file each.
        std::string part = "<?xml version='1.0' encoding='utf-8'?>\n<database "
                           "xmlns='http://www.lotus.com/dxl' title='Bench'>\n";
        for (int i = 0; i < kProjectFiles; ++i)
            part += Element(i);
        part += "</database>\n";
        const fs::path partSource = bench.root / "part.dxl";
        std::ofstream(partSource, std::ios::binary) << part;
        const fs::path partDatabase = data / "part.nsf";
        dxl::ImportDxl(partDatabase, partSource, kUser);
        bench.projectFiles =
            dxl::ExportDxlFolder(admin::Database::Open(partDatabase, kUser), bench.project, {});
        for (fs::path &file : bench.projectFiles)
            file = bench.project / file;
        // The project's own notes: as the project's import stores them.
        const fs::path fromProject = data / "from-project.nsf";
        dxl::ImportDxl(fromProject, bench.project, kUser);
        bench.projectNotes = StoredNotes(fromProject, 0);
    }
    bench.patched = data / "patched.nsf";
    dxl::ImportDxl(bench.patched, bench.source, kUser);
    admin::Database patched = admin::Database::Open(bench.patched, kUser);
    admin::Database::Transaction unit(patched);
    for (const admin::NoteSummary &summary : patched.Notes(NOTE_CLASS_FORM)) {
        admin::Note form = patched.OpenNote(summary.id);
        admin::Item body = *form.FindItem("$Body");
        body.richText.push_back(admin::RichTextElement::Subform(tavo::kClientSubform));
        form.SetItem(body);
        form.Save();
    }
    unit.Commit();
}

void BM_FloorParse(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(dxl::ParseXml(State().text, "design.dxl"));
}

void BM_Import(benchmark::State &state)
{
    const fs::path target = State().root / "data" / "target.nsf";
    for (auto _ : state) {
        dxl::ImportDxl(target, State().source, kUser);
        state.PauseTiming();
        fs::remove(target);
        state.ResumeTiming();
    }
}

// The store alone writing notes whose items are built, in one unit as the import writes.
void StoreAlone(benchmark::State &state, const std::vector<Bench::StoredNote> &notes,
                const char *fileName)
{
    const fs::path target = State().root / "data" / fileName;
    for (auto _ : state) {
        admin::Database database = admin::Database::Create(target, {"Bench", {}, {}}, kUser);
        admin::Database::Transaction unit(database, admin::Database::Transaction::Undo::WholeUnit);
        for (const Bench::StoredNote &stored : notes) {
            admin::Note note = database.NewNote(stored.noteClass, stored.flags);
            for (const admin::Item &item : stored.items)
                note.SetItem(item);
            note.Save();
        }
        unit.Commit();
        state.PauseTiming();
        fs::remove(target);
        state.ResumeTiming();
    }
}

void BM_StoreAlone(benchmark::State &state) { StoreAlone(state, State().notes, "stored.nsf"); }

void BM_ProjectFloorRead(benchmark::State &state)
{
    for (auto _ : state) {
        for (const fs::path &file : State().projectFiles) {
            std::ifstream in(file, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            benchmark::DoNotOptimize(dxl::ParseXml(text, file.string()));
        }
    }
}

void BM_ProjectStoreAlone(benchmark::State &state)
{
    StoreAlone(state, State().projectNotes, "project-stored.nsf");
}

void BM_ProjectImport(benchmark::State &state)
{
    const fs::path target = State().root / "data" / "project-target.nsf";
    for (auto _ : state) {
        dxl::ImportDxl(target, State().project, kUser);
        state.PauseTiming();
        fs::remove(target);
        state.ResumeTiming();
    }
}

void BM_ExportUnchanged(benchmark::State &state)
{
    const admin::Database database = admin::Database::Open(State().imported, kUser);
    for (auto _ : state)
        benchmark::DoNotOptimize(dxl::ExportDxlDocument(database, {}));
}

void BM_ExportPatched(benchmark::State &state)
{
    const admin::Database database = admin::Database::Open(State().patched, kUser);
    for (auto _ : state)
        benchmark::DoNotOptimize(dxl::ExportDxlDocument(database, {}));
}

BENCHMARK(BM_FloorParse)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StoreAlone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExportUnchanged)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ExportPatched)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProjectFloorRead)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ProjectStoreAlone)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProjectImport)->Unit(benchmark::kMillisecond)->Iterations(10);

// measured against the sum of the floors, each measured in this run: wall time, and the
// calling thread's CPU time, which a busy machine's waits for the disk do not blur.
void PrintRatio(const bench_support::RatioReporter &reporter, const char *label,
                const std::string &measured, const std::vector<std::string> &floors, double goal)
{
    double floor = 0;
    double floorCpu = 0;
    for (const std::string &name : floors) {
        const std::optional<double> part = reporter.Seconds(name);
        const std::optional<double> partCpu = reporter.CpuSeconds(name);
        if (!part || !partCpu) return;
        floor += *part;
        floorCpu += *partCpu;
    }
    const std::optional<double> seconds = reporter.Seconds(measured);
    const std::optional<double> cpu = reporter.CpuSeconds(measured);
    if (!seconds || !cpu || floor <= 0 || floorCpu <= 0) return;
    std::printf("%s: %.2f ms, floor %.2f ms: %.2fx; CPU %.2f ms, floor %.2f ms: %.2fx "
                "(goal <= %.1fx)\n",
                label, *seconds * 1e3, floor * 1e3, *seconds / floor, *cpu * 1e3, floorCpu * 1e3,
                *cpu / floorCpu, goal);
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("Building a DXL design of %d elements and a project of %d files...\n", kElements,
                kProjectFiles);
    Build();
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    const std::vector<std::string> floor = {"BM_FloorParse/iterations:20",
                                            "BM_StoreAlone/iterations:5"};
    std::printf("Floor: the XML reader %.2f ms + the store alone writing the notes %.2f ms\n",
                reporter.Seconds(floor[0]).value_or(0) * 1e3,
                reporter.Seconds(floor[1]).value_or(0) * 1e3);
    PrintRatio(reporter, "Import           ", "BM_Import/iterations:5", floor, 1.3);
    PrintRatio(reporter, "Export, unchanged", "BM_ExportUnchanged/iterations:10", floor, 1.3);
    PrintRatio(reporter, "Export, patched  ", "BM_ExportPatched/iterations:10", floor, 1.3);
    PrintRatio(reporter, "Project import   ", "BM_ProjectImport/iterations:10",
               {"BM_ProjectFloorRead/iterations:20", "BM_ProjectStoreAlone/iterations:10"}, 1.5);
    std::error_code ignored;
    fs::remove_all(State().root, ignored);
    benchmark::Shutdown();
    return 0;
}
