// The program's side of COM: counted references, owned BSTRs and VARIANTs, ANSI texts across
// the wide-string boundary, and failed calls turned into errors carrying their message.
#ifndef OUTFITTER_OUTFITTER_COM_OBJECTS_H
#define OUTFITTER_OUTFITTER_COM_OBJECTS_H

#include <stdexcept>
#include <string>
#include <utility>

#include "com/oaidl.h"
#include "com/oleauto.h"

namespace outfitter {

// An error a handler raises; its text is what the user sees (error box or log line).
class EOutfitterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One counted reference on an interface; released when replaced or destroyed.
template <class Interface>
class ComRef {
public:
    ComRef() = default;
    ComRef(const ComRef &) = delete;
    ComRef &operator=(const ComRef &) = delete;
    ComRef(ComRef &&other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComRef &operator=(ComRef &&other) noexcept
    {
        if (this != &other) {
            Reset();
            pointer_ = std::exchange(other.pointer_, nullptr);
        }
        return *this;
    }
    ~ComRef() { Reset(); }

    // A further reference on an object someone else holds.
    static ComRef Share(Interface *object)
    {
        ComRef shared;
        if (object != nullptr) {
            object->AddRef();
            shared.pointer_ = object;
        }
        return shared;
    }

    void Reset()
    {
        if (Interface *old = std::exchange(pointer_, nullptr)) {
            old->Release();
        }
    }
    Interface *Get() const { return pointer_; }
    Interface *operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // For an out argument that hands over a reference: releases what is held first.
    Interface **Receive()
    {
        Reset();
        return &pointer_;
    }

private:
    Interface *pointer_ = nullptr;
};

// A BSTR the program owns (null is the empty text).
class OwnedBstr {
public:
    OwnedBstr() = default;
    explicit OwnedBstr(const std::string &ansi);
    OwnedBstr(const OwnedBstr &) = delete;
    OwnedBstr &operator=(const OwnedBstr &) = delete;
    ~OwnedBstr() { SysFreeString(text_); }

    BSTR Get() const { return text_; }
    BSTR *Receive();
    std::string Ansi() const;

private:
    BSTR text_ = nullptr;
};

// A VARIANT the program owns, cleared on destruction.
class OwnedVariant {
public:
    OwnedVariant() { VariantInit(&value_); }
    OwnedVariant(const OwnedVariant &) = delete;
    OwnedVariant &operator=(const OwnedVariant &) = delete;
    ~OwnedVariant() { VariantClear(&value_); }

    VARIANT &Get() { return value_; }
    const VARIANT &Get() const { return value_; }
    VARIANT *Receive();

private:
    VARIANT value_;
};

// Raises EOutfitterError for a failed HRESULT: the error information's description when the
// failing object left one, else `what` and the result's meaning.
void CheckCom(HRESULT result, const std::string &what);

// The ANSI text of a wide text, for the labels and the log.
std::string AnsiOf(const OLECHAR *text);

}  // namespace outfitter

#endif
