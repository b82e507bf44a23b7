// The helpers every suite leans on must leave no trace: folders go, environment variables come
// back as they were, captures hand the callback back to the one before.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "test_support/environment_variable.h"
#include "test_support/files.h"
#include "test_support/log_capture.h"
#include "test_support/temp_folder.h"
#include "test_support/temp_registry.h"

namespace {

namespace fs = std::filesystem;
using test_support::LogLines;

// Returns nullopt for an unset variable, unlike an empty value, so tests can tell absence from "".
std::optional<std::string> Variable(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(TempFolder, IsFreshUniqueAndGoesWithEverythingInIt)
{
    fs::path kept;
    {
        // Two folders with the same prefix, alive together, must still get different paths.
        const test_support::TempFolder first("support-test"), second("support-test");
        EXPECT_NE(first.Path(), second.Path());
        EXPECT_TRUE(fs::is_directory(first.Path()));
        EXPECT_TRUE(fs::is_empty(first.Path()));
        // rfind from position 0 returning 0 is a starts-with test on the folder name.
        EXPECT_EQ(first.Path().filename().string().rfind("support-test-", 0), 0u);
        // Nested folders and a file make removal need to be recursive.
        fs::create_directories(first.Path() / "a" / "b");
        test_support::WriteFile(first.Path() / "a" / "b" / "c.txt", "x");
        // The path is copied out because Path() refers to the folder object that ends with the
        // scope.
        kept = first.Path();
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(ScopedEnvironmentVariable, PutsBackTheValueOrTheAbsence)
{
    const char *name = "OUTFITTER_SUPPORT_TEST";
    // The cases cover setting an absent variable, overwriting, removing a set one, removing an
    // absent one, and setting to empty, which must stay distinct from absent.
    const struct {
        const char *before;
        const char *during;
    } cases[] = {
        {nullptr, "set"}, {"old", "new"}, {"old", nullptr}, {nullptr, nullptr}, {"old", ""}};
    for (const auto &c : cases) {
        if (c.before)
            ::setenv(name, c.before, 1);
        else
            ::unsetenv(name);
        {
            const test_support::ScopedEnvironmentVariable variable(name, c.during);
            EXPECT_EQ(Variable(name),
                      c.during ? std::optional<std::string>(c.during) : std::nullopt);
        }
        // After each scope the variable is back as before, absence included.
        EXPECT_EQ(Variable(name), c.before ? std::optional<std::string>(c.before) : std::nullopt);
    }
    ::unsetenv(name);
}

TEST(TempRegistry, NamesAFileInItsFolderAndRestoresComRegistry)
{
    const auto before = Variable("COM_REGISTRY");
    fs::path folder;
    {
        const test_support::TempRegistry registry;
        folder = registry.Folder();
        EXPECT_EQ(registry.Path().parent_path(), folder);
        // The registry file is only named; nothing has written it yet.
        EXPECT_FALSE(fs::exists(registry.Path()));
        EXPECT_EQ(Variable("COM_REGISTRY"), registry.Path().string());
    }
    // The variable and the folder both go with the registry, whatever COM_REGISTRY held before.
    EXPECT_EQ(Variable("COM_REGISTRY"), before);
    EXPECT_FALSE(fs::exists(folder));
}

TEST(Files, RoundTripEveryByteAndRefuseWhatCannotBeDone)
{
    const test_support::TempFolder folder("support-test");
    // Six bytes with a NUL, CR LF and 0xFF; the length is given because the literal holds a null
    // that would otherwise end it.
    const std::string bytes("a\0b\r\n\xFF", 6);
    test_support::WriteFile(folder.Path() / "f", bytes);
    EXPECT_EQ(test_support::ReadFile(folder.Path() / "f"), bytes);
    // Writing an empty string truncates the earlier six bytes.
    test_support::WriteFile(folder.Path() / "f", "");
    EXPECT_EQ(test_support::ReadFile(folder.Path() / "f"), "");

    EXPECT_THROW(test_support::ReadFile(folder.Path() / "missing"), std::runtime_error);
    // The folder "no" does not exist, so the file cannot be opened for writing.
    EXPECT_THROW(test_support::WriteFile(folder.Path() / "no" / "f", "x"), std::runtime_error);
}

// "first" goes to outer, "second" only to inner, and "third" back to outer once inner has ended.
TEST(LogCapture, TheNewestCaptureTakesTheLinesUntilItGoes)
{
    test_support::LogCapture outer;
    test_support::LogCapture::Record("first", 1);
    {
        test_support::LogCapture inner;
        test_support::LogCapture::Record("second", 2);
        EXPECT_EQ(inner.Lines(), (LogLines{{"second", 2}}));
    }
    test_support::LogCapture::Record("third", 1);
    EXPECT_EQ(outer.Lines(), (LogLines{{"first", 1}, {"third", 1}}));
    outer.Clear();
    EXPECT_TRUE(outer.Lines().empty());
}

TEST(LogCapture, ALineWithNoCaptureFailsTheTest)
{
    // EXPECT_NONFATAL_FAILURE from gtest-spi catches the failure Record reports and checks that
    // its message holds the given text; no capture is live in this test.
    EXPECT_NONFATAL_FAILURE(test_support::LogCapture::Record("lost", 1), "no capture to take it");
}

TEST(LogCapture, BetweenLeavesOutBothEndsAndRunsToTheEndWithoutTheLast)
{
    test_support::LogCapture log;
    for (const char *text : {"a", "start", "b", "c", "stop", "d"})
        test_support::LogCapture::Record(text, 0);
    // With a start that appears and an end that does not, the lines run to the end; with a start
    // that never appears, none are kept.
    EXPECT_EQ(log.Between("start", "stop"), (LogLines{{"b", 0}, {"c", 0}}));
    EXPECT_EQ(log.Between("stop", "never"), (LogLines{{"d", 0}}));
    EXPECT_TRUE(log.Between("never", "stop").empty());
}

}  // namespace
