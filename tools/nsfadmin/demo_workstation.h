// The demo workstation: notes.ini, a local data directory with the Tavo design template and
// sample targets, and three servers: Mail01 and Archive in the server list (Archive cannot be
// reached), and Hub, reachable by name but not listed.
#pragma once

#include <filesystem>

namespace nsfadmin {

// Writes the workstation into folder (which must be new or empty) from the design sources
// built into nsfadmin. Returns the absolute path of its notes.ini.
std::filesystem::path writeDemoWorkstation(const std::filesystem::path &folder);

}  // namespace nsfadmin
