/*
 * Runs the DXL import and export commands on a parsed command line and prints what they did to
 * out. The DXL work itself is done by dxl::ImportDxl and the dxl export functions.
 */
#include "dxl_commands.h"

#include "note_labels.h"
#include "tool_errors.h"
#include "tools/status_text.h"

#include "dxl/dxl.h"

#include <filesystem>
#include <fstream>
#include <iomanip>

namespace nsfadmin {

namespace fs = std::filesystem;

// arguments[0] is the DXL source and arguments[1] the database, which is made absolute before the
// import. An LNSTATUS thrown by the import becomes a ToolError naming the database; other
// exceptions pass through.
int importDxlCommand(const tools::CommandLine &line, std::ostream &out, const std::string &userName)
{
    const std::string &database = line.arguments[1];
    dxl::ImportReport report;
    try {
        dxl::ImportOptions options;
        options.databaseProperties = line.Has("--database-properties");
        report = dxl::ImportDxl(fs::absolute(database), line.arguments[0], userName, options);
    } catch (LNSTATUS status) {
        throw ToolError(database + ": " + tools::StatusText(status));
    }
    if (report.created) out << "created " << database << '\n';
    if (report.databasePropertiesIgnored)
        out << "kept the properties of " << database
            << ": the <database> of the import was not taken (--database-properties takes its "
               "title and options)\n";
    if (!report.notDesign.empty()) {
        out << "not part of the design, left alone:";
        for (const std::string &file : report.notDesign)
            out << ' ' << file;
        out << '\n';
    }
    for (const dxl::ImportedNote &note : report.notes) {
        // The element column is padded to 14 characters and left-aligned, so the ids line up in
        // the listing.
        out << std::left << std::setw(14) << note.element << "  " << tavo::NoteIdText(note.id)
            << "  " << note.title << (note.replaced ? "  (replaced)" : "  (added)") << '\n';
    }
    return 0;
}

int exportDxlCommand(const tools::CommandLine &line, std::ostream &out,
                     const notes::admin::Database &database)
{
    const std::string &target = line.arguments[1];
    const std::vector<std::string> elements(line.arguments.begin() + 2, line.arguments.end());
    std::error_code error;
    // The error_code overload makes a missing target count as not a folder instead of throwing. So
    // a missing target is written as one file unless its name ends in '/'.
    if (fs::is_directory(target, error) || target.ends_with('/')) {
        for (const fs::path &file : dxl::ExportDxlFolder(database, target, elements))
            out << file.generic_string() << '\n';
        return 0;
    }
    const std::string document = dxl::ExportDxlDocument(database, elements);
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    file << document;
    file.close();
    // Checked after close, so a failed open, write or flush all surface as this one error.
    if (!file) throw ToolError(target + ": cannot be written");
    return 0;
}

}  // namespace nsfadmin
