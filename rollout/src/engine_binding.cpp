/*
 * Loads the engine library and binds its four entry points, so each object owns one loaded module
 * for its lifetime.
 */
#include "rollout/engine_binding.h"

namespace rollout {

namespace {

// Casts the looked-up address to the pointer type F; a name the module does not export yields
// null, which the caller checks.
template <class F>
F Bind(HMODULE module, const char *name)
{
    return reinterpret_cast<F>(GetProcAddress(module, name));
}

}  // namespace

DesignGraftLibrary::DesignGraftLibrary()
{
    module_ = LoadLibraryA("DesignGraft.dll");
    if (!module_)
        throw EngineLoadError("Error loading 'DesignGraft.dll' library. This library is needed for "
                              "normal operation.");
    // All four are looked up before any is judged, as the program does.
    init = Bind<decltype(init)>(module_, "DesignGraftInit");
    term = Bind<decltype(term)>(module_, "DesignGraftTerm");
    transfer = Bind<decltype(transfer)>(module_, "TavoTransferDesignElements");
    insert = Bind<decltype(insert)>(module_, "TavoInsertTavoClientSubform");
    // On any missing entry the module is freed before throwing, since a constructor that throws
    // never runs the destructor.
    if (!init || !term || !transfer || !insert) {
        if (term) term();
        FreeLibrary(module_);
        throw EngineLoadError(
            "Error loading/initializing neccesary functions form 'DesignGraft.dll' library.");
    }
}

DesignGraftLibrary::~DesignGraftLibrary() { FreeLibrary(module_); }

}  // namespace rollout
