/*
 * Initialize loads the workstation file and keeps it. GetDatabase and the two user-name properties
 * read that workstation, and they fail with E_UNEXPECTED until Initialize has succeeded. Failures
 * reach callers through fail and guarded, with IID_ISession as the interface. createSession is the
 * class factory's body and hands out a new, uninitialised session.
 */
#include "session.h"

#include <optional>

#include "database.h"
#include "type_library.h"
#include "values.h"

namespace domino {
namespace {

class Session final : public com::AutoObject<ISession> {
public:
    using AutoObject::AutoObject;

    // No password is asked for: the workstation's user is the session's user.
    HRESULT STDMETHODCALLTYPE Initialize(BSTR) override
    {
        // Any LNSTATUS or std::exception thrown while loading becomes the failure. A failed load
        // leaves workstation_ as it was, because the assignment never happens.
        return guarded(Attempt{"Cannot start the Notes session", {}, {}, IID_ISession}, [&] {
            // Calling Initialize again reloads the file and replaces the kept workstation.
            workstation_ = notes::admin::LoadWorkstation();
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE GetDatabase(BSTR Server, BSTR Path, VARIANT_BOOL,
                                          IDatabase **Database) override
    {
        if (!Database) return E_POINTER;
        *Database = nullptr;
        // A null BSTR reads as the empty text, and a BSTR holding a NUL is refused rather than
        // cut.
        const auto serverText = textOf(Server), pathText = textOf(Path);
        if (!serverText || !pathText) {
            // The Attempt still names whichever of the two was readable. When both hold a NUL, the
            // message blames the server name, because serverText is tested first.
            return fail(Attempt{"Cannot open", serverText.value_or(""), pathText.value_or(""),
                                IID_ISession},
                        std::string("the ") + (serverText ? "path" : "server name") +
                            " holds a NUL character",
                        E_INVALIDARG);
        }
        const std::string &server = *serverText, &path = *pathText;
        // Names are checked before the session state, so a NUL gives E_INVALIDARG even before
        // Initialize.
        if (!workstation_) {
            return fail(Attempt{"Cannot open", server, path, IID_ISession},
                        "the Notes session is not initialized (call Initialize first)",
                        E_UNEXPECTED);
        }
        // Opening, and any error it reports, is left to openDatabase.
        return openDatabase(*workstation_, server, path, Database);
    }

    HRESULT STDMETHODCALLTYPE get_UserName(BSTR *UserName) override
    {
        return userName(UserName, [](const std::string &name) { return name; });
    }

    // The common name: the first part of the abbreviated name ("Ana Admin").
    HRESULT STDMETHODCALLTYPE get_CommonUserName(BSTR *CommonUserName) override
    {
        // AbbreviateName gives "Ana Admin/Acme" for "CN=Ana Admin/O=Acme", and the text before the
        // first '/' is "Ana Admin". A name with no '/' comes back whole: find gives npos, and
        // substr then takes everything.
        return userName(CommonUserName, [](const std::string &name) {
            const std::string abbreviated = notes::admin::AbbreviateName(name);
            return abbreviated.substr(0, abbreviated.find('/'));
        });
    }

private:
    // Shared by both user-name properties. It checks and clears the out pointer, requires
    // Initialize, then returns the canonical user name passed through shape.
    template <class Shape>
    HRESULT userName(BSTR *out, Shape shape)
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!workstation_) {
            return fail(Attempt{"Cannot read the user name", {}, {}, IID_ISession},
                        "the Notes session is not initialized (call Initialize first)",
                        E_UNEXPECTED);
        }
        *out = newBstr(shape(workstation_->userName));
        return S_OK;
    }

    // Empty until Initialize succeeds; every other method checks it.
    std::optional<notes::admin::Workstation> workstation_;
};

}  // namespace

HRESULT createSession(REFIID riid, void **ppv)
{
    return createDescribedObject<Session>(IID_ISession, riid, ppv);
}

}  // namespace domino
