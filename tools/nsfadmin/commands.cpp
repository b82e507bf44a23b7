/*
 * Implements nsfadmin's commands on top of the Notes administration layer. A table pairs each
 * command name with its syntax, its handler and whether its first argument is the database file.
 * runNsfadmin hands that table and the words to the shared dispatcher, which calls back with the
 * chosen command and its parsed line. The callback runs the handler and turns a thrown Notes
 * status or exception into one line on err with exit status 1, while usage errors pass through.
 * Handlers open databases as the workstation's user and print their results to out.
 */
#include "commands.h"

#include "acl_levels.h"
#include "demo_workstation.h"
#include "design_source_file.h"
#include "design_source_reader.h"
#include "dxl_commands.h"
#include "importer.h"
#include "note_labels.h"
#include "note_printer.h"
#include "tool_errors.h"
#include "tools/command_dispatch.h"
#include "tools/status_text.h"

#include "notes/admin.h"

#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>

namespace nsfadmin {

namespace admin = notes::admin;
namespace fs = std::filesystem;
using tools::CommandLine;
using tools::CommandSyntax;

namespace {

// The help text handed to the dispatcher; it describes each command of the table below.
const char *const kUsage =
    "Usage: nsfadmin COMMAND ARGUMENTS...\n"
    "Administers the Notes databases of the DbOutfitter suite through the Notes client of the\n"
    "workstation named by NOTES_INI (default $XDG_DATA_HOME/outfitter/workstation/notes.ini).\n"
    "\n"
    "Commands:\n"
    "  create FILE --title TITLE [--replica-id HEX16] [--acl NAME=LEVEL]...\n"
    "      Creates a database; the current user becomes its Manager.\n"
    "  import FILE SOURCE_DIR\n"
    "      Adds or replaces the design elements described by the *.xml design sources of\n"
    "      SOURCE_DIR (see docs/design-sources.md). A source is a regular file of at most\n"
    "      1 MiB; other entries are skipped, links that leave SOURCE_DIR are refused.\n"
    "  import-dxl SOURCE FILE [--database-properties]\n"
    "      Creates or updates a database from a DXL file or an on-disk project folder\n"
    "      (see docs/dxl.md). An existing database keeps its title and options unless\n"
    "      --database-properties is given, and its replica ID and path always.\n"
    "  export-dxl FILE OUT [ELEMENT]...\n"
    "      Writes the database, or the design elements named, as one DXL document, or as\n"
    "      per-element files when OUT is a folder (existing, or ending in /).\n"
    "  list FILE\n"
    "      One line per design note: kind, note ID, name and aliases (Name|alias|alias).\n"
    "  show FILE NOTE\n"
    "      Every item of a note; NOTE is a note ID (258 or NT00000102) or a design name.\n"
    "  script FILE [--set SCRIPTFILE | --remove]\n"
    "      Prints the database script exactly as stored, stores a file's text (UTF-8, at\n"
    "      most 1 MiB) as the database script, or removes it.\n"
    "  reindex FILE\n"
    "      Builds the name index of the design elements anew from their names, the repair\n"
    "      of a database whose look-ups report a damaged name index.\n"
    "  profile FILE NAME [--key USERKEY]\n"
    "      The items of a profile document.\n"
    "  acl FILE [NAME LEVEL]\n"
    "      Shows the ACL, or sets the entry of NAME (a user name or -Default-).\n"
    "  workstation [DIR]\n"
    "      Writes the demo workstation into DIR (new or empty; default: the per-user\n"
    "      workstation folder) and prints the line that exports its NOTES_INI.\n"
    "  ini FILE --directory DIR --user NAME [--server NAME;ROOT]...\n"
    "          [--unlisted-server NAME;ROOT]...\n"
    "      Writes a workstation file (replacing FILE): the data directory, the user and the\n"
    "      servers with their data roots; unlisted servers are reached by name only. Relative\n"
    "      folders are taken from FILE's folder. The folders are not created.\n"
    "\n"
    "LEVEL is 0-6 or a level name: No Access, Depositor, Reader, Author, Editor, Designer,\n"
    "Manager. NAME=LEVEL is split at the last \"=\".\n"
    "Exit status: 0 done, 1 failure, 2 usage error.\n";

// The database file a command works on, named relative to the current folder.
fs::path databaseFile(const std::string &argument) { return fs::absolute(argument); }

// Each call loads the workstation file again. A status thrown while loading becomes a ToolError
// carrying the Notes client's text.
std::string currentUser()
{
    try {
        return admin::LoadWorkstation().userName;
    } catch (LNSTATUS status) {
        throw ToolError("the workstation (NOTES_INI) cannot be used: " + tools::StatusText(status));
    }
}

admin::Database openDatabase(const std::string &file)
{
    // The database is opened as the workstation's user, with its path made absolute against the
    // current folder.
    return admin::Database::Open(databaseFile(file), currentUser());
}

// NOTE is a note ID, else the name or an alias of one design note, found as the Notes
// client finds design elements by name.
admin::Note openNamedNote(const admin::Database &database, const std::string &file,
                          const std::string &noteArgument)
{
    // A note ID is tried first, so an argument that parses as an ID is never looked up as a design
    // name.
    if (const std::optional<NOTEID> id = parseNoteId(noteArgument)) {
        try {
            return database.OpenNote(*id);
        } catch (LNSTATUS status) {
            // Only a deleted or invalid ID becomes a "has no note" message. Any other status is
            // rethrown, and runNsfadmin then prints it with the file prefix.
            if (status != LNERR_NOTE_DELETED && status != LNERR_INVALID_NOTEID) throw;
            throw ToolError(file + ": has no note " + tavo::NoteIdText(*id));
        }
    }
    const std::vector<admin::NoteSummary> matches = database.DesignNotesNamed(noteArgument);
    if (matches.empty()) throw ToolError(file + ": has no note " + noteArgument);
    // An ambiguous name is refused, and the message lists each matching ID so the caller can pick
    // one.
    if (matches.size() > 1) {
        std::string ids;
        for (const admin::NoteSummary &match : matches)
            ids += " " + tavo::NoteIdText(match.id);
        throw ToolError(file + ": the name " + noteArgument + " belongs to several notes:" + ids +
                        "; give a note ID");
    }
    return database.OpenNote(matches.front().id);
}

std::string replicaIdOption(const CommandLine &line)
{
    // An absent option gives "", which passes the check below; otherwise exactly 16 hex digits are
    // needed, so "0123456789abcdef" is accepted and a 15-digit value is refused.
    const std::string id = line.Value("--replica-id").value_or("");
    const bool valid =
        id.empty() || (id.size() == 16 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
                           return std::isxdigit(c) != 0;
                       }));
    if (!valid) throw ToolError("replica ID \"" + id + "\" is not 16 hexadecimal digits");
    return id;
}

// Script files are stored as they are, so they must be UTF-8: the store would take other
// bytes as the ANSI code page. Texts it cannot read back (a NUL) the store itself refuses.
// Like a design source, a script file is refused above kMaxDesignSourceBytes.
std::string readScriptFile(const std::string &file)
{
    std::error_code error;
    // A missing file, a folder or a failed status check all end here as "no such file".
    if (!fs::is_regular_file(file, error)) throw ToolError(file + ": cannot be read: no such file");
    const std::string tooLarge = file + ": is larger than " +
                                 std::to_string(kMaxDesignSourceBytes) +
                                 " bytes, the limit for a design source";
    // The size is checked before reading so that an oversized file is refused without being read.
    if (fs::file_size(file, error) > static_cast<std::uintmax_t>(kMaxDesignSourceBytes))
        throw ToolError(tooLarge);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ToolError(file + ": cannot be read");
    // One byte past the limit at most, whatever the file does while it is read.
    std::string text(static_cast<std::size_t>(kMaxDesignSourceBytes) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Only bad() counts as a read error: a file shorter than the buffer sets eof and fail, which
    // is expected.
    if (in.bad()) throw ToolError(file + ": cannot be read");
    // gcount() is the number of bytes actually read, so the zero padding is cut off.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > static_cast<std::size_t>(kMaxDesignSourceBytes)) throw ToolError(tooLarge);
    // The text is decoded only to check it; the decoded QString is discarded and the original
    // bytes are returned.
    QStringDecoder utf8(QStringDecoder::Utf8);
    [[maybe_unused]] const QString decoded =
        utf8(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (utf8.hasError()) throw ToolError(file + ": is not UTF-8 text");
    return text;
}

int createCommand(const CommandLine &line, std::ostream &out)
{
    const std::optional<std::string> title = line.Value("--title");
    // --title is required, but "" is allowed, because the table lists it among the empty-value
    // options.
    if (!title) throw UsageError("create needs --title TITLE");
    admin::CreateOptions options;
    options.title = *title;
    options.replicaId = replicaIdOption(line);
    // --acl may repeat; entries are added in the order given.
    for (const std::string &assignment : line.Values("--acl"))
        options.acl.push_back(parseAclAssignment(assignment));
    const admin::Database database =
        admin::Database::Create(databaseFile(line.arguments[0]), options, currentUser());
    // The output reads the file, replica ID and title back from the created database rather than
    // from the options.
    out << "created " << database.File().string() << "  replica ID " << database.ReplicaId()
        << "  title \"" << database.Title() << "\"\n";
    return 0;
}

int importCommand(const CommandLine &line, std::ostream &out)
{
    // The design sources are read before the database is opened, so a bad source folder fails
    // without touching the database.
    const std::vector<DesignElement> elements =
        readDesignFolder(QString::fromStdString(line.arguments[1]));
    admin::Database database = openDatabase(line.arguments[0]);
    for (const ImportedElement &element : importDesign(database, elements)) {
        // setw pads only the kind name that follows, into a left-aligned column of 14 characters.
        out << std::left << std::setw(14) << designKindName(element.kind) << "  "
            << tavo::NoteIdText(element.id) << "  " << element.title
            << (element.replaced ? "  (replaced)" : "  (added)") << '\n';
    }
    return 0;
}

int listCommand(const CommandLine &line, std::ostream &out)
{
    printDesignList(out, openDatabase(line.arguments[0]));
    return 0;
}

int showCommand(const CommandLine &line, std::ostream &out)
{
    const admin::Database database = openDatabase(line.arguments[0]);
    // The file argument is passed along only for the text of error messages.
    const admin::Note note = openNamedNote(database, line.arguments[0], line.arguments[1]);
    printNoteHeader(out, note.Summary());
    out << "items:\n";
    printItems(out, note.Items());
    return 0;
}

int scriptCommand(const CommandLine &line, std::ostream &out)
{
    const std::string &file = line.arguments[0];
    // Conflicting switches are refused before the database is opened.
    if (line.Has("--set") && line.Has("--remove"))
        throw UsageError("script takes --set or --remove, not both");
    admin::Database database = openDatabase(file);
    // If --set is given more than once, Value() returns the last file.
    if (const std::optional<std::string> scriptFile = line.Value("--set")) {
        database.SetDatabaseScript(readScriptFile(*scriptFile));
        return 0;
    }
    if (line.Has("--remove")) {
        // A false result means there was no script to remove.
        if (!database.RemoveDatabaseScript()) throw ToolError(file + ": has no database script");
        return 0;
    }
    const std::optional<std::string> script = database.DatabaseScript();
    if (!script) throw ToolError(file + ": has no database script");
    // The script is printed without an added line break, exactly as stored.
    out << *script;
    return 0;
}

int reindexCommand(const CommandLine &line, std::ostream &out)
{
    openDatabase(line.arguments[0]).RebuildNameIndex();
    out << "rebuilt the name index of " << line.arguments[0] << '\n';
    return 0;
}

int profileCommand(const CommandLine &line, std::ostream &out)
{
    const std::string &file = line.arguments[0];
    const std::string &name = line.arguments[1];
    admin::Database database = openDatabase(file);
    // With no --key the user key is "", and --key "" is also allowed by the table.
    const admin::Note profile = database.ProfileDocument(name, line.Value("--key").value_or(""));
    // A note ID of 0 is read as "no such profile document".
    if (profile.Id() == 0) throw ToolError(file + ": has no profile document " + name);
    out << "profile " << name << "  " << tavo::NoteIdText(profile.Id()) << '\n';
    printItems(out, profile.Items());
    return 0;
}

void printAclEntry(std::ostream &out, const admin::AclEntry &entry)
{
    // Example: level 6 for CN=Ana/O=Acme prints "Manager    (6)  CN=Ana/O=Acme", with the name
    // padded to 10 characters.
    out << std::left << std::setw(10) << aclLevelName(entry.level) << " (" << entry.level << ")  "
        << entry.name << '\n';
}

int aclCommand(const CommandLine &line, std::ostream &out)
{
    // The syntax allows one to three arguments; two would give a NAME without a LEVEL, so that
    // case is refused here.
    if (line.arguments.size() == 2) throw UsageError("acl takes FILE alone or FILE NAME LEVEL");
    admin::Database database = openDatabase(line.arguments[0]);
    if (line.arguments.size() == 3) {
        // Here the name and the level are separate arguments, unlike create's NAME=LEVEL, so the
        // name is taken whole even if it contains "=".
        const admin::AclEntry entry{line.arguments[1], parseAclLevel(line.arguments[2])};
        database.SetAclEntry(entry);
        printAclEntry(out, entry);
        return 0;
    }
    for (const admin::AclEntry &entry : database.Acl())
        printAclEntry(out, entry);
    // After the list, the access level of the user who opened the database is printed.
    const int level = database.AccessLevel();
    out << "current user: " << currentUser() << ", " << aclLevelName(level) << " (" << level
        << ")\n";
    return 0;
}

// Quotes a path for a POSIX shell.
std::string shellQuoted(const std::string &text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int workstationCommand(const CommandLine &line, std::ostream &out)
{
    // With no argument, the per-user default folder is used; the returned path is the notes.ini
    // written inside it.
    const fs::path ini = writeDemoWorkstation(
        line.arguments.empty() ? admin::DefaultWorkstationFolder() : fs::path(line.arguments[0]));
    // The line is meant to be evaluated by a POSIX shell, hence the quoting.
    out << "export NOTES_INI=" << shellQuoted(ini.string()) << '\n';
    return 0;
}

// "CN=Hub/O=Acme;/srv/notes/hub" as the workstation file writes it.
admin::ServerEntry serverOption(const std::string &value, bool listed)
{
    // The split is at the first ";", so the root may contain ";" but the name may not. An empty
    // name or an empty root is refused.
    const std::size_t semi = value.find(';');
    if (semi == std::string::npos || semi == 0 || semi + 1 == value.size())
        throw UsageError("server \"" + value + "\" is not NAME;ROOT");
    return {value.substr(0, semi), value.substr(semi + 1), listed};
}

// Nothing is printed; out goes unused.
int iniCommand(const CommandLine &line, std::ostream &)
{
    const std::optional<std::string> directory = line.Value("--directory");
    const std::optional<std::string> user = line.Value("--user");
    if (!directory || !user) throw UsageError("ini needs --directory DIR and --user NAME");
    admin::Workstation workstation;
    workstation.iniFile = line.arguments[0];
    workstation.dataDirectory = *directory;
    workstation.userName = *user;
    // Listed servers come first, then unlisted ones, each group in the order given.
    for (const std::string &server : line.Values("--server"))
        workstation.servers.push_back(serverOption(server, true));
    for (const std::string &server : line.Values("--unlisted-server"))
        workstation.servers.push_back(serverOption(server, false));
    admin::WriteWorkstation(workstation);
    return 0;
}

int importDxl(const CommandLine &line, std::ostream &out)
{
    // The target file may not exist yet, so only the user is passed and nothing is opened here.
    return importDxlCommand(line, out, currentUser());
}

int exportDxl(const CommandLine &line, std::ostream &out)
{
    // The database is opened before the export handler runs, so a file that cannot be opened fails
    // first.
    return exportDxlCommand(line, out, openDatabase(line.arguments[0]));
}

struct Command {
    const char *name;
    CommandSyntax syntax;
    // The handler receives the parsed line and the output stream and returns the exit status.
    int (*run)(const CommandLine &, std::ostream &);
    bool onFile;  // the first argument is the file worked on, named in Notes errors
};

const std::vector<Command> &commands()
{
    // Syntax fields in order: minimum and maximum argument count, value options, switches, and
    // options whose value may be "". The table is built on the first call.
    static const std::vector<Command> table{
        {"create",
         {1, 1, {"--title", "--replica-id", "--acl"}, {}, {"--title"}},
         createCommand,
         true},
        {"import", {2, 2, {}, {}, {}}, importCommand, true},
        {"import-dxl", {2, 2, {}, {"--database-properties"}, {}}, importDxl, false},
        {"export-dxl", {2, SIZE_MAX, {}, {}, {}}, exportDxl, true},
        {"list", {1, 1, {}, {}, {}}, listCommand, true},
        {"show", {2, 2, {}, {}, {}}, showCommand, true},
        {"script", {1, 1, {"--set"}, {"--remove"}, {}}, scriptCommand, true},
        {"reindex", {1, 1, {}, {}, {}}, reindexCommand, true},
        {"profile", {2, 2, {"--key"}, {}, {"--key"}}, profileCommand, true},
        {"acl", {1, 3, {}, {}, {}}, aclCommand, true},
        {"workstation", {0, 1, {}, {}, {}}, workstationCommand, false},
        {"ini",
         {1, 1, {"--directory", "--user", "--server", "--unlisted-server"}, {}, {}},
         iniCommand,
         true},
    };
    return table;
}

}  // namespace

int runNsfadmin(const std::vector<std::string> &words, std::ostream &out, std::ostream &err)
{
    return tools::DispatchCommand(
        "nsfadmin", kUsage, commands(), words, out, err,
        [&](const Command &command, const CommandLine &line) {
            // Every command with onFile set needs at least one argument, so arguments[0] exists
            // here.
            const std::string subject = command.onFile ? line.arguments[0] + ": " : "";
            try {
                return command.run(line, out);
            } catch (const UsageError &) {
                throw;
            } catch (LNSTATUS status) {
                err << "nsfadmin: " << subject << tools::OneLine(tools::StatusText(status)) << '\n';
            } catch (const std::exception &error) {
                err << "nsfadmin: " << tools::OneLine(error.what()) << '\n';
            }
            // Reached only after an error has been reported above.
            return 1;
        });
}

}  // namespace nsfadmin
