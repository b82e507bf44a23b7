// Writing a folder export's files: into a folder that holds no links (a link could lead the
// export to overwrite any file the user may write), with every name checked before the first
// file is written, and a file that already holds the bytes left untouched, so that exporting
// an untouched database over the project it came from changes no file.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace dxl::detail {

using ProjectFiles = std::vector<std::pair<std::filesystem::path, std::string>>;

// files: paths relative to folder. Throws Error naming the link or the file at fault.
void WriteProject(const std::filesystem::path &folder, const ProjectFiles &files);

}  // namespace dxl::detail
