// What every method of NotesUtilities does around its call of the picker library: refuse null
// out pointers, empty the outs first, and turn an unexpected failure (a thrown exception) into
// an error HRESULT with the thread's error information, emptying the outs again so that a
// failed call hands the client nothing to free.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "com/oleauto.h"

namespace comlayer {

class MethodFrame {
public:
    // The method's out texts, out VARIANTs and out numbers (counts and ReturnValue).
    MethodFrame(std::initializer_list<BSTR *> texts, std::initializer_list<VARIANT *> variants,
                std::initializer_list<LONG *> numbers);

    // Runs `call`, which calls the export (freeing its blocks on every path) and fills the outs
    // when the result is 0, and stores the result in *returnValue. S_OK; E_POINTER for a null
    // out pointer; E_UNEXPECTED, with error information, when `call` throws.
    HRESULT Run(LONG *returnValue, const std::function<LONG()> &call);

private:
    bool OutsGiven() const;
    // Outs arrive holding anything: made empty without freeing what they held.
    void ResetOuts();
    // After a failure: frees what the call stored in the outs and makes them empty again.
    void FreeOuts();

    std::vector<BSTR *> texts_;
    std::vector<VARIANT *> variants_;
    std::vector<LONG *> numbers_;
};

}  // namespace comlayer
