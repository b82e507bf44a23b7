/*
 * Runs a program as a child and returns its exit code with all it wrote to standard output and
 * standard error. Argument and environment texts and execve's pointer arrays are built before
 * fork; the child redirects both streams into files in a temporary folder, changes folder if
 * asked, and execs.
 */
#include "test_support/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "test_support/files.h"
#include "test_support/temp_folder.h"

extern char **environ;

namespace test_support {

namespace {

// The test's environment with the options' variables put over it, as NAME=value texts.
std::vector<std::string> ProgramEnvironment(const RunOptions &options)
{
    std::vector<std::string> entries;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // For an entry without '=', find gives npos and substr takes the whole text as the name.
        const std::string name = text.substr(0, text.find('='));
        // A variable the options name is dropped here and appended below, so HOME=/x in the
        // environment with HOME=/elsewhere in the options yields only HOME=/elsewhere.
        const bool replaced =
            std::any_of(options.environment.begin(), options.environment.end(),
                        [&](const auto &variable) { return variable.first == name; });
        if (!replaced) entries.push_back(text);
    }
    for (const auto &[name, value] : options.environment)
        entries.push_back(name + "=" + value);
    return entries;
}

// The pointers point into texts, which must outlive them unresized; the trailing null ends the
// array as execve needs.
std::vector<char *> Pointers(std::vector<std::string> &texts)
{
    std::vector<char *> pointers;
    for (std::string &text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ProgramRun RunProgram(const std::filesystem::path &program,
                      const std::vector<std::string> &arguments, const RunOptions &options)
{
    // Files rather than pipes: a program that writes much to both streams cannot block.
    const TempFolder capture("program-run");
    const std::string outFile = (capture.Path() / "stdout").string();
    const std::string errFile = (capture.Path() / "stderr").string();
    const std::string folder = options.workingFolder.string();
    std::vector<std::string> argumentTexts{program.string()};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environmentTexts = ProgramEnvironment(options);
    const std::vector<char *> argv = Pointers(argumentTexts);
    const std::vector<char *> envp = Pointers(environmentTexts);

    // Everything the child needs is made above: after fork it only makes system calls.
    const pid_t child = ::fork();
    if (child < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (child == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0)
            ::_exit(126);
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
    // A child ended by a signal reports -1; both files are read before the capture folder goes at
    // return.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(outFile), ReadFile(errFile)};
}

}  // namespace test_support
