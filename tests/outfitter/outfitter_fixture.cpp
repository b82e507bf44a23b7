/*
 * Builds the demo workstation that tests run against and wraps the nsfadmin tool. The constructor
 * has nsfadmin create a workstation in a temporary folder while NOTES_INI names its notes.ini.
 * Nsfadmin runs the tool in the data folder and returns its output, and FormNoteId reads a form's
 * note ID from a listing. LogWithoutStamps strips the time stamps from the progress log's lines.
 */
#include "outfitter_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

#include "test_support/program_folder.h"
#include "test_support/program_run.h"

namespace fs = std::filesystem;

// Members are initialised in declaration order, and folder_ comes first in the header, so data_
// and notesIni_ can use its path.
DemoWorkstation::DemoWorkstation()
    : folder_("outfitter-workstation"), data_(folder_.Path() / "ws" / "data"),
      notesIni_("NOTES_INI", (folder_.Path() / "ws" / "notes.ini").c_str())
{
    const auto run = test_support::RunProgram(test_support::ProgramFolder() / "nsfadmin",
                                              {"workstation", (folder_.Path() / "ws").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

std::string DemoWorkstation::Nsfadmin(const std::vector<std::string> &arguments) const
{
    test_support::RunOptions options;
    options.workingFolder = data_;
    const auto run =
        test_support::RunProgram(test_support::ProgramFolder() / "nsfadmin", arguments, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
}

std::int32_t DemoWorkstation::FormNoteId(const std::string &database, const std::string &form) const
{
    // Lines read: kind, note ID ("NT00000102"), title with aliases ("Order|ord").
    std::istringstream listing(Nsfadmin({"list", database}));
    std::string kind;
    std::string id;
    std::string title;
    // Each record is read as three blank-separated tokens, and the rest of the line is skipped.
    while (listing >> kind >> id >> title) {
        listing.ignore(1 << 16, '\n');
        // A title matches when it equals the form's name or starts with the name followed by "|",
        // as "Order|ord" does for "Order".
        if (kind == "form" && (title == form || title.rfind(form + "|", 0) == 0)) {
            // The ID drops its "NT" and is read as hex, so "NT00000102" gives 258.
            return static_cast<std::int32_t>(std::stoul(id.substr(2), nullptr, 16));
        }
    }
    // When no line matches, the test fails and 0 is returned.
    ADD_FAILURE() << "no form " << form << " in " << database;
    return 0;
}

std::vector<std::string> LogWithoutStamps(const vcl::TMemo &log, int first)
{
    std::vector<std::string> lines;
    for (int line = first; line < log.Lines().Count(); ++line) {
        const std::string text = log.Lines()[line];
        // The first run of three blanks ends the stamp. A line without one is kept whole.
        const auto blanks = text.find("   ");
        lines.push_back(blanks == std::string::npos ? text : text.substr(blanks + 3));
    }
    return lines;
}
