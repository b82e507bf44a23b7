// nsfadmin show, script and the scripts of the template: reading and writing design notes.
#include "nsfadmin_tool_fixture.h"

namespace nsfadmin_test {
namespace {

// Names are found as the Notes client finds them (LNDatabase::GetFormXYZ): trimmed, and in any
// case, accented letters included.
TEST_F(NsfadminTool, ShowFindsAccentedNamesInAnyCaseAsTheNotesClientDoes)
{
    ASSERT_EQ(nsfadmin({"create", "accents.nsf", "--title", "Accents"}).exitCode, 0);
    // "Črka" alias "Šola", and "Ärger" alias "Über".
    writeFile("src/a.xml", "<form name=\"\xC4\x8Crka\" alias=\"\xC5\xA0ola\"/>");
    writeFile("src/b.xml", "<form name=\"\xC3\x84rger\" alias=\"\xC3\x9C"
                           "ber\"/>");
    const ToolRun imported = nsfadmin({"import", "accents.nsf", "src"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();

    // Opens a session of the Notes C++ API on the fixture's workstation file, so the client's own
    // name lookup can serve as the reference for nsfadmin show.
    LNNotesSession session;
    ASSERT_EQ(session.Initialize(210, 0, nullptr, ini_.toUtf8().constData()), LNNOERROR);
    LNDatabase database;
    ASSERT_EQ(session.GetDatabase(path("accents.nsf").toUtf8().constData(), &database), LNNOERROR);
    ASSERT_EQ(database.Open(), LNNOERROR);

    // Each name is looked up both through GetFormXYZ and through nsfadmin show, and found is the
    // expected outcome for both. The last case joins name and alias with '|', which neither lookup
    // accepts as one name.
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
    // The note line of the show output carries the note ID as NT followed by eight hex digits.
    static const QRegularExpression idLine("note      NT([0-9A-F]{8}) ");
    for (const auto &c : cases) {
        LNForm form;
        const LNSTATUS status = database.GetFormXYZ(c.name, &form);
        EXPECT_EQ(status == LNNOERROR, c.found) << c.name;
        const ToolRun shown = nsfadmin({"show", "accents.nsf", QString::fromUtf8(c.name)});
        EXPECT_EQ(shown.exitCode, c.found ? 0 : 1) << c.name << ": " << shown.err.toStdString();
        // Note IDs are compared only when both lookups found a note.
        if (status != LNNOERROR || shown.exitCode != 0) continue;
        const QRegularExpressionMatch id = idLine.match(QString::fromUtf8(shown.out));
        ASSERT_TRUE(id.hasMatch()) << shown.out.toStdString();
        // Both lookups must land on the same note, not merely on some note.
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
    for (const char *file : {"tavo.ntf", "apps/orders.nsf"}) {
        LNDatabase database;
        // The API gets the bare file name and reaches it through the workstation's data folder,
        // while nsfadmin gets the path under ws/data.
        ASSERT_EQ(session.GetDatabase(file, &database), LNNOERROR) << file;
        ASSERT_EQ(database.Open(), LNNOERROR) << file;
        const ToolRun list = nsfadmin({"list", QString("ws/data/") + file});
        int scripts = 0;
        for (const QString &line : QString::fromUtf8(list.out).split('\n', Qt::SkipEmptyParts)) {
            // Only these three kinds of list line are script notes; every other line is skipped.
            if (!line.startsWith("agent") && !line.startsWith("scriptlibrary") &&
                !line.startsWith("databasescript"))
                continue;
            ++scripts;
            LNNote note;
            // In a list line, the eight hex digits of the note ID start at column 18.
            ASSERT_EQ(database.GetNote(line.mid(18, 8).toUInt(nullptr, 16), &note), LNNOERROR);
            ASSERT_EQ(note.Open(0), LNNOERROR);
            // Compiles the note's LotusScript with the client's compiler. The error text is
            // fetched so that a failure shows the message next to the file and the list line.
            const STATUS status =
                NSFNoteLSCompile(database.GetDatabaseHandle(1), note.GetNoteHandle(1), 0);
            char text[512] = {};
            LNGetErrorMessageText(status, text, sizeof text, 0);
            EXPECT_EQ(status, NOERROR) << file << " " << line.toStdString() << ": " << text;
            note.Close();
        }
        // The count guards against a listing in which no line matches, which would otherwise pass
        // without compiling anything.
        EXPECT_EQ(scripts, std::string(file) == "tavo.ntf" ? 4 : 1);
        database.Close();
    }
    session.Term(0);
}

TEST_F(NsfadminTool, ScriptSetThenScriptReturnsTheFileByteForByte)
{
    // The script mixes a CR LF line end with LF ones, a tab, non-ASCII UTF-8, a backslash, a
    // semicolon and trailing empty lines; each must survive set and get unchanged.
    const QByteArray script = "'++LotusScript Development Environment:2:5:(Options):0:74\r\n"
                              "Option Public\n\n\tx = \"\xC5\xA1\xE2\x82\xAC \\ ;\"\n\n\n";
    writeFile("new.lss", script);
    for (const char *database : {"ws/data/apps/contacts.nsf", "ws/data/apps/orders.nsf"}) {
        const ToolRun set = nsfadmin({"script", database, "--set", "new.lss"});
        ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
        const ToolRun get = nsfadmin({"script", database});
        EXPECT_EQ(get.exitCode, 0);
        EXPECT_EQ(get.out, script) << database;
    }
    // Setting the script twice leaves one database script note, not a second one.
    EXPECT_EQ(listed("ws/data/apps/contacts.nsf").count("databasescript"), 1u);

    EXPECT_EQ(nsfadmin({"script", "ws/data/apps/contacts.nsf", "--remove"}).exitCode, 0);
    EXPECT_EQ(listed("ws/data/apps/contacts.nsf").count("databasescript"), 0u);
    // Once the script is removed, reading it fails, as in the no_script row.
    EXPECT_EQ(nsfadmin({"script", "ws/data/apps/contacts.nsf"}).exitCode, 1);
}

TEST_F(NsfadminTool, ShowFindsNotesByIdNameOrAliasAndShowsRichText)
{
    // The lower-case alias "td" finds the form whose last name is TD; the title line then shows
    // all its names joined with '|'.
    const ToolRun byAlias = nsfadmin({"show", "ws/data/tavo.ntf", "td"});
    ASSERT_EQ(byAlias.exitCode, 0) << byAlias.err.toStdString();
    const std::string text = byAlias.out.toStdString();
    EXPECT_THAT(text, HasSubstr("kind      form\ntitle     Tavo Desc|TavoDesc|Desc|TD\n"));
    EXPECT_THAT(text, HasSubstr("$TITLE (text, summary): \"Tavo Desc|TavoDesc|Desc|TD\"\n"));
    EXPECT_THAT(text, HasSubstr("$Body (rich text):\n  paragraph \"Object description\"\n"));
    EXPECT_THAT(text, HasSubstr("  field DescReaders readers (53)\n  subform Tavo Client\n"));

    // Captures the note ID in its NT form and, from the parentheses, as a decimal number.
    static const QRegularExpression idLine("note      (NT[0-9A-F]{8}) \\((\\d+)\\)");
    const QRegularExpressionMatch ids = idLine.match(QString::fromUtf8(byAlias.out));
    ASSERT_TRUE(ids.hasMatch());
    // Show given either form of the same ID prints the same report as the alias lookup.
    EXPECT_EQ(nsfadmin({"show", "ws/data/tavo.ntf", ids.captured(1)}).out, byAlias.out);
    EXPECT_EQ(nsfadmin({"show", "ws/data/tavo.ntf", ids.captured(2)}).out, byAlias.out);

    // In the report, line feeds inside a text value are printed as \n escapes within the quotes.
    const ToolRun library = nsfadmin({"show", "ws/data/tavo.ntf", "TavoGlobSprem"});
    EXPECT_THAT(
        library.out.toStdString(),
        HasSubstr(
            "$ScriptLib (text): \"'++LotusScript Development Environment:2:5:(Options):0:74\\n"));
}

}  // namespace
}  // namespace nsfadmin_test
