// Speed of DXL import and export on a design of 2,000 elements (forms with rich bodies,
// subforms, agents, script libraries, views), each against the floor of the XML reader alone
// reading the same document:
//  - import into a new database (the file is removed after each iteration);
//  - export of the imported database, unchanged (each element read back from its kept text);
//  - export after the client subform was appended to every form (each form patched).
// Goal: at most 3x the floor. For scale, the store alone writing the same notes with their items
// already built, in one unit as the import does, shows the share no reader can save.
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
#include <string>

namespace {

namespace fs = std::filesystem;
namespace admin = notes::admin;

constexpr int kElements = 2000;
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
    const admin::Database imported = admin::Database::Open(bench.imported, kUser);
    for (const admin::NoteSummary &summary : imported.Notes()) {
        const admin::Note note = imported.OpenNote(summary.id);
        bench.notes.push_back({summary.noteClass, summary.flags, note.Items()});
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

void BM_StoreAlone(benchmark::State &state)
{
    const fs::path target = State().root / "data" / "stored.nsf";
    for (auto _ : state) {
        admin::Database database = admin::Database::Create(target, {"Bench", {}, {}}, kUser);
        admin::Database::Transaction unit(database, admin::Database::Transaction::Undo::WholeUnit);
        for (const Bench::StoredNote &stored : State().notes) {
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
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StoreAlone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExportUnchanged)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ExportPatched)->Unit(benchmark::kMillisecond)->Iterations(10);

void PrintRatio(const bench_support::RatioReporter &reporter, const char *label,
                const std::string &name)
{
    const std::string floor = "BM_FloorParse/iterations:20";
    const auto ratio = reporter.Ratio(name, floor);
    if (!ratio) return;
    std::printf("%s: %.2f ms, the XML reader alone %.2f ms: %.2fx (goal <= 3x)\n", label,
                *reporter.Seconds(name) * 1e3, *reporter.Seconds(floor) * 1e3, *ratio);
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("Building a DXL design of %d elements...\n", kElements);
    Build();
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    PrintRatio(reporter, "Import           ", "BM_Import/iterations:5");
    if (const auto store =
            reporter.Ratio("BM_StoreAlone/iterations:5", "BM_FloorParse/iterations:20"))
        std::printf("  of which the store alone writing its notes: %.2f ms, %.2fx the reader\n",
                    *reporter.Seconds("BM_StoreAlone/iterations:5") * 1e3, *store);
    PrintRatio(reporter, "Export, unchanged", "BM_ExportUnchanged/iterations:10");
    PrintRatio(reporter, "Export, patched  ", "BM_ExportPatched/iterations:10");
    std::error_code ignored;
    fs::remove_all(State().root, ignored);
    benchmark::Shutdown();
    return 0;
}
