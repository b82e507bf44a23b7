/*
 * Counts fdatasync and fsync calls by running the program under strace with its syscall summary
 * (-c) restricted to those two calls and following child processes (-f). The summary is written to
 * a file in scratch, which is then parsed. Nothing is returned when strace is not on the path or
 * the traced run does not end with exit status 0.
 */
#include "sync_count.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Words go to the shell quoted, as the bench's own paths and options are.
std::string Quoted(const std::string &word)
{
    // Single-quotes the word and turns each embedded quote into '\'' (close, escaped quote,
    // reopen): it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::optional<SyncCount> CountSyncs(const std::filesystem::path &program,
                                    const std::vector<std::string> &arguments,
                                    const std::filesystem::path &scratch)
{
    // command -v exits nonzero when strace cannot be found.
    if (std::system("command -v strace > /dev/null 2>&1") != 0) return std::nullopt;
    const auto summary = scratch / "strace.txt";
    std::string command = "strace -f -c -e trace=fdatasync,fsync -o " + Quoted(summary.string()) +
                          " " + Quoted(program.string());
    for (const auto &word : arguments)
        command += " " + Quoted(word);
    // The program's stdout is discarded; the summary goes to the -o file and is not affected.
    command += " > /dev/null";
    const int status = std::system(command.c_str());
    // A run ended by a signal, or exiting nonzero, yields nothing.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;

    // strace's table: % time, seconds, usecs/call, calls, [errors,] syscall.
    SyncCount count;
    std::ifstream in(summary);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        // Header, separator and short lines are skipped. The calls column is the fourth word
        // whether or not an errors column follows it: "12.50 0.000010 5 2 fsync" gives 2. The
        // total line ends in "total" and matches neither name.
        if (words.size() < 5) continue;
        if (words.back() == "fdatasync") count.fdatasync = std::atol(words[3].c_str());
        if (words.back() == "fsync") count.fsync = std::atol(words[3].c_str());
    }
    // A call missing from the table keeps its count of 0.
    return count;
}
