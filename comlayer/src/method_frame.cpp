/*
 * Wraps every automation method. Run refuses null out pointers with E_POINTER, empties the text
 * and VARIANT outs, and runs the call. It stores the call's result as ReturnValue with S_OK. A
 * thrown exception frees whatever the call had stored and becomes E_UNEXPECTED, with error
 * information naming the ProgID and INotesUtilities.
 */
#include "method_frame.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "com/server_module.h"
#include "com/text.h"
#include "comlayer/ComLayer_TLB.h"

namespace comlayer {

namespace {

HRESULT RaiseUnexpected(const std::u16string &description)
{
    return com::raiseError(E_UNEXPECTED, kNotesUtilitiesProgId, description, IID_INotesUtilities);
}

}  // namespace

MethodFrame::MethodFrame(std::initializer_list<BSTR *> texts,
                         std::initializer_list<VARIANT *> variants,
                         std::initializer_list<LONG *> numbers)
    : texts_(texts), variants_(variants), numbers_(numbers)
{}

bool MethodFrame::OutsGiven() const
{
    // Number outs are checked here but never reset, so a count keeps the caller's value unless the
    // call writes it.
    const auto given = [](const auto *out) { return out != nullptr; };
    return std::all_of(texts_.begin(), texts_.end(), given) &&
           std::all_of(variants_.begin(), variants_.end(), given) &&
           std::all_of(numbers_.begin(), numbers_.end(), given);
}

void MethodFrame::ResetOuts()
{
    // Emptying first means FreeOuts later frees only what the call itself stored, never the
    // caller's leftover values.
    for (BSTR *text : texts_)
        *text = nullptr;
    for (VARIANT *variant : variants_)
        VariantInit(variant);
}

void MethodFrame::FreeOuts()
{
    for (BSTR *text : texts_) {
        SysFreeString(*text);
        *text = nullptr;
    }
    for (VARIANT *variant : variants_) {
        VariantClear(variant);
        VariantInit(variant);
    }
}

HRESULT MethodFrame::Run(LONG *returnValue, const std::function<LONG()> &call)
{
    // Nothing is written when any pointer is null.
    if (!returnValue || !OutsGiven()) return E_POINTER;
    ResetOuts();
    try {
        *returnValue = call();
        return S_OK;
    } catch (const std::bad_alloc &) {
        FreeOuts();
        return RaiseUnexpected(u"Out of memory");
    } catch (const std::exception &failure) {
        FreeOuts();
        // what() is treated as UTF-8 and converted for the error information.
        return RaiseUnexpected(com::utf8ToUtf16(failure.what()));
    } catch (...) {
        FreeOuts();
        return RaiseUnexpected(u"Unexpected failure");
    }
}

}  // namespace comlayer
