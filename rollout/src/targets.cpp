/*
 * Turns command-line words into a list of distinct database targets. ExpandTargets passes each
 * word to AddWord, which reads '@' list files line by line and recurses into their words under
 * limits shared across the whole call. Other words go through NameDatabase, and a word that
 * resolves to a directory is replaced by the databases listed in it. The collected names are then
 * cut to one per file by file identity, keeping the first name met. CheckNotesNameReachesFile
 * separately checks that a name, resolved again through Notes, still leads to the file recorded
 * for it.
 */
#include "rollout/targets.h"

#include <set>
#include <sstream>
#include <system_error>

#include "rollout/bounded_read.h"
#include "rollout/file_identity.h"
#include "tools/status_text.h"
#include "win/case_folding.h"

namespace rollout {

namespace admin = notes::admin;
namespace fs = std::filesystem;

namespace {

// Splits a word into server and path: "srv!!mail/a.nsf" has server "srv" and path "mail/a.nsf".
constexpr std::string_view kServerSeparator = "!!";

// Listed by the Notes client's own rule (that of LNNotesSession::GetDatabases), so a folder
// on a server never yields a file that a link leads to outside the server's data root.
void AddFolder(const admin::Workstation &workstation, const DatabaseName &folder,
               bool includeTemplates, std::vector<DatabaseName> &names)
{
    std::vector<admin::ListedDatabase> listed;
    try {
        // Listing failures come as a thrown LNSTATUS and are turned into a TargetError naming the
        // folder.
        listed = admin::ListDatabases(workstation, folder.server, folder.path, includeTemplates);
    } catch (LNSTATUS status) {
        throw TargetError(folder.Label() +
                          ": the folder cannot be read: " + tools::StatusText(status));
    }
    // Each listed path is joined to the folder's path and normalized under the same server, e.g.
    // folder "mail" and listed "a.nsf" give "mail/a.nsf"; the listed file is taken as it is.
    for (auto &database : listed)
        names.push_back(
            {folder.server,
             (fs::path(folder.path) / database.path).lexically_normal().generic_string(),
             std::move(database.file)});
}

// Bounds on what list files may ask for: each file's size, how deep they nest, and how many
// are read and how many names they give in all (a few files naming each other many times
// over would otherwise expand without end).
constexpr std::size_t kListFileSizeLimit = std::size_t{16} << 20;
// A top-level '@' word is read at depth 0, so eight list files can nest and a ninth, at depth 8,
// is refused.
constexpr int kListNestingLimit = 8;
constexpr std::size_t kListFilesLimit = 1000;
constexpr std::size_t kListedNamesLimit = 1000000;

// Counts shared by one whole ExpandTargets call, so the limits bind across all words and nesting
// levels, not per file.
struct Expansion {
    std::size_t listFiles = 0;
    std::size_t listedNames = 0;
};

void AddWord(const admin::Workstation &workstation, const std::string &word, bool includeTemplates,
             int depth, Expansion &expansion, std::vector<DatabaseName> &names)
{
    if (!word.empty() && word.front() == '@') {
        // A list file may name other list files, but not itself round and round.
        if (depth >= kListNestingLimit)
            throw TargetError(word + ": list files nest more than " +
                              std::to_string(kListNestingLimit) + " deep");
        // Counted per read, not per distinct file, so a file named twice counts twice.
        if (++expansion.listFiles > kListFilesLimit)
            throw TargetError(word + ": more than " + std::to_string(kListFilesLimit) +
                              " list files are read");
        std::string text;
        try {
            // The text after '@' is the file's path; reading is capped at kListFileSizeLimit
            // bytes.
            text = ReadBoundedFile(word.substr(1), kListFileSizeLimit);
        } catch (const FileReadError &error) {
            throw TargetError(word + ": the list file cannot be read: " + error.what());
        }
        std::istringstream list(text);
        std::string line;
        while (std::getline(list, line)) {
            // Each line is one word: a trailing CR from CRLF files is dropped, blank lines and
            // lines whose first non-blank is '#' are skipped, and spaces and tabs around the word
            // are trimmed, so "  @more.txt \r" becomes "@more.txt".
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line[first] == '#') continue;
            // Checked before recursing, so lines of nested files add to the same total.
            if (++expansion.listedNames > kListedNamesLimit)
                throw TargetError(word + ": list files name more than " +
                                  std::to_string(kListedNamesLimit) + " targets");
            const auto last = line.find_last_not_of(" \t");
            AddWord(workstation, line.substr(first, last - first + 1), includeTemplates, depth + 1,
                    expansion, names);
        }
        return;
    }
    // Each remaining word is resolved now, so one unresolvable name fails the whole expansion.
    const DatabaseName name = NameDatabase(workstation, word);
    std::error_code error;
    // A failed directory check, such as for a file that does not exist, reads as not a directory,
    // and the name is kept as one target.
    if (fs::is_directory(name.file, error))
        AddFolder(workstation, name, includeTemplates, names);
    else
        names.push_back(name);
}

}  // namespace

std::string DatabaseName::Label() const
{
    // A name on the local machine shows as its path alone; otherwise server and path joined by
    // "!!".
    return server.empty() ? path : server + std::string(kServerSeparator) + path;
}

DatabaseName NameDatabase(const admin::Workstation &workstation, const std::string &word)
{
    DatabaseName name;
    // Only the first "!!" splits; without one the whole word is a local path.
    const auto separator = word.find(kServerSeparator);
    name.path = separator == std::string::npos ? word : word.substr(separator + 2);
    if (separator != std::string::npos) {
        name.server = word.substr(0, separator);
        // "local" in any case is stored as an empty server, so "LOCAL!!a.nsf" and "a.nsf" give the
        // same name.
        if (win::text::FoldCase(name.server) == "local") name.server.clear();
    }
    // A word like "srv!!" leaves no path and is refused before any lookup.
    if (name.path.empty()) throw TargetError("\"" + word + "\" names no database");
    try {
        name.file = admin::ResolveDatabasePath(workstation, name.server, name.path);
    } catch (LNSTATUS status) {
        throw TargetError(name.Label() + ": " + tools::StatusText(status));
    }
    return name;
}

void CheckNotesNameReachesFile(const admin::Workstation &workstation, const DatabaseName &target)
{
    // Accepts when the name reaches target.file either as the same normalized path or, through
    // links, as the same file on disk.
    fs::path reached;
    try {
        reached = admin::ResolveDatabasePath(workstation, target.server, target.path);
    } catch (LNSTATUS status) {
        throw TargetError(target.Label() + ": " + tools::StatusText(status));
    }
    if (reached.lexically_normal() == target.file.lexically_normal() ||
        SameFile(reached, target.file))
        return;
    throw TargetError(target.Label() + ": Notes reads this name as another file (" +
                      reached.string() +
                      "), since a '\\' separates folders in Notes names; rename the file");
}

std::vector<DatabaseName> ExpandTargets(const admin::Workstation &workstation,
                                        const std::vector<std::string> &words,
                                        bool includeTemplates)
{
    std::vector<DatabaseName> names;
    Expansion expansion;
    for (const auto &word : words)
        AddWord(workstation, word, includeTemplates, 0, expansion, names);
    // One file is one target, whatever names lead to it (links, hard links, "..").
    std::set<FileIdentity> seen;
    // Files with no identity, such as ones that do not exist, are told apart by their weakly
    // canonical path instead.
    std::set<fs::path> missing;
    std::error_code error;
    std::vector<DatabaseName> unique;
    for (auto &name : names) {
        const auto identity = IdentityOf(name.file);
        // insert(...).second is true only the first time a key is met, so the first name for each
        // file is kept, in input order.
        const bool first = identity ? seen.insert(*identity).second
                                    : missing.insert(fs::weakly_canonical(name.file, error)).second;
        if (first) unique.push_back(std::move(name));
    }
    return unique;
}

}  // namespace rollout
