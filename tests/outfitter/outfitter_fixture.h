// What the program's tests share: the demo workstation nsfadmin writes, nsfadmin runs, and
// the progress log read without its time stamps.
#ifndef OUTFITTER_TESTS_OUTFITTER_OUTFITTER_FIXTURE_H
#define OUTFITTER_TESTS_OUTFITTER_OUTFITTER_FIXTURE_H

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support/environment_variable.h"
#include "test_support/temp_folder.h"
#include "vcl/stdctrls.h"

// A fresh demo workstation (template tavo.ntf, sample targets under apps/) with NOTES_INI
// naming it for the owner's lifetime.
class DemoWorkstation {
public:
    DemoWorkstation();
    const std::filesystem::path &DataFolder() const { return data_; }
    // nsfadmin with these arguments in the data folder; its output. Fails the test when
    // nsfadmin does.
    std::string Nsfadmin(const std::vector<std::string> &arguments) const;
    // The note ID of the form with this name in a database of the data folder.
    std::int32_t FormNoteId(const std::string &database, const std::string &form) const;

private:
    test_support::TempFolder folder_;
    std::filesystem::path data_;
    test_support::ScopedEnvironmentVariable notesIni_;
};

// The log's lines from `first` on, each without its time stamp and the three blanks.
std::vector<std::string> LogWithoutStamps(const vcl::TMemo &log, int first = 0);

#endif
