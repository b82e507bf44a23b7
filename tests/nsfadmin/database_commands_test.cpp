// nsfadmin create, import, acl, profile and reindex: making and changing databases.
#include "nsfadmin_tool_fixture.h"

namespace nsfadmin_test {
namespace {

// Creates a database with a fixed replica ID and two ACL entries, one given as "--acl VALUE" and
// one as "--acl=VALUE". Each value is NAME=LEVEL split at the last '=', so "CN=Bo
// Bell/O=Acme=Editor" gives the name "CN=Bo Bell/O=Acme" with Editor, and "-Default-=2" gives
// Reader (2).
TEST_F(NsfadminTool, CreateAndImportAddThenReplaceKeepingNoteIds)
{
    const ToolRun created =
        nsfadmin({"create", "mine.nsf", "--title", "Mine", "--replica-id", "0123456789ABCDEF",
                  "--acl", "CN=Bo Bell/O=Acme=Editor", "--acl=-Default-=2"});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_THAT(created.out.toStdString(), HasSubstr("replica ID 0123456789ABCDEF"));
    const std::string acl = nsfadmin({"acl", "mine.nsf"}).out.toStdString();
    EXPECT_THAT(acl, HasSubstr("Editor     (4)  CN=Bo Bell/O=Acme\n"));
    EXPECT_THAT(acl, HasSubstr("Reader     (2)  -Default-\n"));
    // No --acl named this entry, yet the list holds it as Manager.
    EXPECT_THAT(acl, HasSubstr("Manager    (6)  CN=Ana Admin/O=Acme\n"));

    writeFile("src/a.xml",
              "<form name=\"Main\" alias=\"M\"><item name=\"Old\"><text>x</text></item>"
              "<body><richtext><par>One</par></richtext></body></form>");
    const ToolRun first = nsfadmin({"import", "mine.nsf", "src"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_THAT(first.out.toStdString(), HasSubstr("  Main|M  (added)\n"));

    // The second source's name differs from the first only in case, and its aliases gain N. Import
    // still reports the note as replaced, and the new item set replaces the old one whole, so Old
    // disappears.
    writeFile("src/a.xml",
              "<form name=\"main\" alias=\"M|N\"><item name=\"New\"><number>7</number></item>"
              "<body><richtext><par>Two</par></richtext></body></form>");
    const ToolRun second = nsfadmin({"import", "mine.nsf", "src"});
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_THAT(second.out.toStdString(), HasSubstr("  main|M|N  (replaced)\n"));
    // Compares the ten characters at offset 16 of both reports; the slice depends on the fixed
    // width of the text in front of the note ID.
    EXPECT_EQ(first.out.mid(16, 10), second.out.mid(16, 10));  // same note ID

    const std::string shown = nsfadmin({"show", "mine.nsf", "N"}).out.toStdString();
    EXPECT_THAT(shown, HasSubstr("New (number): 7\n"));
    EXPECT_THAT(shown, HasSubstr("paragraph \"Two\""));
    EXPECT_THAT(shown, ::testing::Not(HasSubstr("Old")));
    EXPECT_EQ(listed("mine.nsf").size(), 1u);
}

// With CN=Ana Admin/O=Acme lowered to Editor, importing two sources fails with exit 1 and stores
// neither of them, not even the first.
TEST_F(NsfadminTool, ImportNeedsDesignerAccessAndChangesNothingWithout)
{
    ASSERT_EQ(nsfadmin({"create", "edit.nsf", "--title", "Edit"}).exitCode, 0);
    ASSERT_EQ(nsfadmin({"acl", "edit.nsf", "CN=Ana Admin/O=Acme", "Editor"}).exitCode, 0);
    writeFile("src/a.xml", "<form name=\"One\"/>");
    writeFile("src/b.xml", "<subform name=\"Two\"/>");
    const ToolRun refused = nsfadmin({"import", "edit.nsf", "src"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.err.toStdString(), HasSubstr("not authorized"));
    EXPECT_TRUE(listed("edit.nsf").empty());
}

// Each level is given as a digit or as a name, in any case and with or without its blank. The tool
// echoes the entry in the same padded form that the listing shows, and the test checks both the
// set output and a later listing.
TEST_F(NsfadminTool, AclLevelsAreDigitsOrNamesInAnySpelling)
{
    const std::pair<const char *, const char *> table[] = {
        {"0", "No Access  (0)"}, {"no access", "No Access  (0)"}, {"NOACCESS", "No Access  (0)"},
        {"1", "Depositor  (1)"}, {"author", "Author     (3)"},    {"Editor", "Editor     (4)"},
        {"5", "Designer   (5)"}, {"manager", "Manager    (6)"},
    };
    for (const auto &[level, shown] : table) {
        const ToolRun set =
            nsfadmin({"acl", "ws/data/apps/contacts.nsf", "CN=Bo Bell/O=Acme", level});
        EXPECT_EQ(set.exitCode, 0) << level << ": " << set.err.toStdString();
        EXPECT_EQ(set.out.toStdString(), std::string(shown) + "  CN=Bo Bell/O=Acme\n") << level;
        EXPECT_THAT(nsfadmin({"acl", "ws/data/apps/contacts.nsf"}).out.toStdString(),
                    HasSubstr(std::string(shown) + "  CN=Bo Bell/O=Acme\n"));
    }
}

// A name-index row leading to another note makes look-ups report the damage; reindex
// repairs it.
TEST_F(NsfadminTool, ReindexRepairsANameIndexThatLeadsToAnotherNote)
{
    // The inner scope holds db only while the planted row is written, so the handle is gone before
    // nsfadmin opens the file. The row maps the name "Tavo Nothing" to the note of Tavo Desc.
    const std::filesystem::path file = path("ws/data/tavo.ntf").toStdString();
    {
        const auto db = notes::admin::Database::Open(
            file, notes::admin::LoadWorkstation(ini_.toStdString()).userName);
        notes::testing::AddNameIndexEntry(file, "Tavo Nothing",
                                          db.DesignNotesNamed("Tavo Desc").at(0).id);
    }
    // The planted name leads to a note whose names do not include it, so show reports damage
    // instead of showing Tavo Desc.
    const ToolRun damaged = nsfadmin({"show", "ws/data/tavo.ntf", "Tavo Nothing"});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_THAT(damaged.err.toStdString(), HasSubstr("name index is damaged"));

    const ToolRun reindex = nsfadmin({"reindex", "ws/data/tavo.ntf"});
    EXPECT_EQ(reindex.exitCode, 0) << reindex.err.toStdString();
    EXPECT_EQ(reindex.out.toStdString(), "rebuilt the name index of ws/data/tavo.ntf\n");
    // After reindex the planted name is no longer in the index, while the real name Tavo Desc
    // still resolves.
    const ToolRun repaired = nsfadmin({"show", "ws/data/tavo.ntf", "Tavo Nothing"});
    EXPECT_EQ(repaired.exitCode, 1);
    EXPECT_THAT(repaired.err.toStdString(), HasSubstr("has no note Tavo Nothing"));
    EXPECT_EQ(nsfadmin({"show", "ws/data/tavo.ntf", "Tavo Desc"}).exitCode, 0);
}

// An empty title or profile key is accepted, unlike empty file and note arguments. The profile
// call gets as far as the database and fails only because no profile named Nope exists.
TEST_F(NsfadminTool, EmptyTitleAndKeyStayAllowed)
{
    EXPECT_EQ(nsfadmin({"create", "untitled.nsf", "--title", ""}).exitCode, 0);
    EXPECT_THAT(
        nsfadmin({"profile", "ws/data/apps/orders.nsf", "Nope", "--key", ""}).err.toStdString(),
        HasSubstr("has no profile document Nope"));
}

// A source folder is not trusted to hold only sources: a link to an endless device or a file
// above the limit is refused by name, before it is read whole, and the database is unchanged.
TEST_F(NsfadminTool, ImportRefusesLinksOutOfTheFolderAndOversizedSources)
{
    const auto before = listed("ws/data/apps/contacts.nsf");
    writeFile("src/a.xml", "<form name=\"A\"/>");
    ASSERT_TRUE(QFile::link("/dev/zero", path("src/zero.xml")));
    const ToolRun device = nsfadmin({"import", "ws/data/apps/contacts.nsf", "src"});
    EXPECT_EQ(device.exitCode, 1);
    EXPECT_EQ(device.err.toStdString(), "nsfadmin: src/zero.xml:0: is a link that leaves the "
                                        "source folder (to /dev/zero)\n");

    QFile::remove(path("src/zero.xml"));
    // A valid form followed by 2 MiB of blanks puts the file over the limit.
    writeFile("src/big.xml", "<form name=\"Big\"/>" + QByteArray(2 * 1024 * 1024, ' '));
    const ToolRun big = nsfadmin({"import", "ws/data/apps/contacts.nsf", "src"});
    EXPECT_EQ(big.exitCode, 1);
    EXPECT_EQ(big.err.toStdString(), "nsfadmin: src/big.xml:0: is larger than 1048576 bytes, "
                                     "the limit for a design source\n");
    // Neither refused import changed the database's notes.
    EXPECT_EQ(listed("ws/data/apps/contacts.nsf"), before);
}

}  // namespace
}  // namespace nsfadmin_test
