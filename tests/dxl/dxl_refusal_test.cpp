// Sources the import refuses, and what it leaves behind then: nothing.
#include "dxl_fixture.h"

#include "dxl/dxl.h"

#include "notes/fault_injection.h"
#include "test_support/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace dxl_test {
namespace {

namespace admin = notes::admin;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct RefusedSource {
    const char *name;
    std::string text;
    std::size_t line;
    const char *message;
};

std::string DeeplyNested()
{
    std::string text = "<database>\n";
    for (int i = 0; i < 100000; ++i)
        text += "<par>";
    return text;
}

std::vector<RefusedSource> RefusedSources(const fs::path &localFile)
{
    return {
        {"entity expansion",
         "<?xml version='1.0'?>\n<!DOCTYPE database [<!ENTITY a 'x'>]>\n<database>&a;</database>",
         2, "internal subset"},
        {"a DTD that points at a local file",
         "<!DOCTYPE database SYSTEM 'file://" + localFile.string() +
             "'>\n<database>\n<form name='&secret;'/></database>",
         3, "entities are not expanded"},
        {"100,000 nested elements", DeeplyNested(), 2, "nest deeper than 256 levels"},
        {"invalid UTF-8", DatabaseDocument("<form name='Caf\xE9'/>"), 4, "not valid UTF-8"},
        {"a form without a name", DatabaseDocument("<view name='v'/>\n<form alias='x'/>"), 5,
         "<form> has no name"},
        {"a name on two lines", DatabaseDocument("<subform name='a&#10;b'/>"), 4,
         "holds a '|', a tab or a line break"},
        {"a design note without a title",
         DatabaseDocument("<note class='form'><item name='$Flags'><text/></item></note>"), 4,
         "without a $TITLE item"},
    };
}

TEST_F(DxlTest, RefusedSourcesNameFileAndLineAndCreateNoDatabase)
{
    const fs::path secret = Data() / "secret.dtd";
    test_support::WriteFile(secret, "<!ENTITY secret 'from a local file'>");
    for (const RefusedSource &refused : RefusedSources(secret)) {
        SCOPED_TRACE(refused.name);
        const fs::path source = Data() / "hostile.dxl";
        test_support::WriteFile(source, refused.text);
        try {
            dxl::ImportDxl(DatabaseFile(), source, kUser);
            ADD_FAILURE() << "imported";
        } catch (const dxl::Error &error) {
            EXPECT_EQ(error.File(), source.string());
            EXPECT_EQ(error.Line(), refused.line);
            EXPECT_THAT(error.what(), HasSubstr(refused.message));
        }
        EXPECT_FALSE(fs::exists(DatabaseFile()));
    }
}

TEST_F(DxlTest, ARefusedFileOfAProjectLeavesTheDatabaseAsItWas)
{
    Import(OrdersDxl());
    const std::string before = dxl::ExportDxlDocument(OpenDatabase(), {});
    const fs::path project = Data() / "project";
    fs::create_directories(project / "Forms");
    test_support::WriteFile(project / "Forms/A.form", "<form name='Order'><body/></form>");
    test_support::WriteFile(project / "Forms/B.form", "<form name='B'>\n&bogus;</form>");

    EXPECT_THROW(dxl::ImportDxl(DatabaseFile(), project, kUser), dxl::Error);
    EXPECT_EQ(dxl::ExportDxlDocument(OpenDatabase(), {}), before);
}

TEST_F(DxlTest, AProjectLinkThatLeadsOutOfTheFolderIsRefused)
{
    const fs::path project = Data() / "project";
    const fs::path outside = Data() / "elsewhere.form";
    test_support::WriteFile(outside, "<form name='Outside'/>");
    fs::create_directories(project / "Forms");
    fs::create_symlink(outside, project / "Forms/Outside.form");
    try {
        dxl::ImportDxl(DatabaseFile(), project, kUser);
        FAIL() << "imported through the link";
    } catch (const dxl::Error &error) {
        EXPECT_THAT(error.what(), HasSubstr("is a link that leads out of the folder"));
    }
    EXPECT_FALSE(fs::exists(DatabaseFile()));
}

TEST_F(DxlTest, AFailedStoreUndoesTheWholeImport)
{
    const fs::path source = Data() / "orders.dxl";
    test_support::WriteFile(source, OrdersDxl());
    {
        // A new database: the file made for it goes again.
        notes::testing::FailingWrites failing(
            DatabaseFile(),
            {notes::testing::WriteKind::Note, notes::testing::WriteFault::DiskFull, "Invoice", 1});
        EXPECT_THROW(dxl::ImportDxl(DatabaseFile(), source, kUser), LNSTATUS);
    }
    EXPECT_FALSE(fs::exists(DatabaseFile()));

    Import(DatabaseDocument("<form name='Invoice'><body><richtext><par>Old</par></richtext>"
                            "</body></form>"));
    const std::string before = dxl::ExportDxlDocument(OpenDatabase(), {});
    {
        notes::testing::FailingWrites failing(
            DatabaseFile(),
            {notes::testing::WriteKind::Note, notes::testing::WriteFault::IoError, "Invoice", 1});
        EXPECT_THROW(dxl::ImportDxl(DatabaseFile(), source, kUser), LNSTATUS);
    }
    EXPECT_EQ(dxl::ExportDxlDocument(OpenDatabase(), {}), before);
}

}  // namespace
}  // namespace dxl_test
