/*
 * Loads DesignGraft.dll for one run, binds its four exports into an Engine and lets the caller's
 * steps drive it. Each nonzero engine result becomes a RunError. RunWithEngine logs the load, the
 * failure text and the unload through the caller's callback. Once the module is loaded, a
 * scope-bound cleanup calls DesignGraftTerm and frees the library on every path.
 */
#include "designgraft/engine_binding.h"

#include "tavo/design_elements.h"

namespace designgraft {

namespace {

constexpr const char *kLibrary = "DesignGraft.dll";
constexpr const char *kLoaded = "'DesignGraft.dll' library succefully loaded.";
constexpr const char *kInitialized = "'DesignGraft.dll' library succefully initialized.";
constexpr const char *kUnloaded = "'DesignGraft.dll' library succefully unloaded.";
constexpr const char *kLoadError =
    "Error loading 'DesignGraft.dll' library. This library is needed for normal operation.";
// A missing export and a failed initialisation read the same to the user.
constexpr const char *kBindError =
    "Error loading/initializing neccesary functions form 'DesignGraft.dll' library.";
constexpr const char *kTransferError =
    "Error transferring Tavo design elements to target database. Aborting...";

template <class Function>
void Bind(HMODULE module, Function &function, const char *name)
{
    // Leaves the pointer null when the export is missing; nothing is judged here, so every lookup
    // runs before RunWithEngine checks them.
    function = reinterpret_cast<Function>(GetProcAddress(module, name));
}

}  // namespace

void Engine::Init(const RunDatabases &databases, bool skipDatabaseScript)
{
    if (init_(databases.templateServer.c_str(), databases.templatePath.c_str(),
              databases.targetServer.c_str(), databases.targetPath.c_str(), log_,
              skipDatabaseScript ? 1 : 0) != 0)
        throw RunError(kBindError);
    log_(kInitialized, DESIGNGRAFT_LOG_INFO);
}

void Engine::TransferDesignElements(bool overwrite)
{
    if (transfer_(overwrite ? 1 : 0) != 0) throw RunError(kTransferError);
}

void Engine::InsertClientSubform(const std::vector<std::string> &formIds)
{
    if (formIds.empty()) return;
    const std::string list = FormIdListText(formIds);
    if (insert_(list.c_str(), static_cast<int32_t>(formIds.size())) != 0)
        throw RunError(std::string("Error inserting '") + tavo::kClientSubform +
                       "' subform to selected forms. Aborting...");
}

std::string FormIdListText(const std::vector<std::string> &formIds)
{
    std::string text;
    for (std::size_t i = 0; i < formIds.size(); ++i)
        text += (i == 0 ? "" : ":") + formIds[i];
    return text;
}

std::string RunWithEngine(LogCallback log, const std::function<void(Engine &)> &steps)
{
    const HMODULE module = LoadLibraryA(kLibrary);
    // Nothing is bound or held yet, so the error is logged and returned directly.
    if (module == nullptr) {
        log(kLoadError, DESIGNGRAFT_LOG_ERROR);
        return kLoadError;
    }
    log(kLoaded, DESIGNGRAFT_LOG_INFO);
    Engine engine(log);
    // Kept local rather than in Engine because no step calls it; only the release does.
    decltype(&DesignGraftTerm) term = nullptr;
    Bind(module, engine.init_, "DesignGraftInit");
    Bind(module, term, "DesignGraftTerm");
    Bind(module, engine.transfer_, "TavoTransferDesignElements");
    Bind(module, engine.insert_, "TavoInsertTavoClientSubform");
    // Terminated and released on every way out, after a failure's own line in the log.
    struct Release {
        std::function<void()> steps;
        ~Release() { steps(); }
    } release{[&] {
        // Skipped when the export was missing, but the library is still freed.
        if (term != nullptr) term();
        log(kUnloaded, DESIGNGRAFT_LOG_INFO);
        FreeLibrary(module);
    }};

    try {
        // Checked only after all four lookups, so even when another export is missing, a bound
        // DesignGraftTerm still runs from the release.
        if (!engine.init_ || !term || !engine.transfer_ || !engine.insert_)
            throw RunError(kBindError);
        steps(engine);
    } catch (const std::exception &failure) {
        log(failure.what(), DESIGNGRAFT_LOG_ERROR);
        // The text is copied into the returned string while the handler is active; the release
        // then runs as the function leaves, so its unloaded line follows this error line.
        return failure.what();
    }
    return {};
}

}  // namespace designgraft
