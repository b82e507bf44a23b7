// A private Notes workstation per test: a temporary folder holding the workstation file and the
// local data directory, with NOTES_INI naming the file for the owner's lifetime and its
// previous value back afterwards. The file is written by the administration API, as every
// workstation of the suite is.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "test_support/environment_variable.h"
#include "test_support/temp_folder.h"

namespace test_support {

struct WorkstationServer {
    std::string name;              // canonical ("CN=Mail01/O=Acme")
    std::filesystem::path folder;  // relative to the workstation's root; not made here
    bool listed = true;            // false: reachable by name, absent from the server list
};

class TempWorkstation {
public:
    // Makes the folder, "<root>/data" and "<root>/notes.ini" naming the user and the servers
    // (their folders absolute). A server whose folder the test never makes is unreachable.
    explicit TempWorkstation(const std::string &user,
                             const std::vector<WorkstationServer> &servers = {});

    const std::filesystem::path &Root() const { return folder_.Path(); }
    const std::filesystem::path &DataFolder() const { return data_; }
    const std::filesystem::path &IniFile() const { return ini_; }

    // Replaces the workstation file with raw text, for files the Notes client reads or refuses
    // as written.
    void WriteIni(const std::string &content) const;

private:
    TempFolder folder_;
    std::filesystem::path data_;
    std::filesystem::path ini_;
    ScopedEnvironmentVariable variable_;
};

}  // namespace test_support
