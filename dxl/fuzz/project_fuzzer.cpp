// The on-disk project reader on arbitrary folders: the input is a list of files, each a path,
// a unit separator (0x1F) and the file's bytes, the files apart by a record separator (0x1E).
// They are written into a fresh folder, which is read as a project: the reader either refuses
// it with an Error or gives elements that each name a file of the folder, and names the
// project's own files (a folder of them once) among those written.
#include "dxl/xml.h"

#include "dxl_sources.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// A path the fuzzer may write: relative, at most three folders deep, of plain characters, no
// "." or ".." parts.
bool UsablePath(std::string_view path)
{
    if (path.empty() || path.size() > 120 || path.front() == '/' || path.back() == '/')
        return false;
    int depth = 0;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t stop = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, stop - start);
        if (part.empty() || part == "." || part == ".." || ++depth > 4) return false;
        start = stop + 1;
    }
    for (const char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') ||
                           std::string_view("._-/ $()").find(c) != std::string_view::npos;
        if (!plain) return false;
    }
    return true;
}

const fs::path &Folder()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "dxl-project-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Folder(), ignored);
        });
        return fs::path(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const fs::path &folder = Folder();
    std::error_code ignored;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path(), ignored);

    std::set<std::string> written;
    std::size_t start = 0;
    while (start < input.size() && written.size() < 16) {
        const std::size_t stop = std::min(input.find('\x1e', start), input.size());
        const std::string_view record = input.substr(start, stop - start);
        start = stop + 1;
        const std::size_t split = record.find('\x1f');
        if (split == std::string_view::npos || !UsablePath(record.substr(0, split))) continue;
        const fs::path file = folder / std::string(record.substr(0, split));
        fs::create_directories(file.parent_path(), ignored);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << record.substr(split + 1);
        if (out.flush()) written.insert(std::string(record.substr(0, split)));
    }

    dxl::detail::Sources sources;
    try {
        sources = dxl::detail::ReadSources(folder);
    } catch (const dxl::Error &) {
        return 0;
    }
    for (const dxl::detail::SourceElement &element : sources.elements) {
        if (!element.projectFile) continue;
        const std::string &path = element.projectFile->path;
        if (!written.contains(path) && !written.contains(path + ".metadata")) std::abort();
    }
    // A file of the project's own is named as written, a folder of them by its name and "/".
    for (const std::string &named : sources.housekeeping) {
        const bool folderOfWritten =
            named.ends_with('/') &&
            std::any_of(written.begin(), written.end(),
                        [&](const std::string &file) { return file.starts_with(named); });
        if (!written.contains(named) && !folderOfWritten) std::abort();
    }
    return 0;
}
