// The demo workstation: notes.ini, a local data directory with the Tavo design template and
// sample targets, and two servers, one of which cannot be reached.
#pragma once

#include <filesystem>

namespace nsfadmin {

// Writes the workstation into folder (which must be new or empty) from the design sources
// built into nsfadmin. Returns the absolute path of its notes.ini.
std::filesystem::path writeDemoWorkstation(const std::filesystem::path& folder);

}  // namespace nsfadmin
