// The session created from the registry, and what a database object reports of local and
// server databases.
#include "domino_fixture.h"

using namespace domino_test;

namespace {

TEST_F(DominoTest, TheSessionIsRegisteredAndNamesTheWorkstationUser)
{
    // CLSIDFromProgID looks the ProgID up in the registry, and the class it finds must be the one
    // the session was created from.
    CLSID byProgId{};
    ASSERT_EQ(CLSIDFromProgID(kNotesSessionProgId, &byProgId), S_OK);
    EXPECT_EQ(byProgId, CLSID_NotesSession);
    BSTR name = nullptr;
    ASSERT_EQ(session->get_UserName(&name), S_OK);
    EXPECT_EQ(take(name), kUser);
    ASSERT_EQ(session->get_CommonUserName(&name), S_OK);
    // The common name is checked separately from kUser, which get_UserName returns.
    EXPECT_EQ(take(name), "Ana Admin");
}

// One database to create and open, with what the database object should report for it.
struct DatabaseCase {
    const char *name;
    const char *server;
    const char *path;
    int aclForUser;  // -1: the user created it and is Manager
    // The access level that get_CurrentAccessLevel must report for the user.
    LONG level;
    // fileName is the last component of path. filePath is path with each '/' given as '\\', per
    // the cases below.
    const char *fileName;
    const char *filePath;
};

void PrintTo(const DatabaseCase &c, std::ostream *os) { *os << c.name; }

class DatabaseInfo : public DominoTest, public ::testing::WithParamInterface<DatabaseCase> {};

TEST_P(DatabaseInfo, ReportsTitleAccessLevelNamesAndReplicaId)
{
    const auto &c = GetParam();
    // Every case uses the same title and replica id, so only the location and the ACL vary.
    createDatabase(c.server, c.path, "Orders 2026", "0123456789ABCDEF", c.aclForUser);
    Ref<IDatabase> database = open(c.server, c.path);
    ASSERT_TRUE(database);
    EXPECT_EQ(title(database.get()), "Orders 2026");
    LONG level = -1;
    ASSERT_EQ(database->get_CurrentAccessLevel(&level), S_OK);
    EXPECT_EQ(level, c.level);
    BSTR text = nullptr;
    ASSERT_EQ(database->get_FileName(&text), S_OK);
    EXPECT_EQ(take(text), c.fileName);
    ASSERT_EQ(database->get_FilePath(&text), S_OK);
    EXPECT_EQ(take(text), c.filePath);
    ASSERT_EQ(database->get_Server(&text), S_OK);
    EXPECT_EQ(take(text), c.server);
    ASSERT_EQ(database->get_ReplicaID(&text), S_OK);
    EXPECT_EQ(take(text), "0123456789ABCDEF");
    VARIANT_BOOL isOpen = VARIANT_FALSE;
    ASSERT_EQ(database->get_IsOpen(&isOpen), S_OK);
    // A database returned by open reports itself open.
    EXPECT_EQ(isOpen, VARIANT_TRUE);
}

// The cases cover a local database the user created, a local path in folders whose slashes come
// back as backslashes, and server databases where the ACL entry decides the level.
INSTANTIATE_TEST_SUITE_P(
    Cases, DatabaseInfo,
    ::testing::Values(DatabaseCase{"LocalManager", "", "orders.nsf", -1, ACLLEVEL_MANAGER,
                                   "orders.nsf", "orders.nsf"},
                      DatabaseCase{"LocalEditorInAFolder", "", "apps/sales/orders.nsf",
                                   ACLLEVEL_EDITOR, ACLLEVEL_EDITOR, "orders.nsf",
                                   "apps\\sales\\orders.nsf"},
                      DatabaseCase{"ServerReader", kMail01, "mail/ana.nsf", ACLLEVEL_READER,
                                   ACLLEVEL_READER, "ana.nsf", "mail\\ana.nsf"},
                      DatabaseCase{"ServerDesigner", kMail01, "apps/orders.nsf", ACLLEVEL_DESIGNER,
                                   ACLLEVEL_DESIGNER, "orders.nsf", "apps\\orders.nsf"}),
    [](const auto &info) { return std::string(info.param.name); });

// A session made by CoCreateInstance on which Initialize is never called.
TEST_F(DominoTest, NothingIsReachableBeforeInitialize)
{
    ISession *fresh = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_NotesSession, nullptr, CLSCTX_INPROC_SERVER, IID_ISession,
                               reinterpret_cast<void **>(&fresh)),
              S_OK);
    Ref<ISession> uninitialised(fresh);
    createDatabase("", "orders.nsf", "Orders");
    Text server(""), path("orders.nsf");
    IDatabase *database = nullptr;
    // The call fails with E_UNEXPECTED and leaves database null. The description names the path
    // and the call that must come first.
    EXPECT_EQ(uninitialised->GetDatabase(server.bstr, path.bstr, VARIANT_FALSE, &database),
              E_UNEXPECTED);
    EXPECT_EQ(database, nullptr);
    EXPECT_EQ(errorDescription(),
              "Cannot open the database \"orders.nsf\" on this workstation: the Notes session "
              "is not initialized (call Initialize first).");
}

}  // namespace
