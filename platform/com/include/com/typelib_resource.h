// How a server module carries its type library: the text form (com/typelib_model.h) in an
// ELF section of the module file, the way a Windows module carries a TYPELIB resource.
// LoadTypeLib(path) finds the section in the file without loading the module.
//
//   OUTFITTER_TYPELIB_RESOURCE(kComLayerTypeLib, R"(library ComLayer ...)");
//
// defines the text as `const char name[]`, which the module can also hand to
// LoadTypeLibFromText itself.
#pragma once

#define OUTFITTER_TYPELIB_SECTION ".outfitter_typelib"

#define OUTFITTER_TYPELIB_RESOURCE(name, text)                                                     \
    extern "C" {                                                                                   \
    __attribute__((used, section(OUTFITTER_TYPELIB_SECTION))) extern const char name[] = text;     \
    }
