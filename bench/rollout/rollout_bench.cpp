// Whole-program timings of dboutfitter-cli over 200 sample targets, each against the engine's
// bare run per target measured in the same run (the floor: DesignGraft's four calls in one
// process, no plan, no backup, no report):
//  - plan over every target: at most 0.5x the floor's time per target;
//  - apply with its backups, --jobs 1: at most 1.3x the floor;
//  - apply --jobs 2: at least 1.6x the throughput of --jobs 1 (on two cores);
//  - status over the 200 targets of a run, with the backups of every run (450) in the backup
//    folder: at most 0.5x the floor's time per target (the folder is read once, not once per
//    target);
//  - the peak memory of the program and its workers, for 50 and for 200 targets: it must not
//    grow with the number of targets;
//  - apply against a second floor, one SQLite transaction per target writing the same notes
//    straight through the store: at most 1.5x;
//  - a second apply over the same, now up-to-date targets: at most 0.1x of the first;
//  - the calls that force data to disk per target (under strace, untimed): at most 12
//    fdatasync for a first apply with forms and settings, none for an up-to-date target.
// Each figure is given as wall time and as CPU time (this process's and its children's): on a
// machine shared with other work the wall times swing with the load, so the goals are judged
// on the CPU-time ratios, except two that are about waiting: the throughput of --jobs 2, and
// the second apply, whose point is the writes and syncs it leaves out (time spent waiting for
// the disk, which CPU time does not show). The fdatasync calls are counted on their own.
// Prints the figures and whether each goal is met; it is no test.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "designgraft/designgraft.h"
#include "notes/admin.h"
#include "store_floor.h"
#include "sync_count.h"

extern char **environ;

namespace {

namespace fs = std::filesystem;
namespace admin = notes::admin;

constexpr int kTargets = 200;
constexpr int kSmallRun = 50;
constexpr int kTracedTargets = 10;
constexpr const char *kSettings = "MSSInfoServer=Local\nMSSInfoDatabase=tavoadmin.nsf\n"
                                  "MSSInfoserverHost=tavo.acme.example\nTavoLang=1\n"
                                  "TavoDescs=Invoice\nOCRServer=0\nOCRServerName=\n"
                                  "OCRServerMode=1\nRDActive=0\nRDName=\n";
// The built template makes this user its Manager.
constexpr const char *kUser = "CN=Ana Admin/O=Acme";
constexpr const char *kScript = "'++LotusScript Development Environment:2:5:(Options):0:74\n"
                                "Option Public\n"
                                "\n"
                                "'++LotusScript Development Environment:2:5:(Forward):0:1\n"
                                "Declare Sub Initialize\n"
                                "\n"
                                "'++LotusScript Development Environment:2:2:Initialize:1:10\n"
                                "Sub Initialize\n"
                                "End Sub\n";

void WINAPI Quiet(const char *, int32_t) {}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The CPU time of this process and of every child it has waited for (a child's own waited-for
// children, the workers, included).
double CpuSeconds()
{
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    const auto seconds = [](const timeval &time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(self.ru_utime) + seconds(self.ru_stime) + seconds(children.ru_utime) +
           seconds(children.ru_stime);
}

// Per target, in seconds.
struct Cost {
    double wall = 0;
    double cpu = 0;
};

template <class Work>
Cost Measure(int targets, Work &&work)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds();
    work();
    return {Seconds(start) / targets, (CpuSeconds() - cpu) / targets};
}

// "12.34 ms (cpu 5.67 ms)"
std::string Figures(const Cost &cost)
{
    char text[64];
    std::snprintf(text, sizeof text, "%7.2f ms (cpu %6.2f ms)", cost.wall * 1e3, cost.cpu * 1e3);
    return text;
}

// "1.23x (cpu 1.10x)"
std::string Ratio(const Cost &cost, const Cost &base)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2fx (cpu %.2fx)", cost.wall / base.wall,
                  cost.cpu / base.cpu);
    return text;
}

// A sample target: two forms, a document and a database script, copied `count` times into
// `folder`.
void MakeTargets(const fs::path &data, const std::string &folder, int count)
{
    const fs::path sample = data / "sample.nsf";
    if (!fs::exists(sample)) {
        auto db = admin::Database::Create(sample, {"Sample", "", {}}, kUser);
        for (const char *name : {"Order", "Invoice"}) {
            auto form = db.NewDesignNote(admin::NoteKind::Form);
            form.SetItem(admin::Item::Text("$TITLE", name));
            form.SetItem(
                admin::Item::RichText("$Body", {admin::RichTextElement::Field("Customer", 44)}));
            form.Save();
        }
        db.SetDatabaseScript(kScript);
    }
    fs::create_directories(data / folder);
    for (int n = 0; n < count; ++n)
        fs::copy_file(sample, data / folder / ("t" + std::to_string(n) + ".nsf"));
}

// Runs the program to its end; the result is its exit status.
int Run(const fs::path &program, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), program.string());
    std::vector<char *> argv;
    for (auto &word : arguments)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The largest resident set of any process this one has waited for, in KiB.
long PeakChildMemory()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

const char *Verdict(bool met) { return met ? "goal met" : "GOAL MISSED"; }

}  // namespace

int main(int argc, char **argv)
{
    const fs::path binFolder = fs::canonical(fs::path(argv[0])).parent_path();
    const fs::path program = argc > 1 ? fs::path(argv[1]) : binFolder / "dboutfitter-cli";
    const fs::path templateFile = argc > 2 ? fs::path(argv[2]) : binFolder / "tavo.ntf";

    char folderTemplate[] = "/tmp/rollout-bench-XXXXXX";
    const fs::path root = mkdtemp(folderTemplate);
    const fs::path data = root / "data";
    fs::create_directories(data);
    admin::WriteWorkstation({root / "notes.ini", data, kUser, {}});
    setenv("NOTES_INI", (root / "notes.ini").c_str(), 1);
    fs::copy_file(templateFile, data / "tavo.ntf");

    MakeTargets(data, "floor", kTargets);
    MakeTargets(data, "jobs1", kTargets);
    MakeTargets(data, "jobs2", kTargets);
    MakeTargets(data, "small", kSmallRun);
    MakeTargets(data, "store", kTargets);
    MakeTargets(data, "traced", kTracedTargets);
    const fs::path settingsFile = root / "settings.txt";
    std::ofstream(settingsFile) << kSettings;

    // The floor: the engine's bare run, target after target, in this process.
    const Cost floor = Measure(kTargets, [] {
        for (int n = 0; n < kTargets; ++n) {
            const std::string path = "floor/t" + std::to_string(n) + ".nsf";
            DesignGraftInit("", "tavo.ntf", "", path.c_str(), Quiet, 0);
            TavoTransferDesignElements(1);
            TavoInsertTavoClientSubform("258:262", 2);
            DesignGraftTerm();
        }
    });

    const Cost plan = Measure(kTargets, [&] {
        Run(program, {"plan", "tavo.ntf", "jobs1", "--forms", "all"});
    });

    Run(program,
        {"apply", "tavo.ntf", "small", "--forms", "all", "--backup-dir", (root / "b").string()});
    const long smallPeak = PeakChildMemory();

    const std::vector<std::string> applyJobs1{"apply",   "tavo.ntf",     "jobs1",
                                              "--forms", "all",          "--jobs",
                                              "1",       "--backup-dir", (root / "b").string()};
    int jobs1Status = 0;
    const Cost apply1 = Measure(kTargets, [&] { jobs1Status = Run(program, applyJobs1); });
    const long largePeak = PeakChildMemory();

    int againStatus = 0;
    const Cost applyAgain = Measure(kTargets, [&] { againStatus = Run(program, applyJobs1); });

    // The second floor: the same notes written by the store alone, one transaction a target.
    const auto templateDb = admin::Database::Open(data / "tavo.ntf", kUser);
    const Cost storeFloor = Measure(kTargets, [&] {
        for (int n = 0; n < kTargets; ++n)
            WriteAsOneTransaction(templateDb, data / "store" / ("t" + std::to_string(n) + ".nsf"),
                                  kUser, {});
    });

    const std::vector<std::string> traced{"apply",      "tavo.ntf",     "traced",
                                          "--forms",    "all",          "--settings",
                                          settingsFile, "--backup-dir", (root / "b").string()};
    const auto firstSyncs = CountSyncs(program, traced, root);
    const auto againSyncs = CountSyncs(program, traced, root);

    int jobs2Status = 0;
    const Cost apply2 = Measure(kTargets, [&] {
        jobs2Status = Run(program, {"apply", "tavo.ntf", "jobs2", "--forms", "all", "--jobs", "2",
                                    "--backup-dir", (root / "b").string()});
    });

    const Cost status = Measure(kTargets, [&] {
        Run(program, {"status", "jobs1", "--backup-dir", (root / "b").string()});
    });

    // A run with a failed target did less work than the floor: its figures say nothing.
    if (jobs1Status != 0 || jobs2Status != 0 || againStatus != 0)
        std::printf("APPLY FAILED (exit status %d with --jobs 1, %d with --jobs 2, %d again)\n",
                    jobs1Status, jobs2Status, againStatus);
    std::printf("per target: wall time (CPU time); goals judged on the CPU-time ratios\n");
    std::printf("floor (engine's bare run)     %s\n", Figures(floor).c_str());
    std::printf("plan                          %s  %s floor (at most 0.5x)  %s\n",
                Figures(plan).c_str(), Ratio(plan, floor).c_str(),
                Verdict(plan.cpu <= 0.5 * floor.cpu));
    std::printf("apply --jobs 1                %s  %s floor (at most 1.3x)  %s\n",
                Figures(apply1).c_str(), Ratio(apply1, floor).c_str(),
                Verdict(apply1.cpu <= 1.3 * floor.cpu));
    std::printf("apply --jobs 2                %s  %.2fx the throughput of --jobs 1 (wall; at "
                "least 1.6x)  %s\n",
                Figures(apply2).c_str(), apply1.wall / apply2.wall,
                Verdict(apply1.wall / apply2.wall >= 1.6));
    std::printf("status                        %s  %s floor (at most 0.5x)  %s\n",
                Figures(status).c_str(), Ratio(status, floor).c_str(),
                Verdict(status.cpu <= 0.5 * floor.cpu));
    std::printf("peak memory                   %8ld KiB for %d targets, %ld KiB for %d  %s\n",
                smallPeak, kSmallRun, largePeak, kTargets,
                Verdict(largePeak <= smallPeak + smallPeak / 10));
    std::printf("floor (one store transaction) %s\n", Figures(storeFloor).c_str());
    std::printf("first apply --jobs 1          %s  %s that floor (at most 1.5x)  %s\n",
                Figures(apply1).c_str(), Ratio(apply1, storeFloor).c_str(),
                Verdict(apply1.cpu <= 1.5 * storeFloor.cpu));
    std::printf("second apply (up to date)     %s  %s the first (wall; at most 0.1x)  %s\n",
                Figures(applyAgain).c_str(), Ratio(applyAgain, apply1).c_str(),
                Verdict(applyAgain.wall <= 0.1 * apply1.wall));
    if (firstSyncs && againSyncs) {
        const double first = static_cast<double>(firstSyncs->fdatasync) / kTracedTargets;
        const double again = static_cast<double>(againSyncs->fdatasync) / kTracedTargets;
        std::printf(
            "fdatasync per target          %.1f first apply (at most 12)  %s; %.1f up to date "
            "(none)  %s; fsync %.1f and %.1f\n",
            first, Verdict(first <= 12), again, Verdict(again == 0),
            static_cast<double>(firstSyncs->fsync) / kTracedTargets,
            static_cast<double>(againSyncs->fsync) / kTracedTargets);
    } else {
        std::printf(
            "fdatasync per target          not measured (strace missing, or the run failed)\n");
    }
    fs::remove_all(root);
    return 0;
}
