#include "rollout/targets.h"

#include <fstream>
#include <set>
#include <system_error>

#include "tools/status_text.h"
#include "win/case_folding.h"

namespace rollout {

namespace admin = notes::admin;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kServerSeparator = "!!";

// Listed by the Notes client's own rule (that of LNNotesSession::GetDatabases), so a folder
// on a server never yields a file that a link leads to outside the server's data root.
void AddFolder(const admin::Workstation &workstation, const DatabaseName &folder,
               bool includeTemplates, std::vector<DatabaseName> &names)
{
    std::vector<admin::ListedDatabase> listed;
    try {
        listed = admin::ListDatabases(workstation, folder.server, folder.path, includeTemplates);
    } catch (LNSTATUS status) {
        throw TargetError(folder.Label() +
                          ": the folder cannot be read: " + tools::StatusText(status));
    }
    for (auto &database : listed)
        names.push_back(
            {folder.server,
             (fs::path(folder.path) / database.path).lexically_normal().generic_string(),
             std::move(database.file)});
}

void AddWord(const admin::Workstation &workstation, const std::string &word, bool includeTemplates,
             int depth, std::vector<DatabaseName> &names)
{
    if (!word.empty() && word.front() == '@') {
        // A list file may name other list files, but not itself round and round.
        if (depth > 8) throw TargetError(word + ": list files nest too deeply");
        std::ifstream list(word.substr(1));
        if (!list) throw TargetError(word + ": the list file cannot be read");
        std::string line;
        while (std::getline(list, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line[first] == '#') continue;
            const auto last = line.find_last_not_of(" \t");
            AddWord(workstation, line.substr(first, last - first + 1), includeTemplates, depth + 1,
                    names);
        }
        return;
    }
    const DatabaseName name = NameDatabase(workstation, word);
    std::error_code error;
    if (fs::is_directory(name.file, error))
        AddFolder(workstation, name, includeTemplates, names);
    else
        names.push_back(name);
}

}  // namespace

std::string DatabaseName::Label() const
{
    return server.empty() ? path : server + std::string(kServerSeparator) + path;
}

DatabaseName NameDatabase(const admin::Workstation &workstation, const std::string &word)
{
    DatabaseName name;
    const auto separator = word.find(kServerSeparator);
    name.path = separator == std::string::npos ? word : word.substr(separator + 2);
    if (separator != std::string::npos) {
        name.server = word.substr(0, separator);
        if (win::text::FoldCase(name.server) == "local") name.server.clear();
    }
    if (name.path.empty()) throw TargetError("\"" + word + "\" names no database");
    try {
        name.file = admin::ResolveDatabasePath(workstation, name.server, name.path);
    } catch (LNSTATUS status) {
        throw TargetError(name.Label() + ": " + tools::StatusText(status));
    }
    return name;
}

std::vector<DatabaseName> ExpandTargets(const admin::Workstation &workstation,
                                        const std::vector<std::string> &words,
                                        bool includeTemplates)
{
    std::vector<DatabaseName> names;
    for (const auto &word : words)
        AddWord(workstation, word, includeTemplates, 0, names);
    std::set<fs::path> seen;
    std::vector<DatabaseName> unique;
    for (auto &name : names)
        if (seen.insert(fs::weakly_canonical(name.file)).second) unique.push_back(std::move(name));
    return unique;
}

}  // namespace rollout
