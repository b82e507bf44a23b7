/*
 * Builds a workstation in a fresh folder: members set NOTES_INI to notes.ini in declaration order,
 * then the body makes the data folder and the administration API writes the file.
 */
#include "test_support/temp_workstation.h"

#include "notes/admin.h"
#include "test_support/files.h"

namespace test_support {

TempWorkstation::TempWorkstation(const std::string &user,
                                 const std::vector<WorkstationServer> &servers)
    : folder_("workstation"), data_(folder_.Path() / "data"), ini_(folder_.Path() / "notes.ini"),
      variable_("NOTES_INI", ini_.c_str())
{
    std::filesystem::create_directories(data_);
    // Each server's folder is joined to Root(), so a relative folder such as "mail01" is written
    // as an absolute path.
    notes::admin::Workstation workstation{ini_, data_, user, {}};
    for (const auto &server : servers)
        workstation.servers.push_back({server.name, Root() / server.folder, server.listed});
    notes::admin::WriteWorkstation(workstation);
}

void TempWorkstation::WriteIni(const std::string &content) const { WriteFile(ini_, content); }

}  // namespace test_support
