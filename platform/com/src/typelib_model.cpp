#include "com/typelib_model.h"

namespace com::typelib {

const Type *findInterface(const Library &library, std::string_view name)
{
    for (const Type &type : library.types) {
        if (type.kind == TKIND_INTERFACE && type.name == name) return &type;
    }
    return nullptr;
}

}  // namespace com::typelib
