/*
 * Runs targets in parallel child processes and collects one result per target. RunWorkers starts
 * up to jobs copies of a program, each with a pipe to its standard input and one from its standard
 * output, sends each idle worker one target line, and polls busy workers for replies, handing each
 * to onResult and feeding that worker the next target. ServeTargets is the worker's side of the
 * same protocol: it reads target lines, runs each and writes back a four-field reply. Closing a
 * worker's input tells it no more targets come, and a worker whose output ends with a target in
 * hand has that target reported as failed.
 */
#include "rollout/worker_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "rollout/field_codec.h"
#include "rollout/text_formats.h"

extern char **environ;

namespace rollout {

namespace {

// Reads whole lines from a descriptor; the protocol's lines are field lines.
class LineChannel {
public:
    explicit LineChannel(int descriptor) : descriptor_(descriptor) {}

    // The next complete line, nullopt at the end of the stream.
    std::optional<std::vector<std::string>> Next()
    {
        // Alternates taking a complete line from the buffer and reading more, so a line split
        // across reads is joined first.
        for (;;) {
            if (auto line = Complete()) return line;
            if (!ReadMore()) return std::nullopt;
        }
    }

    // Whatever arrived so far, without blocking again: what is complete is taken.
    std::optional<std::vector<std::string>> Complete()
    {
        // FieldLineReader parses from the buffer's start; a FieldFormatError is read as a partial
        // line, and on success only that line's bytes are removed, keeping any that follow.
        try {
            FieldLineReader reader(buffer_);
            auto line = reader.NextLine();
            buffer_.erase(0, reader.Position());
            return line;
        } catch (const FieldFormatError &) {
            return std::nullopt;  // not complete yet
        }
    }

    bool ReadMore()
    {
        char chunk[4096];
        // Reads a signal interrupts are retried; end of stream and errors both return false.
        ssize_t n;
        do {
            n = ::read(descriptor_, chunk, sizeof chunk);
        } while (n < 0 && errno == EINTR);
        if (n <= 0) return false;
        buffer_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

private:
    int descriptor_;
    std::string buffer_;
};

bool WriteAll(int descriptor, const std::string &bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        // Writes may be partial; the loop resumes from what was written, and any failure other
        // than EINTR returns false.
        const ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// busyWith holds the index of the target in hand; toWorker is -1 once the worker gets no more
// targets.
struct Worker {
    pid_t pid = -1;
    int toWorker = -1;
    int fromWorker = -1;
    std::optional<std::size_t> busyWith;
    std::unique_ptr<LineChannel> channel;
};

Worker Spawn(const std::filesystem::path &program, const std::vector<std::string> &arguments)
{
    int input[2], output[2];
    // O_CLOEXEC keeps every pipe end out of later workers, which would otherwise hold an earlier
    // worker's input open so that it never saw its input end; dup2 to 0 and 1 gives the child
    // copies without the flag.
    if (::pipe2(input, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category());
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        throw std::system_error(errno, std::generic_category());
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (auto &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    Worker worker;
    const int spawned =
        posix_spawn(&worker.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // The child's ends are closed in the parent so a worker's exit ends the stream the pool reads.
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(input[1]);
        ::close(output[0]);
        throw std::system_error(spawned, std::generic_category(), "cannot start a worker");
    }
    worker.toWorker = input[1];
    worker.fromWorker = output[0];
    worker.channel = std::make_unique<LineChannel>(worker.fromWorker);
    return worker;
}

std::string TargetLine(std::size_t index, const DatabaseName &target)
{
    std::string line;
    // Four fields in this order, which ServeTargets reads back as index, server, path and file.
    FieldLineWriter()
        .Add(index)
        .Add(target.server)
        .Add(target.path)
        .Add(target.file.string())
        .EndLine(line);
    return line;
}

void Finish(Worker &worker)
{
    // Closing the write end gives the worker end of input; setting -1 makes a second call do
    // nothing.
    if (worker.toWorker >= 0) ::close(worker.toWorker);
    worker.toWorker = -1;
}

// The result of a target no worker finished: a failure naming the target, and its report line.
WorkerResult NotDone(std::size_t index, const DatabaseName &target, const std::string &reason)
{
    const std::string error = target.Label() + ": " + reason;
    // The worker may have changed the target before it died.
    return {index, false, true, error,
            "{\"target\":" + JsonQuote(target.Label()) +
                ",\"result\":\"failed\",\"changed\":true,\"error\":" + JsonQuote(error) + "}"};
}

}  // namespace

void RunWorkers(const std::filesystem::path &program, const std::vector<std::string> &arguments,
                const std::vector<DatabaseName> &targets, unsigned jobs,
                const std::function<void(const WorkerResult &)> &onResult)
{
    // A worker that dies must not take the pool with it through a write to its pipe.
    ::signal(SIGPIPE, SIG_IGN);
    std::vector<Worker> workers;
    // At least one worker and no more than there are targets: jobs 0 with 5 targets starts 1, jobs
    // 8 with 3 targets starts 3, no targets start none.
    const std::size_t count = std::min<std::size_t>(std::max(jobs, 1u), targets.size());
    for (std::size_t i = 0; i < count; ++i)
        workers.push_back(Spawn(program, arguments));

    std::size_t next = 0;
    // A worker whose write fails, or that finds no target left, is finished; next is not advanced
    // on a failed write, so that target goes to another worker or to the final loop.
    const auto feed = [&](Worker &worker) {
        if (next < targets.size() && WriteAll(worker.toWorker, TargetLine(next, targets[next]))) {
            worker.busyWith = next++;
        } else {
            Finish(worker);
        }
    };
    for (auto &worker : workers)
        feed(worker);

    for (;;) {
        std::vector<pollfd> watched;
        std::vector<Worker *> owners;
        for (auto &worker : workers)
            if (worker.busyWith) {
                watched.push_back({worker.fromWorker, POLLIN, 0});
                owners.push_back(&worker);
            }
        // Only busy workers are watched; when none is busy every target sent has had its result.
        if (watched.empty()) break;
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "poll");
        }
        for (std::size_t i = 0; i < watched.size(); ++i) {
            // Any event, hangup included, leads to a read, and a hangup reads as end of stream.
            if (!watched[i].revents) continue;
            Worker &worker = *owners[i];
            const bool more = worker.channel->ReadMore();
            while (const auto line = worker.channel->Complete()) {
                // Replies not of four fields are skipped and leave the worker busy.
                if (line->size() != 4) continue;
                // "failed" gives ok false and changed true, "unchanged" ok true and changed false,
                // "ok" both true.
                onResult({ParseNumber((*line)[0]), (*line)[1] != "failed",
                          (*line)[1] != "unchanged", (*line)[2], (*line)[3]});
                worker.busyWith.reset();
                feed(worker);
            }
            if (!more && worker.busyWith) {
                // The worker died with a target in hand.
                const std::size_t index = *worker.busyWith;
                onResult(
                    NotDone(index, targets[index], "the worker ended before the target was done"));
                worker.busyWith.reset();
                Finish(worker);
            }
        }
    }
    // Each worker is finished and reaped, retrying waitpid when interrupted, before leftover
    // targets are reported.
    for (auto &worker : workers) {
        Finish(worker);
        ::close(worker.fromWorker);
        int status = 0;
        while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // Targets no worker could take (every worker died) fail too.
    for (; next < targets.size(); ++next)
        onResult(NotDone(next, targets[next], "no worker was left to run it"));
}

void ServeTargets(int in, int out,
                  const std::function<WorkerResult(std::size_t, const DatabaseName &)> &run)
{
    LineChannel channel(in);
    while (const auto line = channel.Next()) {
        // The pool's lines always have four fields; anything else stops the worker with an error.
        if (line->size() != 4) throw FieldFormatError("a target line was expected");
        const DatabaseName target{(*line)[1], (*line)[2], (*line)[3]};
        const WorkerResult result = run(ParseNumber((*line)[0]), target);
        std::string reply;
        FieldLineWriter()
            .Add(result.index)
            .Add(!result.ok       ? "failed"
                 : result.changed ? "ok"
                                  : "unchanged")
            .Add(result.error)
            .Add(result.reportLine)
            .EndLine(reply);
        // A failed write ends serving.
        if (!WriteAll(out, reply)) return;
    }
}

}  // namespace rollout
