// DesignGraft.dll loaded by its bare file name and its four exports bound by name, exactly as
// DbOutfitter binds them for one enable run; released when the object goes.
#pragma once

#include <stdexcept>

#include "designgraft/designgraft.h"

namespace rollout {

class EngineLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DesignGraftLibrary {
public:
    // Throws EngineLoadError with the program's own texts: the library cannot be loaded, or
    // an export is missing (DesignGraftTerm is still called when it is there).
    DesignGraftLibrary();
    ~DesignGraftLibrary();
    DesignGraftLibrary(const DesignGraftLibrary &) = delete;
    DesignGraftLibrary &operator=(const DesignGraftLibrary &) = delete;

    decltype(&DesignGraftInit) init = nullptr;
    decltype(&DesignGraftTerm) term = nullptr;
    decltype(&TavoTransferDesignElements) transfer = nullptr;
    decltype(&TavoInsertTavoClientSubform) insert = nullptr;

private:
    HMODULE module_ = nullptr;
};

}  // namespace rollout
