// nsfadmin workstation, build template and ini: the files the Notes client starts from.
#include "nsfadmin_tool_fixture.h"

namespace nsfadmin_test {
namespace {

TEST_F(NsfadminTool, WorkstationTemplateListsTheElevenElementsAndTheDatabaseScript)
{
    // A multimap, because kinds repeat. Each value is a title followed by its aliases, separated
    // by '|'. The database script appears under the title "Database Script".
    const std::multimap<std::string, std::string> expected{
        {"agent", "Tavo Setup|TavoSetup"},  {"databasescript", "Database Script"},
        {"form", "Tavo Admin|TavoAdmin"},   {"form", "Tavo Desc|TavoDesc|Desc|TD"},
        {"form", "Tavo NoWin Select"},      {"form", "Tavo Send|TavoSend"},
        {"form", "Tavo UN|TavoUN"},         {"scriptlibrary", "TavoGlobSprem"},
        {"scriptlibrary", "TavoMultiLang"}, {"subform", "Tavo Client|TavoClient"},
        {"subform", "Tavo OCR Server ENG"}, {"subform", "Tavo OCR Server LOC"},
    };
    EXPECT_EQ(listed("ws/data/tavo.ntf"), expected);

    // Ten characters from column 16 of every non-empty line of the raw listing must differ from
    // line to line, so no two listed elements share that field.
    const ToolRun ids = nsfadmin({"list", "ws/data/tavo.ntf"});
    const QStringList lines = QString::fromUtf8(ids.out).split('\n', Qt::SkipEmptyParts);
    std::set<QString> distinct;
    for (const QString &text : lines)
        distinct.insert(text.mid(16, 10));
    EXPECT_EQ(distinct.size(), lines.size());
}

TEST_F(NsfadminTool, BuildTemplateMatchesTheWorkstationTemplate)
{
    // The template produced by the build must list the same elements as the workstation's copy.
    EXPECT_EQ(listed(TAVO_NTF_PATH), listed("ws/data/tavo.ntf"));
}

TEST_F(NsfadminTool, WorkstationHoldsTheSampleTargetsAndServers)
{
    QFile iniFile(ini_);
    ASSERT_TRUE(iniFile.open(QIODevice::ReadOnly));
    const QString ini = QString::fromUtf8(iniFile.readAll());
    // Each entry is anchored by newlines so it must be a whole ini line; server entries pair a
    // server name with a folder after ';'.
    EXPECT_THAT(ini.toStdString(), HasSubstr("\nUserName=CN=Ana Admin/O=Acme\n"));
    EXPECT_THAT(ini.toStdString(), HasSubstr("\nServer=CN=Mail01/O=Acme;servers/mail01\n"));
    EXPECT_THAT(ini.toStdString(), HasSubstr("\nServer=CN=Archive/O=Acme;servers/archive\n"));
    EXPECT_THAT(ini.toStdString(), HasSubstr("\nUnlistedServer=CN=Hub/O=Acme;servers/hub\n"));
    // Archive is listed but has no folder, which makes it unreachable in the client test below.
    EXPECT_FALSE(QFileInfo::exists(path("ws/servers/archive")));
    // Hub's copy lists exactly what the local orders database lists.
    EXPECT_EQ(listed("ws/servers/hub/apps/orders2026.nsf"), listed("ws/data/apps/orders.nsf"));

    const auto orders = listed("ws/data/apps/orders.nsf");
    EXPECT_EQ(orders.count("form"), 3u);
    EXPECT_EQ(orders.count("databasescript"), 1u);
    const std::set<std::string> formTitles{"Order|Ord|PO", "Customer", "Invoice|Inv"};
    // Every form must carry one of the three expected title-and-alias strings; entries of other
    // kinds pass.
    for (const auto &[kind, title] : orders)
        EXPECT_TRUE(kind != "form" || formTitles.count(title)) << title;
    // The orders script has a blank line after its Forward marker and an Initialize routine, but
    // no Terminate.
    const ToolRun ordersScript = nsfadmin({"script", "ws/data/apps/orders.nsf"});
    EXPECT_THAT(ordersScript.out.toStdString(), HasSubstr(":(Forward):0:1\n\n"));
    EXPECT_THAT(ordersScript.out.toStdString(), HasSubstr(":Initialize:1:10\nSub Initialize\n"));
    EXPECT_THAT(ordersScript.out.toStdString(), ::testing::Not(HasSubstr("Terminate")));

    // Contacts has two forms and no database script, journal has no forms, and mail.box lists
    // nothing.
    EXPECT_EQ(listed("ws/data/apps/contacts.nsf").count("databasescript"), 0u);
    EXPECT_EQ(listed("ws/data/apps/contacts.nsf").count("form"), 2u);
    EXPECT_EQ(listed("ws/data/archive/journal.nsf").count("form"), 0u);
    EXPECT_EQ(listed("ws/data/mail.box").size(), 0u);

    const ToolRun budgetAcl = nsfadmin({"acl", "ws/data/finance/budget.nsf"});
    EXPECT_THAT(budgetAcl.out.toStdString(),
                HasSubstr("current user: CN=Ana Admin/O=Acme, Designer (5)"));

    // Each Mail01 database is addressed by full path and must list with exit code 0.
    for (const char *serverDatabase : {"names.nsf", "mail.box", "mail/aadmin.nsf",
                                       "apps/helpdesk.nsf", "apps/archive/helpdesk2025.nsf"})
        EXPECT_EQ(nsfadmin({"list", path("ws/servers/mail01/") + serverDatabase}).exitCode, 0)
            << serverDatabase;

    // The profile document prints each item with its type; the list item's values are quoted and
    // comma-separated.
    const ToolRun profile = nsfadmin({"profile", "ws/data/apps/orders.nsf", "Order Settings"});
    EXPECT_EQ(profile.exitCode, 0) << profile.err.toStdString();
    EXPECT_THAT(profile.out.toStdString(), HasSubstr("NextOrderNo (number): 1042\n"));
    EXPECT_THAT(profile.out.toStdString(),
                HasSubstr("Warehouses (text list): \"Ljubljana\", \"Maribor\"\n"));
}

// The suite's own Notes client reads the workstation: its user, the two listed servers (one
// of them unreachable), Hub reached by name only, and the databases of the local data
// directory, Mail01 and Hub.
TEST_F(NsfadminTool, WorkstationServesTheNotesClient)
{
    LNNotesSession session;
    ASSERT_NO_FATAL_FAILURE(
        initialize(session, ini_, "CN=Ana Admin/O=Acme", "CN=Mail01/O=Acme;CN=Archive/O=Acme"));
    EXPECT_TRUE(session.IsServerAvailable("CN=Mail01/O=Acme"));
    // Archive is listed but has no folder, so it reports unavailable.
    EXPECT_FALSE(session.IsServerAvailable("CN=Archive/O=Acme"));

    // Collects the file paths of a server's databases into a set, so order does not matter; ""
    // asks for the local data directory. Paths come back with backslash separators.
    const auto paths = [&](const char *server) {
        LNDatabaseArray databases;
        EXPECT_EQ(session.GetDatabases(&databases, server, "", 7), LNNOERROR);
        std::set<std::string> result;
        for (LNINT i = 0; i < databases.GetCount(); ++i)
            result.insert(databases[i].GetFilepath().Utf8());
        return result;
    };
    EXPECT_EQ(paths(""),
              (std::set<std::string>{"tavo.ntf", "tavo\\tavoadmin.nsf", "apps\\orders.nsf",
                                     "apps\\contacts.nsf", "finance\\budget.nsf",
                                     "archive\\journal.nsf", "mail.box"}));
    EXPECT_EQ(
        paths("CN=Mail01/O=Acme"),
        (std::set<std::string>{"names.nsf", "mail.box", "mail\\aadmin.nsf", "mail\\mnovak.nsf",
                               "apps\\helpdesk.nsf", "apps\\archive\\helpdesk2025.nsf"}));

    EXPECT_TRUE(session.IsServerAvailable("CN=Hub/O=Acme"));
    // Hub is not in the server list, yet its abbreviated name resolves and lists its databases.
    EXPECT_EQ(paths("Hub/Acme"), (std::set<std::string>{"names.nsf", "apps\\orders2026.nsf"}));
    LNDatabase onHub;
    ASSERT_EQ(session.GetDatabase("apps\\orders2026.nsf", &onHub, "CN=Hub/O=Acme"), LNNOERROR);
    ASSERT_EQ(onHub.Open(), LNNOERROR);
    EXPECT_EQ(onHub.GetServer().Utf8(), "CN=Hub/O=Acme");
    EXPECT_EQ(onHub.GetFilename().Utf8(), "orders2026.nsf");
    // "PO" is an alias of the Order form, found through the Hub copy.
    EXPECT_TRUE(onHub.FormExists("PO"));
    onHub.Close();
    session.Term(0);
}

// `nsfadmin ini` writes a workstation file the Notes client reads: the listed server is in
// the server list, the unlisted one is not and is still reachable.
TEST_F(NsfadminTool, IniWritesAWorkstationFileForTheNotesClient)
{
    // The data and hub folders are created before the ini is written.
    QDir().mkpath(path("own/data"));
    QDir().mkpath(path("own/hub"));
    const ToolRun written =
        nsfadmin({"ini", "own/notes.ini", "--directory", "data", "--user", "CN=Bo Bell/O=Acme",
                  "--server", "CN=Mail01/O=Acme;" + path("ws/servers/mail01"), "--unlisted-server",
                  "CN=Hub/O=Acme;hub"});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    // A successful ini run writes nothing to standard output.
    EXPECT_TRUE(written.out.isEmpty());

    LNNotesSession session;
    ASSERT_NO_FATAL_FAILURE(
        initialize(session, path("own/notes.ini"), "CN=Bo Bell/O=Acme", "CN=Mail01/O=Acme"));
    EXPECT_TRUE(session.IsServerAvailable("Mail01/Acme"));
    // Hub is reachable by name although it was given as unlisted.
    EXPECT_TRUE(session.IsServerAvailable("Hub/Acme"));
    LNDatabase names;
    EXPECT_EQ(session.GetDatabase("names.nsf", &names, "Mail01/Acme"), LNNOERROR);
    session.Term(0);
}

TEST_F(NsfadminTool, WorkstationRefusesAFolderInUse)
{
    // The fixture has already built the workstation in "ws", so a second run must refuse with exit
    // code 1.
    const ToolRun again = nsfadmin({"workstation", "ws"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_THAT(again.err.toStdString(), HasSubstr("is not an empty folder"));
}

}  // namespace
}  // namespace nsfadmin_test
