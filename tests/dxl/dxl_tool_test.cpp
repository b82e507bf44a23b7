// nsfadmin import-dxl and export-dxl, run as an administrator runs them.
#include "dxl_fixture.h"
#include "xml_equality.h"

#include "test_support/files.h"
#include "test_support/program_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace dxl_test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

test_support::ProgramRun Nsfadmin(const std::vector<std::string> &arguments, const fs::path &folder)
{
    test_support::RunOptions options;
    options.workingFolder = folder;
    return test_support::RunProgram(NSFADMIN_PATH, arguments, options);
}

TEST_F(DxlTest, AProjectFolderRoundTripsThroughNsfadmin)
{
    test_support::WriteFile(Data() / "orders.dxl", OrdersDxl());
    const test_support::ProgramRun first = Nsfadmin({"import-dxl", "orders.dxl", "a.nsf"}, Data());
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_THAT(first.out, StartsWith("created a.nsf\n"));
    EXPECT_THAT(first.out, HasSubstr("form            NT00000112  Order|ord|o  (added)\n"));

    ASSERT_EQ(Nsfadmin({"export-dxl", "a.nsf", "project/"}, Data()).exitCode, 0);
    const test_support::ProgramRun second = Nsfadmin({"import-dxl", "project", "b.nsf"}, Data());
    ASSERT_EQ(second.exitCode, 0) << second.err;
    fs::create_directories(Data() / "again");
    ASSERT_EQ(Nsfadmin({"export-dxl", "b.nsf", "again"}, Data()).exitCode, 0);

    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(Data() / "project")) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), Data() / "project");
        SCOPED_TRACE(relative.string());
        EXPECT_EQ(test_support::ReadFile(entry.path()),
                  test_support::ReadFile(Data() / "again" / relative));
    }

    ASSERT_EQ(Nsfadmin({"export-dxl", "a.nsf", "whole.dxl"}, Data()).exitCode, 0);
    EXPECT_TRUE(SameXml(OrdersDxl(), test_support::ReadFile(Data() / "whole.dxl")));
}

// What the suite keeps as DXL is reported and listed by the kind and name the DXL gives it,
// a raw note by the kind its class and $Flags make it.
TEST_F(DxlTest, NsfadminNamesKeptElementsByTheirKindAndName)
{
    test_support::WriteFile(
        Data() / "kept.dxl",
        DatabaseDocument("<note class='form'><item name='$TITLE'><text>Start|st</text></item>"
                         "<item name='$Flags'><text>W</text></item></note>"
                         "<note class='view'><item name='$TITLE'><text>Mine</text></item>"
                         "<item name='$Flags'><text>F</text></item></note>"
                         "<view name='All Orders'/><form name='Order'/>"));
    const test_support::ProgramRun import = Nsfadmin({"import-dxl", "kept.dxl", "k.nsf"}, Data());
    ASSERT_EQ(import.exitCode, 0) << import.err;
    EXPECT_THAT(import.out, HasSubstr("note            NT00000106  page Start  (added)\n"));
    EXPECT_THAT(import.out, HasSubstr("note            NT0000010A  folder Mine  (added)\n"));

    const test_support::ProgramRun list = Nsfadmin({"list", "k.nsf"}, Data());
    ASSERT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, "database        NT00000102  \n"
                        "page            NT00000106  Start\n"
                        "folder          NT0000010A  Mine\n"
                        "view            NT0000010E  All Orders\n"
                        "form            NT00000112  Order\n");
}

TEST_F(DxlTest, NsfadminReportsRefusalsAndUsageErrors)
{
    test_support::WriteFile(Data() / "bad.dxl", "<database>\n<form name='x'>&lol;</form>\n");
    const test_support::ProgramRun refused = Nsfadmin({"import-dxl", "bad.dxl", "a.nsf"}, Data());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "nsfadmin: bad.dxl:2:16: the entity \"lol\" is not one of the five "
                           "predefined ones; entities are not expanded\n");
    EXPECT_FALSE(fs::exists(Data() / "a.nsf"));

    const test_support::ProgramRun usage = Nsfadmin({"import-dxl", "bad.dxl"}, Data());
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_THAT(usage.err, HasSubstr("see nsfadmin --help"));

    const test_support::ProgramRun missing = Nsfadmin({"export-dxl", "none.nsf", "o.dxl"}, Data());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_THAT(missing.err, StartsWith("nsfadmin: none.nsf: "));
    EXPECT_FALSE(fs::exists(Data() / "o.dxl"));
}

// The project's own files are named in one line; an existing database keeps its properties
// unless the import says otherwise.
TEST_F(DxlTest, NsfadminNamesWhatItLeavesAlone)
{
    const fs::path project = Data() / "project";
    fs::create_directories(project / "Forms");
    fs::create_directories(project / ".settings");
    test_support::WriteFile(project / ".project", "<projectDescription/>\n");
    test_support::WriteFile(project / ".settings/org.eclipse.core.resources.prefs", "x=y\n");
    test_support::WriteFile(project / "Forms/Order.form", "<form name='Order'/>\n");
    const test_support::ProgramRun run = Nsfadmin({"import-dxl", "project", "a.nsf"}, Data());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("not part of the design, left alone: .project .settings/\n"));

    test_support::WriteFile(Data() / "other.dxl", DatabaseDocument("<form name='Invoice'/>"));
    const test_support::ProgramRun kept = Nsfadmin({"import-dxl", "other.dxl", "a.nsf"}, Data());
    ASSERT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_THAT(kept.out, HasSubstr("kept the properties of a.nsf"));
    const test_support::ProgramRun taken =
        Nsfadmin({"import-dxl", "other.dxl", "a.nsf", "--database-properties"}, Data());
    ASSERT_EQ(taken.exitCode, 0) << taken.err;
    EXPECT_EQ(notes::admin::Database::Open(Data() / "a.nsf", kUser).Title(), "Fragments");
}

}  // namespace
}  // namespace dxl_test
