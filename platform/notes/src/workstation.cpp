/*
 * Reads and writes the workstation's ini file and maps database paths onto the file system.
 * LoadWorkstation takes the file from its argument, from NOTES_INI or from the XDG data folder,
 * parses key=value lines into a data directory, a user name and server entries, and refuses a file
 * without a usable directory or user. WriteWorkstation rebuilds the whole file from a Workstation
 * and refuses values that would not read back the same. ResolveDatabasePath, RootOf and
 * FolderToList find a server through FindServer and keep a server's paths inside its root, even
 * through symbolic links.
 */
#include "workstation.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

#include "connection.h"
#include "text.h"

namespace notes::admin {
namespace {

namespace fs = std::filesystem;

// Keys as they are written; read in any case.
constexpr const char *kDirectoryKey = "Directory";
constexpr const char *kUserNameKey = "UserName";
constexpr const char *kListedServerKey = "Server";
constexpr const char *kUnlistedServerKey = "UnlistedServer";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string Trim(const std::string &s)
{
    // Only spaces, tabs and CR are trimmed, and an all-blank string gives "": "  a b \r" becomes
    // "a b".
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

fs::path FromIni(const fs::path &iniFile, const std::string &value)
{
    const fs::path p(value);
    // A relative value is taken from the ini file's folder, not the working directory: "data" in
    // /home/u/notes.ini gives /home/u/data.
    return p.is_absolute() ? p : iniFile.parent_path() / p;
}

bool SameKey(const std::string &key, const char *known)
{
    return lnimpl::text::EqualsIgnoringCase(key, known);
}

// A value reads back as written when it holds no line break and no blanks at either end
// (the reader trims them).
bool ReadsBack(const std::string &value)
{
    return !value.empty() && value.find_first_of("\r\n") == std::string::npos &&
           Trim(value) == value;
}

std::string ServerLine(const ServerEntry &server)
{
    const std::string root = server.dataRoot.string();
    // The reader splits a server value at its first semicolon, so the name may hold none, while
    // the root may.
    if (!ReadsBack(server.canonicalName) || server.canonicalName.find(';') != std::string::npos ||
        !ReadsBack(root))
        lnimpl::Throw(LNERR_INVALID_ARGUMENT);
    // A listed entry "srv/Org" with root /srv/data gives "Server=srv/Org;/srv/data\n".
    return std::string(server.listed ? kListedServerKey : kUnlistedServerKey) + '=' +
           server.canonicalName + ';' + root + '\n';
}

}  // namespace

fs::path DefaultWorkstationFolder()
{
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    const char *dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && fs::path(dataHome).is_absolute())
        return fs::path(dataHome) / "outfitter" / "workstation";
    const char *home = std::getenv("HOME");
    // With HOME unset the result is the relative path .local/share/outfitter/workstation.
    return fs::path(home ? home : "") / ".local" / "share" / "outfitter" / "workstation";
}

fs::path WorkstationFilePath()
{
    // An empty NOTES_INI counts as unset.
    if (const char *env = std::getenv("NOTES_INI"); env && *env) return env;
    return DefaultWorkstationFolder() / "notes.ini";
}

Workstation LoadWorkstation(const std::string &iniFile)
{
    Workstation ws;
    ws.iniFile = iniFile.empty() ? WorkstationFilePath() : fs::path(iniFile);
    std::ifstream in(ws.iniFile);
    std::error_code ec;
    // Opening a directory for reading can succeed, so the directory is refused by a separate
    // check.
    if (!in || fs::is_directory(ws.iniFile, ec)) lnimpl::Throw(LNERR_WORKSTATION_FILE);
    bool haveDirectory = false;
    std::string line;
    // first is true only for the first line, so a byte-order mark is stripped there alone, before
    // trimming.
    for (bool first = true; std::getline(in, line); first = false) {
        // Editors on Windows may start the file with a UTF-8 byte-order mark.
        if (first && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
        line = Trim(line);
        // Section headers and lines starting with ; or # are skipped; sections are not tracked, so
        // a key counts in any section.
        if (line.empty() || line[0] == '[' || line[0] == ';' || line[0] == '#') continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = Trim(line.substr(0, eq));
        // Only the value is decoded; the key is compared as it stands.
        const std::string value = lnimpl::text::FromAnsiOrUtf8(Trim(line.substr(eq + 1)));
        // An empty Directory value is ignored, and a later Directory or UserName line replaces an
        // earlier one.
        if (SameKey(key, kDirectoryKey) && !value.empty()) {
            ws.dataDirectory = FromIni(ws.iniFile, value);
            haveDirectory = true;
        } else if (SameKey(key, kUserNameKey)) {
            ws.userName = value;
        } else if (SameKey(key, kListedServerKey) || SameKey(key, kUnlistedServerKey)) {
            const auto semi = value.find(';');
            const std::string name = Trim(value.substr(0, semi));
            // A server value with no semicolon or an empty name is dropped; an empty root resolves
            // to the ini file's folder.
            if (name.empty() || semi == std::string::npos) continue;
            ws.servers.push_back({name, FromIni(ws.iniFile, Trim(value.substr(semi + 1))),
                                  SameKey(key, kListedServerKey)});
        }
    }
    // Only bad() is an error here, because reaching the end makes getline set eof and fail.
    if (in.bad()) lnimpl::Throw(LNERR_WORKSTATION_FILE);
    // The data directory must exist when the file is read; a failed check returns false and gives
    // LNERR_DATA_DIRECTORY.
    if (!haveDirectory || !fs::is_directory(ws.dataDirectory, ec))
        lnimpl::Throw(LNERR_DATA_DIRECTORY);
    if (ws.userName.empty()) lnimpl::Throw(LNERR_WORKSTATION_USER);
    return ws;
}

void WriteWorkstation(const Workstation &ws)
{
    const std::string directory = ws.dataDirectory.string();
    if (!ReadsBack(directory) || !ReadsBack(ws.userName)) lnimpl::Throw(LNERR_INVALID_ARGUMENT);
    // The file is rebuilt from ws alone, so keys it held beyond these three kinds are not kept.
    std::string text = "[Notes]\n";
    text += std::string(kDirectoryKey) + '=' + directory + '\n';
    text += std::string(kUserNameKey) + '=' + ws.userName + '\n';
    for (const auto &server : ws.servers)
        text += ServerLine(server);
    // Binary mode keeps "\n" line ends as written on every platform.
    std::ofstream out(ws.iniFile, std::ios::binary | std::ios::trunc);
    out << text;
    // A file that failed to open also fails here, so both cases give LNERR_WORKSTATION_FILE.
    if (!out.flush()) lnimpl::Throw(LNERR_WORKSTATION_FILE);
}

std::string AbbreviateName(const std::string &name)
{
    // A name with no '=' is taken as abbreviated already and returned unchanged.
    if (name.find('=') == std::string::npos) return name;
    std::string out;
    std::size_t start = 0;
    while (true) {
        const auto slash = name.find('/', start);
        // Each slash-separated part loses everything up to its first '=': "CN=Srv/O=Org" becomes
        // "Srv/Org".
        std::string part =
            name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const auto eq = part.find('=');
        if (eq != std::string::npos) part = part.substr(eq + 1);
        // The test on start puts a slash before every part but the first, even when the first part
        // is empty: "/O=x" becomes "/x".
        if (!out.empty() || start > 0) out += '/';
        out += part;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return out;
}

fs::path ResolveDatabasePath(const Workstation &ws, const std::string &server,
                             const std::string &path)
{
    std::string p = lnimpl::text::FromAnsiOrUtf8(path);
    // Backslashes become slashes so that a path written Windows-style splits into parts.
    for (auto &c : p)
        if (c == '\\') c = '/';
    // An empty path, or one ending in a separator, names a folder rather than a database.
    if (p.empty() || p.back() == '/') lnimpl::Throw(LNERR_INVALID_PATH);
    const fs::path root = lnimpl::RootOf(ws, server);
    const fs::path asked(p);
    // A local path may be absolute or climb with "..": only a server's paths are held to its root.
    if (server.empty()) return asked.is_absolute() ? asked : root / asked;
    // A colon, as in a drive-letter path, is refused even though such a path is not absolute here.
    if (asked.is_absolute() || p.find(':') != std::string::npos)
        lnimpl::Throw(LNERR_PATH_OUTSIDE_ROOT);
    // Any ".." part is refused, even one that would still end inside the root.
    for (const auto &part : asked)
        if (part == "..") lnimpl::Throw(LNERR_PATH_OUTSIDE_ROOT);
    // Symbolic links may point anywhere: the file they lead to must still be under the root.
    std::error_code ec;
    // weakly_canonical resolves the links in the part that exists and keeps the rest as written,
    // so a database not yet created still resolves.
    const fs::path realRoot = fs::weakly_canonical(root, ec);
    const fs::path real = fs::weakly_canonical(root / asked, ec);
    if (ec) lnimpl::Throw(LNERR_INVALID_PATH);
    const auto rel = real.lexically_relative(realRoot);
    // With root /d and a link that leads to /etc/x, rel is "../etc/x" and the path is refused.
    if (rel.empty() || *rel.begin() == "..") lnimpl::Throw(LNERR_PATH_OUTSIDE_ROOT);
    // The unresolved path is returned, so the caller keeps the name as asked, link included.
    return root / asked;
}

}  // namespace notes::admin

namespace lnimpl {

const notes::admin::ServerEntry *FindServer(const notes::admin::Workstation &ws,
                                            const std::string &name)
{
    // Both sides are abbreviated and case-folded, so "CN=Srv/O=Org" matches "srv/org"; the first
    // matching entry wins.
    const std::string wanted = text::FoldCase(notes::admin::AbbreviateName(name));
    for (const auto &s : ws.servers)
        if (text::FoldCase(notes::admin::AbbreviateName(s.canonicalName)) == wanted) return &s;
    return nullptr;
}

bool IsReadableFolder(const std::filesystem::path &folder)
{
    std::error_code ec;
    // Listing needs read permission and entering needs execute, both checked for the real user.
    return std::filesystem::is_directory(folder, ec) && ::access(folder.c_str(), R_OK | X_OK) == 0;
}

std::filesystem::path RootOf(const notes::admin::Workstation &ws, const std::string &server)
{
    if (server.empty()) return ws.dataDirectory;
    const auto *entry = FindServer(ws, server);
    if (!entry) Throw(LNERR_UNKNOWN_SERVER);
    // The root is checked on every call, so a server whose folder has gone reports as unavailable.
    if (!IsReadableFolder(entry->dataRoot)) Throw(LNERR_SERVER_UNAVAILABLE);
    return entry->dataRoot;
}

std::filesystem::path FolderToList(const notes::admin::Workstation &ws, const std::string &server,
                                   const std::string &directory)
{
    const auto root = RootOf(ws, server);
    if (directory.empty()) return root;
    const auto folder = notes::admin::ResolveDatabasePath(ws, server, directory);
    if (!IsReadableFolder(folder)) Throw(LNERR_FILE_NOT_FOUND);
    return folder;
}

std::string WithBackslashes(std::string path)
{
    for (auto &c : path)
        if (c == '/') c = '\\';
    return path;
}

}  // namespace lnimpl
