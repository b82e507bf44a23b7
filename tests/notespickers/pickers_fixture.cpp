/*
 * Implements the shared fixtures. PickerTest builds a temporary workstation and its server roots,
 * makes databases and form notes through the administration API, and ends the library's session in
 * TearDown. DialogTest adds the offscreen, strict modal hook around PickerTest. ResultText,
 * TreeLines and ItemsOf turn results and controls into plain values that tests can compare.
 */
#include "pickers_fixture.h"

#include <cstdlib>

namespace pickers_test {

std::u16string ResultText(const TextBlock &block, std::size_t units)
{
    const WCHAR *text = block.Get();
    if (!text) {
        ADD_FAILURE() << "no result buffer was handed out";
        return {};
    }
    // The block must be exactly units code units long and end in zero. The returned text stops at
    // the first zero unit, so an empty choice gives u"".
    EXPECT_EQ(GlobalSize(const_cast<WCHAR *>(text)), units * sizeof(WCHAR));
    EXPECT_EQ(text[units - 1], u'\0') << "the buffer does not end in a zero code unit";
    return std::u16string(text);
}

PickerTest::PickerTest()
    : workstation_(kUser, {{kMailServer, "servers/mail01"},
                           {kArchiveServer, "servers/archive"},
                           {kHubServer, "servers/hub", false}})
{
    // Only the Mail01 and Hub data roots are created; the Archive root is left absent.
    fs::create_directories(ServerRoot(kMailServer));
    fs::create_directories(ServerRoot(kHubServer));
}

void PickerTest::TearDown()
{
    // A query that succeeds with TerminateSession set ends whatever session the test left.
    CreateDatabase("teardown.nsf", "Teardown");
    Block<FormRecord> forms;
    int32_t count = 0;
    // A query with terminateSession 1 on a fresh database. Its 0 result shows the teardown worked,
    // and the forms Block frees the records when it leaves scope.
    EXPECT_EQ(TavoGetForms(u"", u"teardown.nsf", forms.Out(), &count, 1), 0);
}

fs::path PickerTest::ServerRoot(const std::string &server) const
{
    if (server == kMailServer) return workstation_.Root() / "servers/mail01";
    if (server == kHubServer) return workstation_.Root() / "servers/hub";
    // Any server other than Mail01 and Hub, Archive included, maps to the archive root.
    return workstation_.Root() / "servers/archive";
}

admin::Database PickerTest::CreateDatabase(const std::string &path, const std::string &title) const
{
    const fs::path file = DataFolder() / path;
    fs::create_directories(file.parent_path());
    return admin::Database::Create(file, {title, {}, {}}, kUser);
}

admin::Database PickerTest::CreateServerDatabase(const std::string &server, const std::string &path,
                                                 const std::string &title) const
{
    const fs::path file = ServerRoot(server) / path;
    fs::create_directories(file.parent_path());
    return admin::Database::Create(file, {title, {}, {}}, kUser);
}

NOTEID PickerTest::AddForm(admin::Database &db, const std::string &title,
                           std::vector<admin::RichTextElement> body)
{
    auto note = db.NewDesignNote(admin::NoteKind::Form);
    // $TITLE holds the name and the aliases joined by |, as the form tests pass them.
    note.SetItem(admin::Item::Text("$TITLE", title));
    note.SetItem(admin::Item::RichText("$Body", std::move(body)));
    note.Save();
    return note.Id();
}

void DialogTest::SetUp()
{
    PickerTest::SetUp();
    // The final 0 keeps any QT_QPA_PLATFORM value that is already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    vcl::ModalHook::Reset();
    // Reset first so that steps or errors left by an earlier test cannot carry over.
    vcl::ModalHook::SetStrict(true);
}

void DialogTest::TearDown()
{
    EXPECT_EQ(vcl::ModalHook::Pending(), 0) << "queued modal steps were never used";
    for (const std::string &error : vcl::ModalHook::TakeErrors())
        ADD_FAILURE() << "modal hook: " << error;
    vcl::ModalHook::Reset();
    PickerTest::TearDown();
}

std::vector<std::string> TreeLines(const vcl::TTreeView &tree)
{
    std::vector<std::string> lines;
    for (int i = 0; i < tree.Items().Count(); ++i) {
        const vcl::TTreeNode *node = tree.Items().Item(i);
        // For example, a level-1 node with text Mail, image 3, expanded, gives "  Mail #3 +".
        lines.push_back(std::string(2 * node->Level(), ' ') + node->Text() + " #" +
                        std::to_string(node->ImageIndex()) + (node->Expanded() ? " +" : ""));
    }
    return lines;
}

std::vector<std::string> ItemsOf(const vcl::TStrings &items) { return items.ToVector(); }

}  // namespace pickers_test
