// How a server module carries its type library: the text form (com/typelib_model.h) in an
// ELF section of the module file, the way a Windows module carries a TYPELIB resource.
// LoadTypeLib(path) finds the section in the file without loading the module.
//
//   OUTFITTER_TYPELIB_RESOURCE(kComLayerTypeLib, R"(library ComLayer ...)");
//
// defines the text as `const char name[]`, which the module can also hand to
// LoadTypeLibFromText itself, or keep loaded in a ModuleTypeLib.
#pragma once

#include "com/oleauto.h"

#define OUTFITTER_TYPELIB_SECTION ".outfitter_typelib"

#define OUTFITTER_TYPELIB_RESOURCE(name, text)                                                     \
    extern "C" {                                                                                   \
    __attribute__((used, section(OUTFITTER_TYPELIB_SECTION))) extern const char name[] = text;     \
    }

namespace com {

// A module's own type library, read from its text once, when the module is loaded (as a
// namespace-scope object), and kept until it is unloaded, rather than parsed again for every
// object the module hands out.
class ModuleTypeLib {
public:
    explicit ModuleTypeLib(const char *text) { result_ = LoadTypeLibFromText(text, &library_); }
    ~ModuleTypeLib()
    {
        if (library_) library_->Release();
    }
    ModuleTypeLib(const ModuleTypeLib &) = delete;
    ModuleTypeLib &operator=(const ModuleTypeLib &) = delete;

    ITypeLib *library() const { return library_; }  // null when the text did not load
    HRESULT result() const { return result_; }      // why, when it did not

private:
    ITypeLib *library_ = nullptr;
    HRESULT result_ = E_FAIL;
};

}  // namespace com
