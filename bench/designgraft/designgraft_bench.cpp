// Speed of the design-graft engine on a target of 2,000 forms, each figure against a floor
// measured in the same run:
//  - the transfer with overwrite (the eleven elements replaced; the database-script step is
//    skipped, it is a fixed cost outside the element copies), against the same eleven
//    replacements done directly through the Notes client API (fetch and open the template's
//    element, delete the target's, create the copy);
//  - the insertion of the client subform into 500 of the forms, against opening and saving
//    the same 500 forms directly;
//  - the insertion of the client subform into 500 raw forms (imported from DXL, their bodies
//    kept as Notes' own records), against the store writing the same notes with the same
//    items in one transaction;
//  - the reading of a form-ID list of 100,000 IDs (the call is given one more to read than
//    the list holds, so it refuses the list once it is read and touches no form), against
//    reading the same IDs with strtol in one pass.
// Every iteration starts from a fresh copy of the same target file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support/ratio_reporter.h"
#include "designgraft/designgraft.h"
#include "dxl/dxl.h"
#include "notes/admin.h"
#include "notesapi/lncpp.h"
#include "tavo/design_elements.h"
#include "test_support/files.h"
#include "test_support/raw_form_dxl.h"

namespace {

namespace fs = std::filesystem;
namespace admin = notes::admin;

constexpr int kForms = 2000;
constexpr int kChosenForms = 500;
constexpr int kElements = static_cast<int>(tavo::kDesignElements.size());
constexpr int kLongListIds = 100000;
constexpr const char *kUser = "CN=Bench/O=Acme";
constexpr const char *kTemplate = "tavo.ntf";
constexpr const char *kTarget = "target.nsf";

struct Workstation {
    fs::path root;
    fs::path data;
    fs::path seedTarget;
    std::vector<NOTEID> chosenForms;
    std::string chosenList;  // "258:274:..." as DbOutfitter passes it
    // A target of raw forms only, every one of them chosen, and each form's body as the
    // insertion leaves it (the floor saves each note with it, its other items as read).
    fs::path seedRawTarget;
    std::vector<NOTEID> rawForms;
    std::string rawList;
    std::vector<admin::Item> rawBodiesAfter;
};

Workstation &Bench()
{
    static Workstation ws;
    return ws;
}

void AddElements(admin::Database &db, const char *origin)
{
    for (const auto &e : tavo::kDesignElements) {
        auto note = db.NewDesignNote(e.kind);
        note.SetItem(admin::Item::Text("$TITLE", e.name));
        if (admin::NoteClassOf(e.kind) == NOTE_CLASS_FORM)
            note.SetItem(admin::Item::RichText(
                "$Body", {admin::RichTextElement::Paragraph(origin),
                          admin::RichTextElement::Field("TavoObjects", LNFIELDTYPE_RICH_TEXT)}));
        else
            note.SetItem(admin::Item::Text("$ScriptLib", "Sub Initialize\nEnd Sub\n"));
        note.Save();
    }
}

void BuildWorkstation()
{
    auto &ws = Bench();
    char pattern[] = "/tmp/designgraft-bench-XXXXXX";
    ws.root = mkdtemp(pattern);
    ws.data = ws.root / "data";
    fs::create_directories(ws.data);
    const fs::path ini = ws.root / "notes.ini";
    admin::WriteWorkstation({ini, ws.data, kUser, {}});
    setenv("NOTES_INI", ini.c_str(), 1);

    auto templateDb = admin::Database::Create(ws.data / kTemplate, {"Template", "", {}}, kUser);
    AddElements(templateDb, "From the template");

    ws.seedTarget = ws.root / "seed.nsf";
    auto target = admin::Database::Create(ws.seedTarget, {"Target", "", {}}, kUser);
    admin::Database::Transaction unit(target);
    for (int i = 0; i < kForms; ++i) {
        auto note = target.NewNote(NOTE_CLASS_FORM);
        const std::string n = std::to_string(i);
        note.SetItem(admin::Item::Text("$TITLE", "Form " + n + "|F" + n));
        note.SetItem(admin::Item::RichText(
            "$Body", {admin::RichTextElement::Paragraph("Name:"),
                      admin::RichTextElement::Field("Name", LNFIELDTYPE_TEXT),
                      admin::RichTextElement::Paragraph("Amount:"),
                      admin::RichTextElement::Field("Amount", LNFIELDTYPE_NUMBER)}));
        note.Save();
        if (i % (kForms / kChosenForms) == 0) {
            ws.chosenForms.push_back(note.Id());
            ws.chosenList += (ws.chosenList.empty() ? "" : ":") + std::to_string(note.Id());
        }
    }
    AddElements(target, "The target's own");
    unit.Commit();
}

// Raw forms as Domino writes them, imported through the DXL library as a user imports them.
void BuildRawTarget()
{
    auto &ws = Bench();
    std::vector<std::string> paragraphs;
    for (int i = 0; i < 12; ++i)
        paragraphs.push_back("Line " + std::to_string(i) + " of the form's printed layout");
    const std::string records = test_support::RawBodyRecords(paragraphs);
    std::string notes;
    for (int i = 0; i < kChosenForms; ++i)
        notes += test_support::RawFormNote("Raw " + std::to_string(i), records) + "\n";
    const fs::path source = ws.root / "raw-forms.dxl";
    test_support::WriteFile(source, test_support::DxlDatabaseDocument(notes));
    ws.seedRawTarget = ws.root / "seed-raw.nsf";
    dxl::ImportDxl(ws.seedRawTarget, source, kUser);

    auto target = admin::Database::Open(ws.seedRawTarget, kUser);
    {
        admin::Database::Transaction unit(target);
        AddElements(target, "The target's own");
        unit.Commit();
    }
    for (const auto &summary : target.Notes(NOTE_CLASS_FORM)) {
        if (admin::KindOf(summary.noteClass, summary.flags) != admin::NoteKind::Form ||
            summary.title.rfind("Raw ", 0) != 0)
            continue;
        ws.rawForms.push_back(summary.id);
        ws.rawList += (ws.rawList.empty() ? "" : ":") + std::to_string(summary.id);
        admin::Item body = *target.OpenNote(summary.id).FindItem("$Body");
        body.richText.push_back(admin::RichTextElement::Subform(tavo::kClientSubform));
        ws.rawBodiesAfter.push_back(std::move(body));
    }
}

void FreshTarget(const fs::path &seed)
{
    fs::copy_file(seed, Bench().data / kTarget, fs::copy_options::overwrite_existing);
}

std::size_t loggedBytes = 0;

// Copies each line, as DbOutfitter's log writer does.
void WINAPI KeepLine(const char *text, int32_t)
{
    const std::string line(text);
    loggedBytes += line.size();
}

// Runs `work` on a fresh target with the engine initialised; only `work` is timed.
template <class Work>
void WithEngine(benchmark::State &state, Work &&work, const fs::path &seed = Bench().seedTarget)
{
    for (auto _ : state) {
        state.PauseTiming();
        FreshTarget(seed);
        if (DesignGraftInit("", kTemplate, "", kTarget, KeepLine, 1) != 0) {
            state.SkipWithError("DesignGraftInit failed");
            break;
        }
        state.ResumeTiming();
        const int32_t result = work();
        state.PauseTiming();
        DesignGraftTerm();
        state.ResumeTiming();
        if (result != 0) {
            state.SkipWithError("the engine reported a failure");
            break;
        }
    }
}

// Runs `work` on a fresh target opened through the Notes client API; only `work` is timed.
template <class Work>
void WithDatabases(benchmark::State &state, Work &&work)
{
    LNNotesSession session;
    session.Initialize(210, 0, nullptr, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        FreshTarget(Bench().seedTarget);
        LNDatabase templateDb, target;
        session.GetDatabase(kTemplate, &templateDb, "");
        session.GetDatabase(kTarget, &target, "");
        templateDb.Open();
        target.Open();
        state.ResumeTiming();
        try {
            work(templateDb, target);
        } catch (LNSTATUS status) {
            state.SkipWithError("a Notes operation failed");
            break;
        }
        state.PauseTiming();
        target.Close();
        templateDb.Close();
        state.ResumeTiming();
    }
    session.Term(0);
}

template <class Kind>
void ReplaceDirectly(LNDatabase &templateDb, LNDatabase &target, const LNString &name,
                     LNSTATUS (LNDatabase::*get)(const LNString &, Kind *) const,
                     LNSTATUS (LNDatabase::*remove)(const LNString &))
{
    Kind source;
    if ((templateDb.*get)(name, &source) != LNNOERROR || source.Open(0) != LNNOERROR)
        throw LNSTATUS{LNERR_NOT_FOUND};
    (target.*remove)(name);
    if constexpr (std::is_same_v<Kind, LNAgent>) {
        LNAgent copy;
        target.CreateAgent(source, &copy);
        copy.Save(0);
    } else if constexpr (std::is_same_v<Kind, LNForm>) {
        target.CreateForm(source);
    } else if constexpr (std::is_same_v<Kind, LNSubform>) {
        target.CreateSubform(source);
    } else {
        target.CreateScriptLibrary(source);
    }
}

LNSTATUS GetLibrary(const LNDatabase &db, const LNString &name, LNScriptLibrary *library)
{
    return db.GetScriptLibrary(name, library, 0);
}

void BM_FloorReplaceElements(benchmark::State &state)
{
    WithDatabases(state, [](LNDatabase &templateDb, LNDatabase &target) {
        for (const auto &e : tavo::kDesignElements) {
            const LNString name(e.name);
            // One unit of work per element, as the engine replaces them.
            LNUnitOfWork unit(target);
            if (e.kind == admin::NoteKind::Agent)
                ReplaceDirectly<LNAgent>(templateDb, target, name, &LNDatabase::GetAgent,
                                         &LNDatabase::DeleteAgent);
            else if (e.kind == admin::NoteKind::Form)
                ReplaceDirectly<LNForm>(templateDb, target, name, &LNDatabase::GetFormXYZ,
                                        &LNDatabase::DeleteFormXYZ);
            else if (e.kind == admin::NoteKind::Subform)
                ReplaceDirectly<LNSubform>(templateDb, target, name, &LNDatabase::GetSubform,
                                           &LNDatabase::DeleteSubform);
            else {
                LNScriptLibrary source;
                if (GetLibrary(templateDb, name, &source) != LNNOERROR)
                    throw LNSTATUS{LNERR_NOT_FOUND};
                source.Open(0);
                target.DeleteScriptLibrary(name, 0);
                target.CreateScriptLibrary(source);
            }
            unit.Commit();
        }
    });
}

void BM_TransferWithOverwrite(benchmark::State &state)
{
    WithEngine(state, [] { return TavoTransferDesignElements(1); });
}

void BM_FloorSaveChosenForms(benchmark::State &state)
{
    WithDatabases(state, [](LNDatabase &, LNDatabase &target) {
        // In one unit of work, as the engine saves the chosen forms.
        LNUnitOfWork unit(target);
        LNForm form;
        for (const NOTEID id : Bench().chosenForms) {
            target.GetNote(id, &form);
            form.Open(0);
            form.Save(0);
        }
        unit.Commit();
    });
}

void BM_InsertClientSubform(benchmark::State &state)
{
    WithEngine(state, [] {
        return TavoInsertTavoClientSubform(Bench().chosenList.c_str(), kChosenForms);
    });
}

void BM_FloorStoreRawForms(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        FreshTarget(Bench().seedRawTarget);
        auto target = admin::Database::Open(Bench().data / kTarget, kUser);
        state.ResumeTiming();
        admin::Database::Transaction unit(target);
        for (std::size_t i = 0; i < Bench().rawForms.size(); ++i) {
            auto note = target.OpenNote(Bench().rawForms[i]);
            note.SetItem(Bench().rawBodiesAfter[i]);
            note.Save();
        }
        unit.Commit();
    }
}

void BM_InsertClientSubformIntoRawForms(benchmark::State &state)
{
    WithEngine(
        state,
        [] {
            return TavoInsertTavoClientSubform(Bench().rawList.c_str(),
                                               static_cast<int32_t>(Bench().rawForms.size()));
        },
        Bench().seedRawTarget);
}

std::string LongFormIdList()
{
    std::string list;
    for (int i = 0; i < kLongListIds; ++i)
        list += (i ? ":" : "") + std::to_string(2000 + 4 * i);
    return list;
}

void BM_FloorParseLongFormIdList(benchmark::State &state)
{
    const std::string list = LongFormIdList();
    for (auto _ : state) {
        std::vector<NOTEID> ids;
        for (const char *p = list.c_str(); *p;) {
            char *end = nullptr;
            ids.push_back(static_cast<NOTEID>(std::strtol(p, &end, 10)));
            p = *end ? end + 1 : end;
        }
        benchmark::DoNotOptimize(ids.data());
    }
}

void BM_ReadLongFormIdList(benchmark::State &state)
{
    const std::string list = LongFormIdList();
    for (auto _ : state) {
        if (TavoInsertTavoClientSubform(list.c_str(), kLongListIds + 1) != -1) {
            state.SkipWithError("the list was not refused");
            break;
        }
    }
}

BENCHMARK(BM_FloorReplaceElements)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_TransferWithOverwrite)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FloorSaveChosenForms)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_InsertClientSubform)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FloorStoreRawForms)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_InsertClientSubformIntoRawForms)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FloorParseLongFormIdList)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ReadLongFormIdList)->Unit(benchmark::kMillisecond)->Iterations(20);

// Wall time includes the disk's flushes, which vary with the machine's load; the CPU time of
// the calling thread shows what the engine itself adds.
void PrintComparison(const bench_support::RatioReporter &r, const char *label,
                     const std::string &name, const std::string &floor, int elements,
                     double goal = 1.25)
{
    const auto wall = r.Ratio(name, floor), cpu = r.CpuRatio(name, floor);
    if (!wall || !cpu) return;
    std::printf("%s: %.2f us an element (floor %.2f us), engine / floor %.2fx wall, %.2fx CPU "
                "(goal <= %.2fx)\n",
                label, *r.Seconds(name) * 1e6 / elements, *r.Seconds(floor) * 1e6 / elements, *wall,
                *cpu, goal);
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("Building the bench workstation (a target of %d forms)...\n", kForms);
    BuildWorkstation();
    BuildRawTarget();
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    PrintComparison(reporter, "Transfer with overwrite ", "BM_TransferWithOverwrite/iterations:20",
                    "BM_FloorReplaceElements/iterations:20", kElements);
    PrintComparison(reporter, "Subform insertion       ", "BM_InsertClientSubform/iterations:5",
                    "BM_FloorSaveChosenForms/iterations:5", kChosenForms);
    PrintComparison(reporter, "Raw forms, 500          ",
                    "BM_InsertClientSubformIntoRawForms/iterations:5",
                    "BM_FloorStoreRawForms/iterations:5", kChosenForms);
    // Read in one pass, the list costs a small multiple of strtol (the engine also copies
    // and range-checks each field); read field by field from the start, it cost thousands.
    PrintComparison(reporter, "Form-ID list, 100,000  ", "BM_ReadLongFormIdList/iterations:20",
                    "BM_FloorParseLongFormIdList/iterations:20", kLongListIds, 4.0);
    std::error_code ec;
    fs::remove_all(Bench().root, ec);
    benchmark::Shutdown();
    return 0;
}
