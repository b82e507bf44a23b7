// How a failing call reports itself: a failure HRESULT and error information whose description
// is one sentence a person can act on, naming the database and what went wrong
// ("Cannot open the database "apps/x.nsf" on CN=Archive/O=Acme: server not responding: ...").
#pragma once

#include <exception>
#include <new>
#include <string>

#include "com/oaidl.h"
#include "notesapi/lncpp.h"

namespace domino {

// What was being done, and to which database (both names empty: to none).
struct Attempt {
    std::string action;  // "Cannot open", "Cannot save a document of", ...
    std::string server;  // canonical name; empty for the local data directory
    std::string path;
    REFIID iid;
};

// Sets the error information and returns `hr`.
HRESULT fail(const Attempt &attempt, const std::string &problem, HRESULT hr = E_FAIL);
// The text of a Notes status, as the problem of the sentence.
HRESULT failWithStatus(const Attempt &attempt, LNSTATUS status);

// Runs `body` (which returns an HRESULT); a Notes status or another error it throws becomes
// the failure of `attempt`.
template <class Body>
HRESULT guarded(const Attempt &attempt, Body &&body)
{
    try {
        return body();
    } catch (LNSTATUS status) {
        return failWithStatus(attempt, status);
    } catch (const std::bad_alloc &) {
        return fail(attempt, "there is not enough memory", E_OUTOFMEMORY);
    } catch (const std::exception &e) {
        return fail(attempt, e.what());
    }
}

}  // namespace domino
