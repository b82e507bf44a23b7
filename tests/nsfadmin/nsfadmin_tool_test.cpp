// Runs the real nsfadmin program in a temporary folder, as an administrator would.
#include "notes/admin.h"
#include "notes/fault_injection.h"
#include "notesapi/lncpp.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "test_support/files.h"
#include "test_support/program_run.h"
#include "test_support/temp_folder.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// The outcome of one nsfadmin run: the exit code and both output streams as raw bytes. exitCode
// starts at -1 so that a run never filled in cannot pass as a success of 0.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Every test gets a new fixture object, and so its own TempFolder. SetUp has the program build the
// demo workstation under "ws" in that folder. Every later nsfadmin() call reads that workstation
// through ini_. dir_ and ini_ are the only state that the helpers share.
class NsfadminTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ini_ is still empty here, so this first run gets the no-notes.ini path from nsfadmin().
        // If this or the next assertion fails, gtest skips the test body.
        const ToolRun created = nsfadmin({"workstation", "ws"});
        ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
        ini_ = path("ws/notes.ini");
        // The expected export line quotes the same path that path() builds. The program must
        // therefore print the workstation file in exactly the spelling the fixture computes,
        // single quotes and trailing newline included.
        ASSERT_EQ(created.out.toStdString(), "export NOTES_INI='" + ini_.toStdString() + "'\n");
    }

    // Runs nsfadmin in the temporary folder with the demo workstation as NOTES_INI.
    ToolRun nsfadmin(const QStringList &arguments) const
    {
        // RunProgram takes std::string arguments. QString::toStdString encodes as UTF-8, so
        // accented arguments such as the ones in the accent test reach the program as UTF-8 bytes.
        std::vector<std::string> texts;
        for (const QString &argument : arguments)
            texts.push_back(argument.toStdString());
        // ini_ is empty only during SetUp's workstation call. For that call NOTES_INI still names
        // a file inside the temporary folder, rather than being empty.
        const QString ini = ini_.isEmpty() ? path("no-notes.ini") : ini_;
        // The third argument gives the working directory and the extra environment. Relative
        // arguments such as "ws/data/tavo.ntf" are therefore read against the temporary folder.
        const test_support::ProgramRun run = test_support::RunProgram(
            NSFADMIN_PATH, texts, {dir_.Path(), {{"NOTES_INI", ini.toStdString()}}});
        // The outputs are copied back without decoding, so tests that compare bytes, such as the
        // script round trip, see exactly what the program wrote.
        return {run.exitCode, QByteArray::fromStdString(run.out),
                QByteArray::fromStdString(run.err)};
    }

    // Joins a path relative to the temporary folder through std::filesystem. For example,
    // path("ws/notes.ini") gives the folder's path followed by ws/notes.ini. Tests use it wherever
    // the Notes client, rather than nsfadmin, needs a full path.
    QString path(const QString &relative) const
    {
        return QString::fromStdString((dir_.Path() / relative.toStdString()).string());
    }

    // Starts the Notes client on a workstation file and checks its user and server list ("A;B").
    static void initialize(LNNotesSession &session, const QString &ini, const std::string &user,
                           const std::string &listedServers)
    {
        // A failed ASSERT here only returns from this helper. For that reason callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE, which stops the test itself.
        ASSERT_EQ(session.Initialize(210, 0, nullptr, ini.toUtf8().constData()), LNNOERROR);
        EXPECT_EQ(session.GetUserName().Utf8(), user);
        LNText servers;
        ASSERT_EQ(session.GetServerNames(&servers), LNNOERROR);
        // The server names are joined with ";" in the order the client returns them, so the
        // expected string fixes the order as well. For example,
        // "CN=Mail01/O=Acme;CN=Archive/O=Acme".
        EXPECT_EQ(servers.GetText(";").Utf8(), listedServers);
    }

    void writeFile(const QString &relative, const QByteArray &content) const
    {
        const std::filesystem::path file = dir_.Path() / relative.toStdString();
        // Parent folders are created first, so tests can write "src/a.xml" or "broken/form.xml"
        // without making the folder themselves.
        std::filesystem::create_directories(file.parent_path());
        test_support::WriteFile(file, content.toStdString());
    }

    // kind -> titles, from `nsfadmin list`; every line must carry a well-formed note ID.
    std::multimap<std::string, std::string> listed(const QString &database) const
    {
        const ToolRun list = nsfadmin({"list", database});
        // A non-fatal check: a failed listing yields an empty map, and the caller's comparison
        // then shows what is missing.
        EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
        std::multimap<std::string, std::string> result;
        // A line is a kind word, spaces, "NT" and eight uppercase hex digits, exactly two spaces,
        // then the title. For "form" padded to column 16, then "NT0000ABCD  Tavo Send|TavoSend",
        // capture 1 is "form" and capture 2 is "Tavo Send|TavoSend". The tests' mid(16,10) and
        // mid(18,8) rely on this column layout.
        static const QRegularExpression line("^(\\S+) +NT[0-9A-F]{8}  (.+)$");
        // SkipEmptyParts drops the empty piece after the final newline. An empty listing, as for
        // mail.box, gives an empty map.
        for (const QString &text : QString::fromUtf8(list.out).split('\n', Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch match = line.match(text);
            EXPECT_TRUE(match.hasMatch()) << text.toStdString();
            // A line that does not match is still added, with empty kind and title. Besides the
            // failed EXPECT, the caller's comparison then fails too.
            result.emplace(match.captured(1).toStdString(), match.captured(2).toStdString());
        }
        // Entries with the same kind keep the order in which the program listed them. Comparing
        // two multimaps therefore also checks the order of titles within each kind.
        return result;
    }

    // Each test works in its own folder named from this prefix, so the files a test writes or
    // changes are never seen by another test.
    test_support::TempFolder dir_{"nsfadmin-test"};
    QString ini_;
};

TEST_F(NsfadminTool, WorkstationTemplateListsTheElevenElementsAndTheDatabaseScript)
{
    // There are 12 entries: 1 agent, 1 database script, 5 forms, 2 script libraries and 3
    // subforms. Because equal kinds compare in order, the forms must be listed in this order too.
    const std::multimap<std::string, std::string> expected{
        {"agent", "Tavo Setup|TavoSetup"},  {"databasescript", "Database Script"},
        {"form", "Tavo Admin|TavoAdmin"},   {"form", "Tavo Desc|TavoDesc|Desc|TD"},
        {"form", "Tavo NoWin Select"},      {"form", "Tavo Send|TavoSend"},
        {"form", "Tavo UN|TavoUN"},         {"scriptlibrary", "TavoGlobSprem"},
        {"scriptlibrary", "TavoMultiLang"}, {"subform", "Tavo Client|TavoClient"},
        {"subform", "Tavo OCR Server ENG"}, {"subform", "Tavo OCR Server LOC"},
    };
    EXPECT_EQ(listed("ws/data/tavo.ntf"), expected);

    const ToolRun ids = nsfadmin({"list", "ws/data/tavo.ntf"});
    const QStringList lines = QString::fromUtf8(ids.out).split('\n', Qt::SkipEmptyParts);
    std::set<QString> distinct;
    for (const QString &text : lines)
        distinct.insert(text.mid(16, 10));
    EXPECT_EQ(distinct.size(), lines.size());
}

TEST_F(NsfadminTool, BuildTemplateMatchesTheWorkstationTemplate)
{
    // listed() drops the note IDs. The template made at build time and the one in the workstation
    // must agree only on kinds, titles and their order.
    EXPECT_EQ(listed(TAVO_NTF_PATH), listed("ws/data/tavo.ntf"));
}

TEST_F(NsfadminTool, WorkstationHoldsTheSampleTargetsAndServers)
{
    QFile iniFile(ini_);
    ASSERT_TRUE(iniFile.open(QIODevice::ReadOnly));
    const QString ini = QString::fromUtf8(iniFile.readAll());
    // Each expected setting begins with "\n", so it must start a line of its own and cannot be a
    // tail of another setting. A server entry is the server name, ";", then its folder.
    EXPECT_THAT(ini.toStdString(), HasSubstr("\nUserName=CN=Ana Admin/O=Acme\n"));
    EXPECT_THAT(ini.toStdString(), HasSubstr("\nServer=CN=Mail01/O=Acme;servers/mail01\n"));
    EXPECT_THAT(ini.toStdString(), HasSubstr("\nServer=CN=Archive/O=Acme;servers/archive\n"));
    EXPECT_THAT(ini.toStdString(), HasSubstr("\nUnlistedServer=CN=Hub/O=Acme;servers/hub\n"));
    // The Archive server is listed but its folder is never made. This is why the client test
    // expects Archive to be unavailable.
    EXPECT_FALSE(QFileInfo::exists(path("ws/servers/archive")));
    // The Hub copy under a different file name must carry the same design as the local orders
    // database.
    EXPECT_EQ(listed("ws/servers/hub/apps/orders2026.nsf"), listed("ws/data/apps/orders.nsf"));

    const auto orders = listed("ws/data/apps/orders.nsf");
    EXPECT_EQ(orders.count("form"), 3u);
    EXPECT_EQ(orders.count("databasescript"), 1u);
    const std::set<std::string> formTitles{"Order|Ord|PO", "Customer", "Invoice|Inv"};
    for (const auto &[kind, title] : orders)
        EXPECT_TRUE(kind != "form" || formTitles.count(title)) << title;
    const ToolRun ordersScript = nsfadmin({"script", "ws/data/apps/orders.nsf"});
    // The dumped script must hold these two section headers exactly as shown, blank line and Sub
    // line included, and no Terminate section at all.
    EXPECT_THAT(ordersScript.out.toStdString(), HasSubstr(":(Forward):0:1\n\n"));
    EXPECT_THAT(ordersScript.out.toStdString(), HasSubstr(":Initialize:1:10\nSub Initialize\n"));
    EXPECT_THAT(ordersScript.out.toStdString(), ::testing::Not(HasSubstr("Terminate")));

    EXPECT_EQ(listed("ws/data/apps/contacts.nsf").count("databasescript"), 0u);
    EXPECT_EQ(listed("ws/data/apps/contacts.nsf").count("form"), 2u);
    EXPECT_EQ(listed("ws/data/archive/journal.nsf").count("form"), 0u);
    EXPECT_EQ(listed("ws/data/mail.box").size(), 0u);

    // Ana's level on budget.nsf is Designer (5), below Manager. The bad call acl_needs_manager
    // relies on that level when it expects "not authorized".
    const ToolRun budgetAcl = nsfadmin({"acl", "ws/data/finance/budget.nsf"});
    EXPECT_THAT(budgetAcl.out.toStdString(),
                HasSubstr("current user: CN=Ana Admin/O=Acme, Designer (5)"));

    // path() gives the full location of each Mail01 database. Each one must open as a database,
    // which a zero exit of list shows.
    for (const char *serverDatabase : {"names.nsf", "mail.box", "mail/aadmin.nsf",
                                       "apps/helpdesk.nsf", "apps/archive/helpdesk2025.nsf"})
        EXPECT_EQ(nsfadmin({"list", path("ws/servers/mail01/") + serverDatabase}).exitCode, 0)
            << serverDatabase;

    const ToolRun profile = nsfadmin({"profile", "ws/data/apps/orders.nsf", "Order Settings"});
    EXPECT_EQ(profile.exitCode, 0) << profile.err.toStdString();
    // Profile items print as name, type in parentheses, then value. Text lists print as quoted
    // values joined by ", ".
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
    // Mail01's folder exists but Archive's does not, so only the first listed server is reachable.
    EXPECT_FALSE(session.IsServerAvailable("CN=Archive/O=Acme"));

    // Returns the set of file paths that GetDatabases reports for one server, with "" standing for
    // the local data directory. The paths come back relative to that directory, with backslashes,
    // as the expected sets show.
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

    // Hub is missing from the server list but is still reachable through its UnlistedServer line.
    // The abbreviated "Hub/Acme" must find the same server as the canonical name.
    EXPECT_TRUE(session.IsServerAvailable("CN=Hub/O=Acme"));
    EXPECT_EQ(paths("Hub/Acme"), (std::set<std::string>{"names.nsf", "apps\\orders2026.nsf"}));
    LNDatabase onHub;
    ASSERT_EQ(session.GetDatabase("apps\\orders2026.nsf", &onHub, "CN=Hub/O=Acme"), LNNOERROR);
    ASSERT_EQ(onHub.Open(), LNNOERROR);
    // The opened database reports the canonical server name and only the file name, without the
    // "apps\" folder it was opened by.
    EXPECT_EQ(onHub.GetServer().Utf8(), "CN=Hub/O=Acme");
    EXPECT_EQ(onHub.GetFilename().Utf8(), "orders2026.nsf");
    // "PO" is an alias of the "Order|Ord|PO" form, which the Hub copy shares with the local orders
    // database.
    EXPECT_TRUE(onHub.FormExists("PO"));
    onHub.Close();
    session.Term(0);
}

// `nsfadmin ini` writes a workstation file the Notes client reads: the listed server is in
// the server list, the unlisted one is not and is still reachable.
TEST_F(NsfadminTool, IniWritesAWorkstationFileForTheNotesClient)
{
    // The data and hub folders are made before the ini command runs. The listed server uses the
    // workstation's Mail01 folder by full path, so names.nsf can be opened there.
    QDir().mkpath(path("own/data"));
    QDir().mkpath(path("own/hub"));
    const ToolRun written =
        nsfadmin({"ini", "own/notes.ini", "--directory", "data", "--user", "CN=Bo Bell/O=Acme",
                  "--server", "CN=Mail01/O=Acme;" + path("ws/servers/mail01"), "--unlisted-server",
                  "CN=Hub/O=Acme;hub"});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    // Unlike the workstation command, ini writes nothing to standard output.
    EXPECT_TRUE(written.out.isEmpty());

    LNNotesSession session;
    ASSERT_NO_FATAL_FAILURE(
        initialize(session, path("own/notes.ini"), "CN=Bo Bell/O=Acme", "CN=Mail01/O=Acme"));
    // The abbreviated names must resolve both for the server in the list and for the one reached
    // only by name.
    EXPECT_TRUE(session.IsServerAvailable("Mail01/Acme"));
    EXPECT_TRUE(session.IsServerAvailable("Hub/Acme"));
    LNDatabase names;
    EXPECT_EQ(session.GetDatabase("names.nsf", &names, "Mail01/Acme"), LNNOERROR);
    session.Term(0);
}

// Names are found as the Notes client finds them (LNDatabase::GetFormXYZ): trimmed, and in any
// case, accented letters included.
TEST_F(NsfadminTool, ShowFindsAccentedNamesInAnyCaseAsTheNotesClientDoes)
{
    // accents.nsf is created directly in the temporary folder, outside the data directory. The
    // client therefore opens it by its full path below.
    ASSERT_EQ(nsfadmin({"create", "accents.nsf", "--title", "Accents"}).exitCode, 0);
    // "Črka" alias "Šola", and "Ärger" alias "Über".
    writeFile("src/a.xml", "<form name=\"\xC4\x8Crka\" alias=\"\xC5\xA0ola\"/>");
    writeFile("src/b.xml", "<form name=\"\xC3\x84rger\" alias=\"\xC3\x9C"
                           "ber\"/>");
    const ToolRun imported = nsfadmin({"import", "accents.nsf", "src"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();

    LNNotesSession session;
    ASSERT_EQ(session.Initialize(210, 0, nullptr, ini_.toUtf8().constData()), LNNOERROR);
    LNDatabase database;
    ASSERT_EQ(session.GetDatabase(path("accents.nsf").toUtf8().constData(), &database), LNNOERROR);
    ASSERT_EQ(database.Open(), LNNOERROR);

    // For each name, the client's lookup and the program's show command must agree on whether a
    // form is found. found gives the expected answer for both.
    const struct {
        const char *name;
        bool found;
    } cases[] = {
        {"\xC4\x8Drka", true},     // "črka"
        {"\xC4\x8CRKA", true},     // "ČRKA"
        {"  \xC4\x8Crka ", true},  // blanks around it
        {"\xC5\xA1OLA", true},     // "šOLA", the alias
        {"\xC3\xA4RGER", true},    // "äRGER"
        {"\xC3\xBC"
         "ber",
         true},           // "über"
        {"crka", false},  // without the caron it is another name
        {"\xC4\x8Crk", false},
        {"\xC4\x8Crka|\xC5\xA0ola", false},
    };
    // Captures the eight hex digits after "NT" on the note line of show's output.
    static const QRegularExpression idLine("note      NT([0-9A-F]{8}) ");
    for (const auto &c : cases) {
        LNForm form;
        const LNSTATUS status = database.GetFormXYZ(c.name, &form);
        EXPECT_EQ(status == LNNOERROR, c.found) << c.name;
        const ToolRun shown = nsfadmin({"show", "accents.nsf", QString::fromUtf8(c.name)});
        EXPECT_EQ(shown.exitCode, c.found ? 0 : 1) << c.name << ": " << shown.err.toStdString();
        // When a lookup failed there is no ID to compare. The exit-code expectation above has
        // already reported any disagreement.
        if (status != LNNOERROR || shown.exitCode != 0) continue;
        const QRegularExpressionMatch id = idLine.match(QString::fromUtf8(shown.out));
        ASSERT_TRUE(id.hasMatch()) << shown.out.toStdString();
        // show prints the note ID in hex. Read back in base 16, it must equal the ID of the note
        // the client found.
        EXPECT_EQ(id.captured(1).toUInt(nullptr, 16), form.GetNoteID()) << c.name;
    }
    database.Close();
    session.Term(0);
}

// The scripts the engine copies and patches must pass the Notes client's LotusScript check.
TEST_F(NsfadminTool, TemplateAndSampleScriptsCompile)
{
    LNNotesSession session;
    ASSERT_EQ(session.Initialize(210, 0, nullptr, ini_.toUtf8().constData()), LNNOERROR);
    // The client takes paths relative to the workstation's data directory. The program gets the
    // same files with "ws/data/" prepended, relative to the temporary folder.
    for (const char *file : {"tavo.ntf", "apps/orders.nsf"}) {
        LNDatabase database;
        ASSERT_EQ(session.GetDatabase(file, &database), LNNOERROR) << file;
        ASSERT_EQ(database.Open(), LNNOERROR) << file;
        const ToolRun list = nsfadmin({"list", QString("ws/data/") + file});
        int scripts = 0;
        for (const QString &line : QString::fromUtf8(list.out).split('\n', Qt::SkipEmptyParts)) {
            // Only agents, script libraries and database scripts hold LotusScript. Forms and
            // subforms are skipped, and so are not counted.
            if (!line.startsWith("agent") && !line.startsWith("scriptlibrary") &&
                !line.startsWith("databasescript"))
                continue;
            ++scripts;
            LNNote note;
            // Characters 18 to 25 of a list line are the eight hex digits after "NT", read in base
            // 16 as the note ID.
            ASSERT_EQ(database.GetNote(line.mid(18, 8).toUInt(nullptr, 16), &note), LNNOERROR);
            ASSERT_EQ(note.Open(0), LNNOERROR);
            const STATUS status =
                NSFNoteLSCompile(database.GetDatabaseHandle(1), note.GetNoteHandle(1), 0);
            // The buffer starts zeroed, so the failure message shows an empty text if no message
            // is found for the status.
            char text[512] = {};
            LNGetErrorMessageText(status, text, sizeof text, 0);
            EXPECT_EQ(status, NOERROR) << file << " " << line.toStdString() << ": " << text;
            note.Close();
        }
        // tavo.ntf holds 1 agent, 2 script libraries and 1 database script, which makes 4.
        // orders.nsf holds only its database script.
        EXPECT_EQ(scripts, std::string(file) == "tavo.ntf" ? 4 : 1);
        database.Close();
    }
    session.Term(0);
}

TEST_F(NsfadminTool, WorkstationRefusesAFolderInUse)
{
    // SetUp has already filled "ws", so a second workstation run there must fail with exit 1
    // rather than overwrite it.
    const ToolRun again = nsfadmin({"workstation", "ws"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_THAT(again.err.toStdString(), HasSubstr("is not an empty folder"));
}

TEST_F(NsfadminTool, ScriptSetThenScriptReturnsTheFileByteForByte)
{
    // The script mixes a CRLF line end with LF, a tab, UTF-8 text, a backslash, a semicolon and
    // trailing blank lines. Reading it back must return every byte unchanged, so none of these may
    // be normalised.
    const QByteArray script = "'++LotusScript Development Environment:2:5:(Options):0:74\r\n"
                              "Option Public\n\n\tx = \"\xC5\xA1\xE2\x82\xAC \\ ;\"\n\n\n";
    writeFile("new.lss", script);
    // contacts.nsf starts without a database script and orders.nsf with one. This covers both
    // adding a script and replacing one.
    for (const char *database : {"ws/data/apps/contacts.nsf", "ws/data/apps/orders.nsf"}) {
        const ToolRun set = nsfadmin({"script", database, "--set", "new.lss"});
        ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
        const ToolRun get = nsfadmin({"script", database});
        EXPECT_EQ(get.exitCode, 0);
        EXPECT_EQ(get.out, script) << database;
    }
    // Setting the script twice on contacts.nsf, once in each run, still leaves exactly one
    // database script note.
    EXPECT_EQ(listed("ws/data/apps/contacts.nsf").count("databasescript"), 1u);

    EXPECT_EQ(nsfadmin({"script", "ws/data/apps/contacts.nsf", "--remove"}).exitCode, 0);
    EXPECT_EQ(listed("ws/data/apps/contacts.nsf").count("databasescript"), 0u);
    // After removal, reading the script fails with exit 1, as in the no_script bad call.
    EXPECT_EQ(nsfadmin({"script", "ws/data/apps/contacts.nsf"}).exitCode, 1);
}

TEST_F(NsfadminTool, ShowFindsNotesByIdNameOrAliasAndShowsRichText)
{
    // "td" in lower case must find the form whose last alias is "TD", so alias lookup ignores
    // case.
    const ToolRun byAlias = nsfadmin({"show", "ws/data/tavo.ntf", "td"});
    ASSERT_EQ(byAlias.exitCode, 0) << byAlias.err.toStdString();
    const std::string text = byAlias.out.toStdString();
    EXPECT_THAT(text, HasSubstr("kind      form\ntitle     Tavo Desc|TavoDesc|Desc|TD\n"));
    EXPECT_THAT(text, HasSubstr("$TITLE (text, summary): \"Tavo Desc|TavoDesc|Desc|TD\"\n"));
    // Rich text prints as indented lines under the item, one per paragraph, field or subform, in
    // document order.
    EXPECT_THAT(text, HasSubstr("$Body (rich text):\n  paragraph \"Object description\"\n"));
    EXPECT_THAT(text, HasSubstr("  field DescReaders readers (53)\n  subform Tavo Client\n"));

    // The note line carries the ID both as "NT" plus hex and as a decimal number in parentheses.
    // Both forms are fed back to show, and each must give the very same output.
    static const QRegularExpression idLine("note      (NT[0-9A-F]{8}) \\((\\d+)\\)");
    const QRegularExpressionMatch ids = idLine.match(QString::fromUtf8(byAlias.out));
    ASSERT_TRUE(ids.hasMatch());
    EXPECT_EQ(nsfadmin({"show", "ws/data/tavo.ntf", ids.captured(1)}).out, byAlias.out);
    EXPECT_EQ(nsfadmin({"show", "ws/data/tavo.ntf", ids.captured(2)}).out, byAlias.out);

    const ToolRun library = nsfadmin({"show", "ws/data/tavo.ntf", "TavoGlobSprem"});
    // Line breaks inside a text value print as a backslash followed by n, so the value stays on
    // one line of show's output.
    EXPECT_THAT(
        library.out.toStdString(),
        HasSubstr(
            "$ScriptLib (text): \"'++LotusScript Development Environment:2:5:(Options):0:74\\n"));
}

TEST_F(NsfadminTool, CreateAndImportAddThenReplaceKeepingNoteIds)
{
    // The level in an --acl value is taken after the last "=", since the name "CN=Bo Bell/O=Acme"
    // itself holds "=". The option is accepted both as "--acl VALUE" and as "--acl=VALUE".
    const ToolRun created =
        nsfadmin({"create", "mine.nsf", "--title", "Mine", "--replica-id", "0123456789ABCDEF",
                  "--acl", "CN=Bo Bell/O=Acme=Editor", "--acl=-Default-=2"});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_THAT(created.out.toStdString(), HasSubstr("replica ID 0123456789ABCDEF"));
    const std::string acl = nsfadmin({"acl", "mine.nsf"}).out.toStdString();
    EXPECT_THAT(acl, HasSubstr("Editor     (4)  CN=Bo Bell/O=Acme\n"));
    EXPECT_THAT(acl, HasSubstr("Reader     (2)  -Default-\n"));
    // The creator, Ana as the workstation user, is added as Manager (6) without being named on the
    // command line.
    EXPECT_THAT(acl, HasSubstr("Manager    (6)  CN=Ana Admin/O=Acme\n"));

    writeFile("src/a.xml",
              "<form name=\"Main\" alias=\"M\"><item name=\"Old\"><text>x</text></item>"
              "<body><richtext><par>One</par></richtext></body></form>");
    const ToolRun first = nsfadmin({"import", "mine.nsf", "src"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    // An import reports each note with its title and whether it was added or replaced.
    EXPECT_THAT(first.out.toStdString(), HasSubstr("  Main|M  (added)\n"));

    // The source names the form "main" in lower case and adds alias N. The import must still match
    // the existing note rather than add a second one.
    writeFile("src/a.xml",
              "<form name=\"main\" alias=\"M|N\"><item name=\"New\"><number>7</number></item>"
              "<body><richtext><par>Two</par></richtext></body></form>");
    const ToolRun second = nsfadmin({"import", "mine.nsf", "src"});
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_THAT(second.out.toStdString(), HasSubstr("  main|M|N  (replaced)\n"));
    // The ten characters at column 16 of both import outputs are compared as the note ID, which
    // must survive the replace.
    EXPECT_EQ(first.out.mid(16, 10), second.out.mid(16, 10));  // same note ID

    const std::string shown = nsfadmin({"show", "mine.nsf", "N"}).out.toStdString();
    EXPECT_THAT(shown, HasSubstr("New (number): 7\n"));
    EXPECT_THAT(shown, HasSubstr("paragraph \"Two\""));
    // A replace drops items that the new source no longer has. The Old item is gone, not kept
    // beside New.
    EXPECT_THAT(shown, ::testing::Not(HasSubstr("Old")));
    EXPECT_EQ(listed("mine.nsf").size(), 1u);
}

TEST_F(NsfadminTool, ImportNeedsDesignerAccessAndChangesNothingWithout)
{
    ASSERT_EQ(nsfadmin({"create", "edit.nsf", "--title", "Edit"}).exitCode, 0);
    // Ana, Manager as the creator, lowers her own entry to Editor. This leaves her without the
    // Designer access that import needs.
    ASSERT_EQ(nsfadmin({"acl", "edit.nsf", "CN=Ana Admin/O=Acme", "Editor"}).exitCode, 0);
    writeFile("src/a.xml", "<form name=\"One\"/>");
    writeFile("src/b.xml", "<subform name=\"Two\"/>");
    const ToolRun refused = nsfadmin({"import", "edit.nsf", "src"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.err.toStdString(), HasSubstr("not authorized"));
    // Neither source file, form or subform, may land in the database when the import is refused.
    EXPECT_TRUE(listed("edit.nsf").empty());
}

TEST_F(NsfadminTool, AclLevelsAreDigitsOrNamesInAnySpelling)
{
    // Levels may be given as a digit or a name, in any case and with or without a blank. The shown
    // level is padded to ten columns before its number in parentheses.
    const std::pair<const char *, const char *> table[] = {
        {"0", "No Access  (0)"}, {"no access", "No Access  (0)"}, {"NOACCESS", "No Access  (0)"},
        {"1", "Depositor  (1)"}, {"author", "Author     (3)"},    {"Editor", "Editor     (4)"},
        {"5", "Designer   (5)"}, {"manager", "Manager    (6)"},
    };
    for (const auto &[level, shown] : table) {
        // Each row overwrites the same ACL entry. The set command must echo the resulting line,
        // and a later acl listing must contain it too.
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
    const std::filesystem::path file = path("ws/data/tavo.ntf").toStdString();
    {
        // The admin library opens the file only inside this block. The block ends db's lifetime
        // before the program opens the same file.
        const auto db = notes::admin::Database::Open(
            file, notes::admin::LoadWorkstation(ini_.toStdString()).userName);
        // Adds a name-index row under "Tavo Nothing" that points at the note of "Tavo Desc", whose
        // title does not carry that name.
        notes::testing::AddNameIndexEntry(file, "Tavo Nothing",
                                          db.DesignNotesNamed("Tavo Desc").at(0).id);
    }
    const ToolRun damaged = nsfadmin({"show", "ws/data/tavo.ntf", "Tavo Nothing"});
    // The program notices that the note behind the row does not carry the looked-up name, and
    // reports damage instead of showing the wrong note.
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_THAT(damaged.err.toStdString(), HasSubstr("name index is damaged"));

    const ToolRun reindex = nsfadmin({"reindex", "ws/data/tavo.ntf"});
    EXPECT_EQ(reindex.exitCode, 0) << reindex.err.toStdString();
    EXPECT_EQ(reindex.out.toStdString(), "rebuilt the name index of ws/data/tavo.ntf\n");
    const ToolRun repaired = nsfadmin({"show", "ws/data/tavo.ntf", "Tavo Nothing"});
    // After the rebuild, the bogus name is reported like any unknown name, while the real name
    // "Tavo Desc" is still found.
    EXPECT_EQ(repaired.exitCode, 1);
    EXPECT_THAT(repaired.err.toStdString(), HasSubstr("has no note Tavo Nothing"));
    EXPECT_EQ(nsfadmin({"show", "ws/data/tavo.ntf", "Tavo Desc"}).exitCode, 0);
}

TEST_F(NsfadminTool, HelpNamesEveryCommand)
{
    // Help goes to standard output with exit 0 and nothing on standard error.
    const ToolRun help = nsfadmin({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.err.isEmpty());
    for (const char *command :
         {"create FILE --title TITLE", "import FILE SOURCE_DIR", "list FILE", "show FILE NOTE",
          "script FILE", "reindex FILE", "profile FILE NAME", "acl FILE [NAME LEVEL]",
          "workstation [DIR]", "ini FILE --directory DIR --user NAME"})
        EXPECT_THAT(help.out.toStdString(), HasSubstr(command));
}

// One refused call: label names the test instance, arguments are passed as they are, and message
// is a substring that the single error line must contain.
struct BadCall {
    const char *label;
    std::vector<const char *> arguments;
    int exitCode;
    const char *message;
};

// Makes gtest print only the label when it reports a parameter, instead of the struct's raw bytes.
void PrintTo(const BadCall &call, std::ostream *out) { *out << call.label; }

// Each parameter runs the full fixture, so every bad call sees a freshly built workstation.
class NsfadminBadCalls : public NsfadminTool, public ::testing::WithParamInterface<BadCall> {};

TEST_P(NsfadminBadCalls, GiveOneLineAndTheirExitCode)
{
    writeFile("broken/form.xml",
              "<form name=\"F\">\n  <body>\n    <richtext>\n  </body>\n</form>\n");
    writeFile("binary.lss", "Sub X\n\xFF\xFE\n");
    // The explicit length of 8 keeps the embedded NUL and the bytes after it. Built from a plain C
    // string, the array would end at the NUL.
    writeFile("nul.lss", QByteArray("Sub X\n\0\n", 8));
    writeFile("big.lss", "Sub X\n");
    // The file becomes 1048577 bytes, one more than the 1048576 named in script_too_large's
    // message.
    std::filesystem::resize_file(dir_.Path() / "big.lss", 1024 * 1024 + 1);  // sparse: cheap
    QStringList arguments;
    for (const char *argument : GetParam().arguments)
        arguments << argument;
    const ToolRun run = nsfadmin(arguments);
    // Across the tables, usage errors found in the command line exit with 2. Failures met while
    // carrying out a valid call exit with 1.
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    const std::string err = run.err.toStdString();
    EXPECT_THAT(err, StartsWith("nsfadmin"));
    // The error must be exactly one line, so it must end in a single newline, with no extra lines
    // of detail.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_THAT(err, HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Table, NsfadminBadCalls,
    ::testing::Values(
        BadCall{"missing_file", {"list", "ws/data/none.nsf"}, 1, "ws/data/none.nsf: "},
        BadCall{"not_a_database",
                {"list", "ws/data/apps/damaged.nsf"},
                1,
                "ws/data/apps/damaged.nsf: "},
        BadCall{"unknown_note_id",
                {"show", "ws/data/tavo.ntf", "NT00FFFFF2"},
                1,
                "has no note NT00FFFFF2"},
        BadCall{"unknown_note_name",
                {"show", "ws/data/tavo.ntf", "Tavo Nothing"},
                1,
                "has no note Tavo Nothing"},
        BadCall{"malformed_xml",
                {"import", "ws/data/apps/contacts.nsf", "broken"},
                1,
                "form.xml:4: malformed XML"},
        BadCall{"missing_source_dir",
                {"import", "ws/data/apps/contacts.nsf", "nowhere"},
                1,
                "nowhere:0: no such folder"},
        BadCall{"level_out_of_range",
                {"acl", "ws/data/apps/contacts.nsf", "CN=X/O=Acme", "7"},
                1,
                "\"7\" is out of range"},
        BadCall{"level_name_unknown",
                {"create", "x.nsf", "--title", "X", "--acl", "CN=X/O=Acme=Boss"},
                1,
                "\"Boss\" is out of range"},
        BadCall{"bad_replica_id",
                {"create", "x.nsf", "--title", "X", "--replica-id", "12345"},
                1,
                "not 16 hexadecimal digits"},
        BadCall{"create_existing",
                {"create", "ws/data/tavo.ntf", "--title", "X"},
                1,
                "ws/data/tavo.ntf: "},
        BadCall{"no_script", {"script", "ws/data/apps/contacts.nsf"}, 1, "has no database script"},
        BadCall{"script_not_utf8",
                {"script", "ws/data/apps/contacts.nsf", "--set", "binary.lss"},
                1,
                "is not UTF-8 text"},
        BadCall{"script_with_nul",
                {"script", "ws/data/apps/contacts.nsf", "--set", "nul.lss"},
                1,
                "contacts.nsf: A text must not contain a NUL character"},
        BadCall{"script_too_large",
                {"script", "ws/data/apps/contacts.nsf", "--set", "big.lss"},
                1,
                "big.lss: is larger than 1048576 bytes, the limit for a design source"},
        BadCall{"script_file_missing",
                {"script", "ws/data/apps/contacts.nsf", "--set", "none.lss"},
                1,
                "cannot be read"},
        BadCall{"no_profile",
                {"profile", "ws/data/apps/orders.nsf", "Nope"},
                1,
                "has no profile document Nope"},
        BadCall{"acl_needs_manager",
                {"acl", "ws/data/finance/budget.nsf", "-Default-", "Reader"},
                1,
                "not authorized"},
        BadCall{"no_command", {}, 2, "no command given"},
        BadCall{"unknown_command", {"frobnicate"}, 2, "unknown command \"frobnicate\""},
        BadCall{"missing_argument", {"show", "ws/data/tavo.ntf"}, 2, "missing arguments"},
        BadCall{"too_many_arguments", {"list", "a.nsf", "b.nsf"}, 2, "too many arguments"},
        BadCall{"unknown_option", {"list", "--all", "ws/data/tavo.ntf"}, 2, "unknown option --all"},
        BadCall{"option_without_value",
                {"script", "ws/data/tavo.ntf", "--set"},
                2,
                "--set needs a value"},
        BadCall{"set_and_remove",
                {"script", "ws/data/tavo.ntf", "--set", "a", "--remove"},
                2,
                "not both"},
        BadCall{"create_without_title", {"create", "x.nsf"}, 2, "needs --title"},
        BadCall{"acl_half_entry", {"acl", "ws/data/tavo.ntf", "CN=X/O=Acme"}, 2, "FILE NAME LEVEL"},
        BadCall{"ini_without_user",
                {"ini", "w.ini", "--directory", "d"},
                2,
                "needs --directory DIR and --user NAME"},
        BadCall{"ini_server_without_root",
                {"ini", "w.ini", "--directory", "d", "--user", "CN=A/O=B", "--server", "CN=S/O=B"},
                2,
                "is not NAME;ROOT"},
        BadCall{"ini_folder_missing",
                {"ini", "none/w.ini", "--directory", "d", "--user", "CN=A/O=B"},
                1,
                "none/w.ini: "},
        BadCall{"ini_line_break_in_user",
                {"ini", "w.ini", "--directory", "d", "--user", "CN=A\nDirectory=/"},
                1,
                "w.ini: "}),
    [](const ::testing::TestParamInfo<BadCall> &info) { return std::string(info.param.label); });

// An empty word names no file, folder or note: every command refuses it as a usage error,
// in one line, before it reaches the file system.
INSTANTIATE_TEST_SUITE_P(
    EmptyArguments, NsfadminBadCalls,
    ::testing::Values(
        BadCall{"create_file", {"create", "", "--title", "X"}, 2, "argument 1 is empty"},
        BadCall{"import_file", {"import", "", "broken"}, 2, "argument 1 is empty"},
        BadCall{
            "import_folder", {"import", "ws/data/apps/contacts.nsf", ""}, 2, "argument 2 is empty"},
        BadCall{"list_file", {"list", ""}, 2, "argument 1 is empty"},
        BadCall{"show_file", {"show", "", "1"}, 2, "argument 1 is empty"},
        BadCall{"show_note", {"show", "ws/data/tavo.ntf", ""}, 2, "argument 2 is empty"},
        BadCall{"script_file", {"script", ""}, 2, "argument 1 is empty"},
        BadCall{"script_set",
                {"script", "ws/data/apps/contacts.nsf", "--set", ""},
                2,
                "option --set needs a non-empty value"},
        BadCall{"reindex_file", {"reindex", ""}, 2, "argument 1 is empty"},
        BadCall{"profile_file", {"profile", "", "P"}, 2, "argument 1 is empty"},
        BadCall{
            "profile_name", {"profile", "ws/data/apps/orders.nsf", ""}, 2, "argument 2 is empty"},
        BadCall{"acl_file", {"acl", ""}, 2, "argument 1 is empty"},
        BadCall{"acl_name",
                {"acl", "ws/data/apps/contacts.nsf", "", "Reader"},
                2,
                "argument 2 is empty"},
        BadCall{"acl_level",
                {"acl", "ws/data/apps/contacts.nsf", "CN=X/O=Acme", ""},
                2,
                "argument 3 is empty"},
        BadCall{"create_acl",
                {"create", "x.nsf", "--title", "X", "--acl="},
                2,
                "option --acl needs a non-empty value"},
        BadCall{"create_replica_id",
                {"create", "x.nsf", "--title", "X", "--replica-id", ""},
                2,
                "option --replica-id needs a non-empty value"},
        BadCall{"workstation_folder", {"workstation", ""}, 2, "argument 1 is empty"},
        BadCall{"ini_file",
                {"ini", "", "--directory", "d", "--user", "CN=A/O=B"},
                2,
                "argument 1 is empty"},
        BadCall{"ini_directory",
                {"ini", "w.ini", "--directory", "", "--user", "CN=A/O=B"},
                2,
                "option --directory needs a non-empty value"},
        BadCall{"ini_user",
                {"ini", "w.ini", "--directory", "d", "--user", ""},
                2,
                "option --user needs a non-empty value"},
        BadCall{"ini_server",
                {"ini", "w.ini", "--directory", "d", "--user", "CN=A/O=B", "--server="},
                2,
                "option --server needs a non-empty value"}),
    [](const ::testing::TestParamInfo<BadCall> &info) { return std::string(info.param.label); });

TEST_F(NsfadminTool, EmptyTitleAndKeyStayAllowed)
{
    // Unlike the empty arguments refused above, an empty title is accepted. An empty --key
    // likewise reaches the profile lookup, and fails only because the profile is missing.
    EXPECT_EQ(nsfadmin({"create", "untitled.nsf", "--title", ""}).exitCode, 0);
    EXPECT_THAT(
        nsfadmin({"profile", "ws/data/apps/orders.nsf", "Nope", "--key", ""}).err.toStdString(),
        HasSubstr("has no profile document Nope"));
}

// A source folder is not trusted to hold only sources: a link to an endless device or a file
// above the limit is refused by name, before it is read whole, and the database is unchanged.
TEST_F(NsfadminTool, ImportRefusesLinksOutOfTheFolderAndOversizedSources)
{
    // Snapshot of the design before either import. The final comparison shows that neither refused
    // import changed anything.
    const auto before = listed("ws/data/apps/contacts.nsf");
    writeFile("src/a.xml", "<form name=\"A\"/>");
    ASSERT_TRUE(QFile::link("/dev/zero", path("src/zero.xml")));
    const ToolRun device = nsfadmin({"import", "ws/data/apps/contacts.nsf", "src"});
    EXPECT_EQ(device.exitCode, 1);
    EXPECT_EQ(device.err.toStdString(), "nsfadmin: src/zero.xml:0: is a link that leaves the "
                                        "source folder (to /dev/zero)\n");

    // Removing the link leaves only a.xml and the oversized file, so the second run can fail only
    // on size.
    QFile::remove(path("src/zero.xml"));
    // The file holds 2 MiB of blanks after the form, so it is larger than the 1048576-byte limit
    // even though its XML is valid.
    writeFile("src/big.xml", "<form name=\"Big\"/>" + QByteArray(2 * 1024 * 1024, ' '));
    const ToolRun big = nsfadmin({"import", "ws/data/apps/contacts.nsf", "src"});
    EXPECT_EQ(big.exitCode, 1);
    EXPECT_EQ(big.err.toStdString(), "nsfadmin: src/big.xml:0: is larger than 1048576 bytes, "
                                     "the limit for a design source\n");
    // a.xml is valid in both runs, yet it was not imported either time.
    EXPECT_EQ(listed("ws/data/apps/contacts.nsf"), before);
}

TEST_F(NsfadminTool, HelpNamesTheSizeLimitOfASource)
{
    // 1 MiB is the 1048576-byte limit that the size errors name in bytes.
    EXPECT_THAT(nsfadmin({"--help"}).out.toStdString(), HasSubstr("1 MiB"));
}

}  // namespace
