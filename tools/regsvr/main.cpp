// regsvr [-u] [-s] FILE: loads an in-process server and calls its DllRegisterServer (or, with
// -u, DllUnregisterServer), like regsvr32 on the original workstation.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "com/objbase.h"
#include "com/registry_problem.h"
#include "com/text.h"
#include "suite_version.h"

namespace {

// Exit codes as the usage text lists them.
constexpr int kOk = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

void printUsage(FILE *out)
{
    std::fputs("Usage: regsvr [-u] [-s] FILE\n"
               "Registers the in-process COM server FILE by calling its DllRegisterServer export.\n"
               "  -u      unregister instead (DllUnregisterServer)\n"
               "  -s      silent: print nothing on success\n"
               "  --help  show this text\n"
               "The registry is the file named by COM_REGISTRY (default "
               "$XDG_CONFIG_HOME/outfitter/registry).\n"
               "Exit codes: 0 done, 1 the server could not be loaded or its export failed, 2 usage "
               "error.\n",
               out);
}

// A file that exists as given is loaded by its absolute path, so the registry records where it
// really is; anything else goes to LoadLibrary's own search.
std::string resolve(const std::string &file)
{
    std::error_code error;
    // An error from the existence check counts as not existing, which leaves the name to the
    // loader's search.
    if (std::filesystem::exists(file, error))
        return std::filesystem::absolute(file, error).lexically_normal().string();
    return file;
}

}  // namespace

int main(int argc, char **argv)
{
    if (suite::PrintedVersion(argc, argv, "regsvr")) return kOk;
    bool unregister = false;
    bool silent = false;
    std::string file;
    // A help word anywhere wins and exits at once. Each option has a dash and a slash spelling,
    // and any other dash word is an error. The first remaining word is FILE, so "/x" is taken as a
    // file name.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (suite::IsHelpWord(arg)) {
            printUsage(stdout);
            return kOk;
        }
        if (arg == "-u" || arg == "/u") {
            unregister = true;
        } else if (arg == "-s" || arg == "/s") {
            silent = true;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "regsvr: unknown option %s\n", arg.c_str());
            printUsage(stderr);
            return kUsage;
        } else if (file.empty()) {
            file = arg;
        } else {
            std::fprintf(stderr, "regsvr: only one FILE can be given\n");
            printUsage(stderr);
            return kUsage;
        }
    }
    if (file.empty()) {
        std::fprintf(stderr, "regsvr: no FILE given\n");
        printUsage(stderr);
        return kUsage;
    }

    // The same load and call path serves both directions; only the export name differs.
    const char *exportName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    const std::string path = resolve(file);
    // COM is initialized before the server loads, and every return after this point calls
    // CoUninitialize.
    CoInitialize(nullptr);
    HMODULE module = LoadLibraryW(com::utf8ToUtf16(path).c_str());
    if (!module) {
        // GetLastError is read first, before another call can replace it, and is converted to an
        // HRESULT so describeResult can word it.
        const HRESULT hr = HRESULT_FROM_WIN32(GetLastError());
        std::fprintf(stderr, "regsvr: cannot load %s: %s\n", path.c_str(),
                     com::describeResult(hr).c_str());
        CoUninitialize();
        return kFailure;
    }
    FARPROC proc = GetProcAddress(module, exportName);
    int status = kOk;
    if (!proc) {
        std::fprintf(stderr, "regsvr: %s was loaded, but it has no %s export\n", path.c_str(),
                     exportName);
        status = kFailure;
    } else {
        // The export is cast through a plain function pointer type to the register signature,
        // which takes nothing and returns an HRESULT.
        auto call = reinterpret_cast<LPFNREGISTERSERVER>(reinterpret_cast<void (*)()>(proc));
        const HRESULT hr = call();
        if (FAILED(hr)) {
            // The server's registry calls ran on this thread, so the registry's reason is at hand.
            const std::string problem = com::registryProblem();
            // The registry's reason, when there is one, is joined after a colon, e.g. "...failed:
            // <result>: <reason>".
            std::fprintf(stderr, "regsvr: %s in %s failed: %s%s%s\n", exportName, path.c_str(),
                         com::describeResult(hr).c_str(), problem.empty() ? "" : ": ",
                         problem.c_str());
            status = kFailure;
        } else if (!silent) {
            std::printf("%s in %s succeeded.\n", exportName, path.c_str());
        }
    }
    // The library is released after the export returns, on both the missing-export path and the
    // called path.
    FreeLibrary(module);
    CoUninitialize();
    return status;
}
