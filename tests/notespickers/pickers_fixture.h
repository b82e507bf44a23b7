// A temporary workstation per test with the local data directory, a listed server
// ("CN=Mail01/O=Acme") whose data root exists, an unreachable one ("CN=Archive/O=Acme") and a
// reachable unlisted one ("CN=Hub/O=Acme"); databases and forms are made through the
// administration API. The library's Notes session is ended after every test, so that no test
// inherits another's.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "notes/admin.h"
#include "notespickers/notes_pickers.h"
#include "test_support/temp_workstation.h"
#include "vcl/vcl.h"

namespace pickers_test {

namespace fs = std::filesystem;
namespace admin = notes::admin;

constexpr const char *kUser = "CN=Ana Admin/O=Acme";
constexpr const char *kMailServer = "CN=Mail01/O=Acme";
constexpr const char *kArchiveServer = "CN=Archive/O=Acme";
constexpr const char *kHubServer = "CN=Hub/O=Acme";

// A global-memory block the test owns and frees, as every caller of the exports must.
template <class T>
class Block {
public:
    Block() = default;
    ~Block() { Free(); }
    Block(const Block &) = delete;
    Block &operator=(const Block &) = delete;

    T **Out() { return &pointer_; }
    T *Get() const { return pointer_; }
    // Frees the block with GlobalFree and checks that the platform knew it.
    void Free()
    {
        if (pointer_) {
            EXPECT_EQ(GlobalFree(pointer_), nullptr);
        }
        pointer_ = nullptr;
    }

private:
    T *pointer_ = nullptr;
};

using TextBlock = Block<WCHAR>;

// The text of a result buffer, after checking that the block is as large as promised and
// ends in a zero code unit.
std::u16string ResultText(const TextBlock &block, std::size_t units);

class PickerTest : public ::testing::Test {
protected:
    PickerTest();
    void TearDown() override;

    // A database in the local data directory, or in a server's data root.
    admin::Database CreateDatabase(const std::string &path, const std::string &title) const;
    admin::Database CreateServerDatabase(const std::string &server, const std::string &path,
                                         const std::string &title) const;
    static NOTEID AddForm(admin::Database &db, const std::string &title,
                          std::vector<admin::RichTextElement> body = {});

    const fs::path &DataFolder() const { return workstation_.DataFolder(); }
    fs::path ServerRoot(const std::string &server) const;

private:
    test_support::TempWorkstation workstation_;
};

// The dialogs are driven offscreen through the strict modal hook: every queued step must be
// used and none may fail.
class DialogTest : public PickerTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A control of the open dialog, by name and kind.
template <class Control>
Control &Find(vcl::TForm &form, const std::string &name)
{
    auto *control = dynamic_cast<Control *>(form.FindComponent(name));
    if (!control) throw std::runtime_error("the dialog has no control " + name + " of that kind");
    return *control;
}

// The tree as a person reads it: one line per node, indented two blanks a level, with the
// node's image index; "+" marks an expanded node.
std::vector<std::string> TreeLines(const vcl::TTreeView &tree);

// The items of a list box or combo box.
std::vector<std::string> ItemsOf(const vcl::TStrings &items);

}  // namespace pickers_test
