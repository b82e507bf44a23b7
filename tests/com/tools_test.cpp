// regsvr, reg and comcall on the test server: what a user sees (output and exit codes).
#include <gmock/gmock.h>

#include "test_support.h"
#include "test_support/program_run.h"

using namespace comtest;
using ::testing::HasSubstr;

namespace {

using ToolRun = test_support::ProgramRun;

// Each tool is a separate program started from the test binary's folder. Exit code 0 means
// success, 1 a failure while working and 2 a bad command line, as the cases below check.
class ToolsTest : public ::testing::Test {
protected:
    ToolRun run(const std::string &tool, const std::vector<std::string> &args)
    {
        // The run's exit code and its standard output and error text are captured separately, so
        // the tests can compare each one exactly.
        return test_support::RunProgram(binFolder() / tool, args);
    }
    // narrow turns every non-ASCII character into '?', so the expected texts below match only
    // while the build folder's path is ASCII.
    std::string server() const { return narrow(testServerPath()); }
    // The -s flag is passed, and the only check is the exit code; the tests that call this look at
    // the registry or call the server, not at regsvr's output.
    void registerServer() { ASSERT_EQ(run("regsvr", {"-s", server()}).exitCode, 0); }

    // A fresh registry file for each test: the tools run during the test read and write it, as the
    // damaged-file cases show by overwriting registry.path().
    TempRegistry registry;
};

TEST_F(ToolsTest, RegsvrRegistersAndUnregistersTheServer)
{
    ToolRun registered = run("regsvr", {server()});
    EXPECT_EQ(registered.exitCode, 0) << registered.err;
    // The success message goes to standard output, naming the export and the exact path given on
    // the command line.
    EXPECT_EQ(registered.out, "DllRegisterServer in " + server() + " succeeded.\n");
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT,
                          "CLSID\\{5E1A0C12-7B2D-4C3E-9F41-0A1B2C3D4E50}\\InprocServer32"),
              server());

    ToolRun unregistered = run("regsvr", {"-u", server()});
    EXPECT_EQ(unregistered.exitCode, 0) << unregistered.err;
    // Unregistering removes the whole CLSID key, not only its InprocServer32 subkey.
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, "CLSID\\{5E1A0C12-7B2D-4C3E-9F41-0A1B2C3D4E50}"));
}

TEST_F(ToolsTest, RegsvrReportsFailuresAndUsage)
{
    const struct {
        std::vector<std::string> args;
        int status;
        const char *message;
    } cases[] = {
        {{(registry.folder() / "Missing.dll").string()}, 1, "cannot load"},
        {{(binFolder() / "libplatform_win.so").string()}, 1, "has no DllRegisterServer export"},
        {{}, 2, "no FILE given"},
        {{"-x", server()}, 2, "unknown option -x"},
        {{"a.dll", "b.dll"}, 2, "only one FILE"},
    };
    for (const auto &c : cases) {
        ToolRun result = run("regsvr", c.args);
        EXPECT_EQ(result.exitCode, c.status) << c.message;
        EXPECT_THAT(result.err, HasSubstr(c.message));
    }
    // Overwriting the registry file with text that is not in its format makes the registration
    // export return E_FAIL. regsvr reports that HRESULT and also prints the parser's reason for
    // the damage.
    writeFile(registry.path(), "not a registry\n");
    ToolRun damaged = run("regsvr", {server()});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_THAT(damaged.err, HasSubstr("DllRegisterServer in " + server() +
                                       " failed: 0x80004005 (Unspecified error)"));
    EXPECT_THAT(damaged.err, HasSubstr("is damaged (line 1")) << "says why, as reg does";
    ToolRun help = run("regsvr", {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.out, HasSubstr("Usage: regsvr [-u] [-s] FILE"));
}

// Every program takes the same words for its usage, before anything else on the line.
TEST_F(ToolsTest, EveryHelpWordPrintsTheUsage)
{
    for (const char *tool : {"regsvr", "reg", "comcall"}) {
        for (const char *word : {"--help", "-h", "help", "/?"}) {
            SCOPED_TRACE(std::string(tool) + " " + word);
            // The extra "more" shows that a help word counts even when other arguments follow it,
            // and the empty error stream shows that nothing about them is reported.
            const ToolRun help = run(tool, {word, "more"});
            EXPECT_EQ(help.exitCode, 0);
            EXPECT_THAT(help.out, HasSubstr(std::string("Usage: ") + tool));
            EXPECT_EQ(help.err, "");
        }
    }
}

TEST_F(ToolsTest, RegQueryPrintsValuesAndSubkeys)
{
    registerServer();
    ToolRun query = run("reg", {"query", "HKCR\\CLSID\\{5E1A0C12-7B2D-4C3E-9F41-0A1B2C3D4E50}"});
    EXPECT_EQ(query.exitCode, 0) << query.err;
    // Without /s, only the key's own values are printed, with its direct subkeys listed as bare
    // paths. The short root HKCR is printed in its full form.
    EXPECT_EQ(query.out,
              "\n"
              "HKEY_CLASSES_ROOT\\CLSID\\{5E1A0C12-7B2D-4C3E-9F41-0A1B2C3D4E50}\n"
              "    (Default)    REG_SZ    TestUtilities Object\n"
              "\n"
              "HKEY_CLASSES_ROOT\\CLSID\\{5E1A0C12-7B2D-4C3E-9F41-0A1B2C3D4E50}\\InprocServer32\n"
              "HKEY_CLASSES_ROOT\\CLSID\\{5E1A0C12-7B2D-4C3E-9F41-0A1B2C3D4E50}\\ProgID\n"
              "HKEY_CLASSES_ROOT\\CLSID\\{5E1A0C12-7B2D-4C3E-9F41-0A1B2C3D4E50}\\TypeLib\n"
              "HKEY_CLASSES_ROOT\\CLSID\\{5E1A0C12-7B2D-4C3E-9F41-0A1B2C3D4E50}\\Version\n");
    ToolRun recursive =
        run("reg", {"query", "HKEY_CLASSES_ROOT\\ComTestServer.TestUtilities", "/s"});
    // With /s, each subkey appears as its own block with its values.
    EXPECT_EQ(recursive.out, "\n"
                             "HKEY_CLASSES_ROOT\\ComTestServer.TestUtilities\n"
                             "    (Default)    REG_SZ    TestUtilities Object\n"
                             "\n"
                             "HKEY_CLASSES_ROOT\\ComTestServer.TestUtilities\\Clsid\n"
                             "    (Default)    REG_SZ    {5E1A0C12-7B2D-4C3E-9F41-0A1B2C3D4E50}\n");

    ToolRun missing = run("reg", {"query", "HKCR\\Nothing"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err,
              "ERROR: The system was unable to find the specified registry key or value.\n");
    // An unknown root and an unknown subcommand are command-line errors with exit code 2; a
    // missing key is exit code 1.
    EXPECT_EQ(run("reg", {"query", "HKXX\\Nothing"}).exitCode, 2);
    EXPECT_EQ(run("reg", {"frobnicate"}).exitCode, 2);
    writeFile(registry.path(), "not a registry\n");
    ToolRun damaged = run("reg", {"query", "HKCR"});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_THAT(damaged.err, HasSubstr("is damaged (line 1"));
}

TEST_F(ToolsTest, ToolsRefuseARegistryBeyondTheLimitsInOneLine)
{
    const auto exportFile = (registry.folder() / "export.reg").string();
    const std::vector<std::pair<std::string, std::vector<std::string>>> runs = {
        {"reg", {"export", "HKCR", exportFile, "/y"}},
        {"reg", {"query", "HKCR", "/s"}},
        {"regsvr", {server()}},
        {"regsvr", {"-u", server()}},
    };
    // 600 levels are past the limit; 100,000 used to overflow the stack of the walks over the tree.
    for (size_t depth : {600, 100000}) {
        const std::string text =
            "DbOutfitter Registry Version 1\n\n[HKEY_CLASSES_ROOT\\" + nestedKeyPath(depth) + "]\n";
        writeFile(registry.path(), text);
        for (const auto &[tool, args] : runs) {
            ToolRun result = run(tool, args);
            // Each tool is refused before it does any work: export and query as well as both
            // regsvr directions.
            EXPECT_EQ(result.exitCode, 1) << tool << " " << args[0] << ", " << depth << " levels";
            EXPECT_THAT(result.err,
                        HasSubstr("is damaged (line 3: a key nested deeper than 512 levels)"))
                << tool;
            // The whole report must fit on one line, so the deep key's path must not be printed in
            // full.
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1)
                << tool << ": " << result.err;
        }
        // The damaged file is left exactly as it was, so none of the four runs wrote to it.
        EXPECT_EQ(readFile(registry.path()), text);
    }
}

TEST_F(ToolsTest, RegExportWritesAWindowsRegistryExport)
{
    registerServer();
    const auto file = registry.folder() / "export.reg";
    ToolRun exported = run("reg", {"export", "HKCR\\ComTestServer.TestUtilities", file.string()});
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    const std::string bytes = readFile(file);
    ASSERT_GE(bytes.size(), 2u);
    // The export starts with the UTF-16 little-endian byte order mark.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    std::string text;
    // Keeping only the first byte of each two-byte unit gives back the text, which holds only as
    // long as the expected export is all ASCII.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text.push_back(bytes[i]);
    EXPECT_EQ(text, "Windows Registry Editor Version 5.00\r\n"
                    "\r\n"
                    "[HKEY_CLASSES_ROOT\\ComTestServer.TestUtilities]\r\n"
                    "@=\"TestUtilities Object\"\r\n"
                    "\r\n"
                    "[HKEY_CLASSES_ROOT\\ComTestServer.TestUtilities\\Clsid]\r\n"
                    "@=\"{5E1A0C12-7B2D-4C3E-9F41-0A1B2C3D4E50}\"\r\n"
                    "\r\n");
    ToolRun again = run("reg", {"export", "HKCR\\ComTestServer.TestUtilities", file.string()});
    // An export file that already exists is refused unless /y is given; the message names that
    // flag.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_THAT(again.err, HasSubstr("add /y"));
    EXPECT_EQ(
        run("reg", {"export", "HKCR\\ComTestServer.TestUtilities", file.string(), "/y"}).exitCode,
        0);
}

TEST_F(ToolsTest, ComcallPrintsOutsArraysAndTheReturnValue)
{
    registerServer();
    ToolRun grid = run("comcall", {"ComTestServer.TestUtilities", "GetGrid", "row", "2"});
    EXPECT_EQ(grid.exitCode, 0) << grid.err;
    // Tabs separate the grid's columns. Row 0's null alias prints as an empty column, and row 1's
    // third cell is 0x80000001 read as a signed LONG.
    EXPECT_EQ(grid.out, "Grid =\n"
                        "  row0\t\t0\n"
                        "  row1\talias|other\t-2147483647\n"
                        "RowCount = 2\n"
                        "ReturnValue = 0\n");
    // A braced CLSID works in place of the ProgID, and the method name is matched without regard
    // to case ("split").
    ToolRun words = run("comcall", {"{5E1A0C12-7B2D-4C3E-9F41-0A1B2C3D4E50}", "split", "a||b"});
    EXPECT_EQ(words.out, "Words =\n  a\n  \n  b\nCount = 3\nReturnValue = 0\n");
    // The empty argument reaches Combine as an empty text, so the joined text is "|42" of length
    // 3.
    ToolRun combined = run("comcall", {"ComTestServer.TestUtilities", "Combine", "", "42"});
    EXPECT_EQ(combined.out, "Joined = |42\nReturnValue = 3\n");
}

TEST_F(ToolsTest, ComcallChainsCallsOnTheObjectsTheyReturn)
{
    registerServer();
    // Child hands out an object: the calls after it go to that object; Label, a property,
    // returns a text and leaves the target where it was.
    ToolRun chained = run("comcall", {"ComTestServer.TestUtilities", "Label", ".", "Child", "kid",
                                      ".", "Label", ".", "Child", "grandchild", ".", "Label"});
    EXPECT_EQ(chained.exitCode, 0) << chained.err;
    EXPECT_EQ(chained.out, "Label = root\n"
                           "Object = (object)\n"
                           "Label = kid\n"
                           "Object = (object)\n"
                           "Label = grandchild\n");
    // -2147418113 is the signed form of 0x8000FFFF. After the failing call, no later calls run and
    // the exit code is 1.
    ToolRun stopped = run("comcall", {"ComTestServer.TestUtilities", "Child", "kid", ".", "Fail",
                                      "stop here", "-2147418113", ".", "Label"});
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_EQ(stopped.out, "Object = (object)\n") << "nothing runs after the failing call";
    EXPECT_THAT(stopped.err, HasSubstr("Description: stop here"));
    // A "." at the end, or right after the class, has no call on one side, so both runs are
    // refused as command-line errors (exit code 2).
    for (const auto &misplaced :
         {std::vector<std::string>{"ComTestServer.TestUtilities", "Label", "."},
          std::vector<std::string>{"ComTestServer.TestUtilities", ".", "Label"}}) {
        ToolRun refused = run("comcall", misplaced);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_THAT(refused.err, HasSubstr("a \".\" must stand between two calls"));
    }
    EXPECT_THAT(run("comcall", {"--help"}).out, HasSubstr("Chaining: a lone \".\""));
}

TEST_F(ToolsTest, ComcallReportsFailuresWithTheirErrorInformation)
{
    registerServer();
    ToolRun failed =
        run("comcall", {"ComTestServer.TestUtilities", "Fail", "no forms today", "-2147418113"});
    EXPECT_EQ(failed.exitCode, 1);
    // The error report has three lines: the failing method with its HRESULT and the system's text
    // for it, then the Description and the Source that Fail set as error information.
    EXPECT_EQ(failed.err, "comcall: Fail failed: 0x8000FFFF (Catastrophic failure)\n"
                          "Description: no forms today\n"
                          "Source: ComTestServer.TestUtilities\n");
    const struct {
        std::vector<std::string> args;
        int status;
        const char *message;
    } cases[] = {
        {{"ComTestServer.TestUtilities", "GetGrid", "row"},
         2,
         "GetGrid takes 2 arguments (Prefix, Rows), 1 given"},
        {{"ComTestServer.TestUtilities", "GetGrid", "row", "many"},
         1,
         "0x80020005 (Type mismatch)"},
        {{"ComTestServer.TestUtilities", "Nothing"},
         1,
         "has no method Nothing: 0x80020006 (Unknown name)"},
        {{"No.Such.Class", "Any"}, 1, "0x800401F3 (Invalid class string)"},
        {{"{00000000-0000-0000-0000-0000000000FF}", "Any"}, 1, "0x80040154 (Class not registered)"},
        {{"ComTestServer.TestUtilities"}, 2, "give a class and a method"},
    };
    for (const auto &c : cases) {
        ToolRun result = run("comcall", c.args);
        EXPECT_EQ(result.exitCode, c.status) << c.message;
        EXPECT_THAT(result.err, HasSubstr(c.message));
    }
    EXPECT_EQ(run("comcall", {"--help"}).exitCode, 0);
}

}  // namespace
