// A private workstation (user Ana Admin, the reachable server Mail01 and the unreachable
// Archive), a private registry holding the COM servers of the build, and an initialised
// session created through CoCreateInstance, as DbOutfitter creates it.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "com/oleauto.h"
#include "notes/admin.h"
#include "notesapi/domino.h"
#include "test_support/temp_registry.h"
#include "test_support/temp_workstation.h"

namespace domino_test {

namespace fs = std::filesystem;
namespace admin = notes::admin;

constexpr const char *kUser = "CN=Ana Admin/O=Acme";
constexpr const char *kOtherUser = "CN=Otto Owner/O=Acme";
constexpr const char *kMail01 = "CN=Mail01/O=Acme";
constexpr const char *kArchive = "CN=Archive/O=Acme";  // its data root is never made

// A counted reference released at the end of its scope.
struct ReleaseRef {
    void operator()(IUnknown *object) const { object->Release(); }
};
template <class T>
using Ref = std::unique_ptr<T, ReleaseRef>;

// Text of a BSTR (freed here) as UTF-8.
std::string take(BSTR text);
// A BSTR for the call's duration.
struct Text {
    explicit Text(const std::string &utf8);
    ~Text();
    Text(const Text &) = delete;
    Text &operator=(const Text &) = delete;
    BSTR bstr = nullptr;
};

// The description of the thread's error information, taken from it.
std::string errorDescription();

// A VARIANT holding a text (VT_BSTR). The caller clears it.
VARIANT textValue(const std::string &utf8);
// ReplaceItemValue with `value` (cleared here), expected to succeed.
Ref<IItem> replaceItem(IDocument *document, const std::string &name, VARIANT value);
// A VARIANT holding a 1-D array of texts: VT_ARRAY|VT_BSTR, or (`asVariants`) VT_ARRAY|VT_VARIANT
// as late-bound clients build it. The caller clears it.
VARIANT textList(const std::vector<std::string> &texts, bool asVariants = false);
// The texts of a VT_ARRAY|VT_BSTR variant (cleared here).
std::vector<std::string> takeTexts(VARIANT &values);

class DominoTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates a database of `creator` in the local data directory (server "") or in Mail01's
    // data root; `aclForUser` is the current user's level unless the current user creates it.
    fs::path createDatabase(const std::string &server, const std::string &path,
                            const std::string &title, const std::string &replicaId = "",
                            int aclForUser = -1);
    Ref<IDatabase> open(const std::string &server, const std::string &path);
    std::string title(IDatabase *database);
    // The items of a profile document as nsfadmin prints them.
    std::string nsfadminProfile(const fs::path &file, const std::string &name);
    // Is `file` open in this process (a descriptor of the process refers to it)?
    static bool fileIsOpen(const fs::path &file);
    static bool moduleLoaded();

    test_support::TempWorkstation workstation{
        kUser, {{kMail01, "servers/mail01"}, {kArchive, "servers/archive"}}};
    test_support::TempRegistry registry;
    Ref<ISession> session;
};

}  // namespace domino_test
