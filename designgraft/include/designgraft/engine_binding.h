// DesignGraft.dll as its callers run it: loaded for one enable run by its bare file name (so a
// copy beside the executable is found first), its four exports bound by name, and terminated
// and released whatever happens. DbOutfitter and dboutfitter-cli both run the engine through
// this; the log lines and error texts are DbOutfitter's own.
#ifndef OUTFITTER_DESIGNGRAFT_ENGINE_BINDING_H
#define OUTFITTER_DESIGNGRAFT_ENGINE_BINDING_H

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "designgraft/designgraft.h"

namespace designgraft {

// A step of the run failed; what() is the error line the run logs.
class RunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The two databases of a run as the engine takes them; an empty server is the local
// workstation.
struct RunDatabases {
    std::string templateServer;
    std::string templatePath;
    std::string targetServer;
    std::string targetPath;
};

// The bound exports, for the steps of one run. Each step throws RunError with the program's
// text when the engine reports failure.
class Engine {
public:
    // Starts the engine's session, which logs through the run's callback from then on.
    void Init(const RunDatabases &databases, bool skipDatabaseScript);
    void TransferDesignElements(bool overwrite);
    // The forms by note ID (decimal texts); no call at all when none is chosen.
    void InsertClientSubform(const std::vector<std::string> &formIds);

private:
    friend std::string RunWithEngine(LogCallback log, const std::function<void(Engine &)> &steps);
    explicit Engine(LogCallback log) : log_(log) {}

    LogCallback log_;
    decltype(&DesignGraftInit) init_ = nullptr;
    decltype(&TavoTransferDesignElements) transfer_ = nullptr;
    decltype(&TavoInsertTavoClientSubform) insert_ = nullptr;
};

// The chosen note IDs as the engine reads them: joined by ":", no separator at either end.
std::string FormIdListText(const std::vector<std::string> &formIds);

// One run: loads the library, binds the four exports (all are looked up before any is
// judged) and hands them to steps. The text of whatever steps throws as a std::exception is
// logged as the run's error line. Then, in every case, DesignGraftTerm (also when another
// export is missing), the "unloaded" line and the release; anything else steps throws goes
// on from there. A library that cannot be loaded is the one error line. Returns the error
// line, empty when every step went through.
std::string RunWithEngine(LogCallback log, const std::function<void(Engine &)> &steps);

}  // namespace designgraft

#endif
