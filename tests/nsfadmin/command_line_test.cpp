// nsfadmin's command line: its help and the one line and exit code of every bad call.
#include "nsfadmin_tool_fixture.h"

namespace nsfadmin_test {
namespace {

// Runs `nsfadmin --help` and expects exit code 0, nothing on stderr, and the usage line of each
// command on stdout, so renaming a command or respelling one of its arguments in the help fails
// here.
TEST_F(NsfadminTool, HelpNamesEveryCommand)
{
    const ToolRun help = nsfadmin({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.err.isEmpty());
    // Each usage line is matched as a substring of stdout, so the help may add words around a line
    // but must keep each one verbatim, brackets and option spellings included.
    for (const char *command :
         {"create FILE --title TITLE", "import FILE SOURCE_DIR", "list FILE", "show FILE NOTE",
          "script FILE", "reindex FILE", "profile FILE NAME", "acl FILE [NAME LEVEL]",
          "workstation [DIR]", "ini FILE --directory DIR --user NAME"})
        EXPECT_THAT(help.out.toStdString(), HasSubstr(command));
}

// One row of the bad-call tables. label names the generated test, arguments are the words after
// the program name, exitCode is the status expected, and message is a piece that the single stderr
// line must contain.
struct BadCall {
    const char *label;
    std::vector<const char *> arguments;
    int exitCode;
    const char *message;
};

// gtest calls this to print a parameter in failure output; printing only the label keeps reports
// short and matching the generated test name.
void PrintTo(const BadCall &call, std::ostream *out) { *out << call.label; }

// The test body below runs for every row of both tables, Table and EmptyArguments, with each row
// in a fresh fixture.
class NsfadminBadCalls : public NsfadminTool, public ::testing::WithParamInterface<BadCall> {};

TEST_P(NsfadminBadCalls, GiveOneLineAndTheirExitCode)
{
    writeFile("broken/form.xml",
              "<form name=\"F\">\n  <body>\n    <richtext>\n  </body>\n</form>\n");
    // A script file whose bytes are not UTF-8, for the script_not_utf8 row.
    writeFile("binary.lss", "Sub X\n\xFF\xFE\n");
    // The explicit length 8 keeps the NUL byte; built from the literal alone, the array would stop
    // at the NUL and the script_with_nul row would see no NUL.
    writeFile("nul.lss", QByteArray("Sub X\n\0\n", 8));
    writeFile("big.lss", "Sub X\n");
    // Grows the file to 1048577 bytes, one over the 1048576-byte limit named in the
    // script_too_large message; the added length is a hole, so no megabyte is written.
    std::filesystem::resize_file(dir_.Path() / "big.lss", 1024 * 1024 + 1);  // sparse: cheap
    QStringList arguments;
    // Each argument is passed as one word, so a word holding a blank or a line feed, such as the
    // user of ini_line_break_in_user, reaches the tool unsplit.
    for (const char *argument : GetParam().arguments)
        arguments << argument;
    const ToolRun run = nsfadmin(arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    // A failing call prints nothing on stdout; its whole report goes to stderr.
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    const std::string err = run.err.toStdString();
    EXPECT_THAT(err, StartsWith("nsfadmin"));
    // Exactly one line feed: whatever the cause, the error is one line that begins with the
    // program name.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_THAT(err, HasSubstr(GetParam().message));
}

// Rows that end in "ws/data/...: " or "w.ini: " pin only the file prefix of the message, not the
// cause after it. ACL values split after the last '=', so in "CN=X/O=Acme=Boss" the level is
// "Boss". The lambda names each case after its label, so labels must be unique and hold only
// letters, digits and underscores.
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

// The help must state the design-source size limit; "1 MiB" is the same 1048576 bytes that the
// too-large messages name.
TEST_F(NsfadminTool, HelpNamesTheSizeLimitOfASource)
{
    EXPECT_THAT(nsfadmin({"--help"}).out.toStdString(), HasSubstr("1 MiB"));
}

}  // namespace
}  // namespace nsfadmin_test
