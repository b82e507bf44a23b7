#include "demo_workstation.h"

#include "design_source_reader.h"
#include "importer.h"
#include "tool_errors.h"

#include "notes/admin.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace nsfadmin {

namespace admin = notes::admin;
namespace fs = std::filesystem;

namespace {

const std::string kUser = "CN=Ana Admin/O=Acme";
const std::string kMailServer = "CN=Mail01/O=Acme";
const std::string kArchiveServer = "CN=Archive/O=Acme";
const std::string kHubServer = "CN=Hub/O=Acme";  // reachable, but not in the server list
const std::string kLocalRoot = "data";
const std::string kMailRoot = "servers/mail01";
const std::string kArchiveRoot = "servers/archive";  // never created: the server is unreachable
const std::string kHubRoot = "servers/hub";

struct SampleDatabase {
    std::string root;  // data root the path is relative to
    std::string path;
    std::string title;
    std::string sources;  // resource folder of its design, empty for none
    std::vector<admin::AclEntry> acl;
    int userLevel = LNACCESSLEVEL_MANAGER;  // the demo user's own level once it is built
    std::function<void(admin::Database &)> addDocuments = {};
};

void addOrderSettings(admin::Database &database)
{
    admin::Note settings = database.ProfileDocument("Order Settings");
    settings.SetItem(admin::Item::Number("NextOrderNo", 1042));
    settings.SetItem(admin::Item::Text("Currency", "EUR"));
    settings.SetItem(admin::Item::TextList("Warehouses", {"Ljubljana", "Maribor"}));
    settings.Save();
}

std::vector<SampleDatabase> sampleDatabases()
{
    const admin::AclEntry defaultReader{"-Default-", LNACCESSLEVEL_READER};
    const admin::AclEntry defaultNoAccess{"-Default-", LNACCESSLEVEL_NO_ACCESS};
    return {
        {kLocalRoot, "tavo.ntf", "Tavo Design template", ":/template", {defaultReader}},
        // Forms with and without aliases, a database script without Terminate.
        {kLocalRoot,
         "apps/orders.nsf",
         "Order Tracking",
         ":/template/samples/orders",
         {defaultReader},
         LNACCESSLEVEL_MANAGER,
         addOrderSettings},
        // Forms, no database script.
        {kLocalRoot,
         "apps/contacts.nsf",
         "Contacts",
         ":/template/samples/contacts",
         {defaultReader}},
        // The demo user is only a Designer here.
        {kLocalRoot,
         "finance/budget.nsf",
         "Budget 2027",
         ":/template/samples/budget",
         {{"CN=Fin Manager/O=Acme", LNACCESSLEVEL_MANAGER}, defaultNoAccess},
         LNACCESSLEVEL_DESIGNER},
        // No forms at all, only a subform.
        {kLocalRoot,
         "archive/journal.nsf",
         "Journal Archive",
         ":/template/samples/journal",
         {defaultReader}},
        // The suite's administration database, for the first step of DbOutfitter's wizard.
        {kLocalRoot, "tavo/tavoadmin.nsf", "Tavo Administration", "", {defaultReader}},
        // A database whose file name is not .nsf or .ntf.
        {kLocalRoot, "mail.box", "Outgoing Mail", "", {defaultNoAccess}},
        {kMailRoot, "names.nsf", "Acme Directory", "", {defaultReader}},
        {kMailRoot, "mail.box", "Mail01 Mail Router", "", {defaultNoAccess}},
        {kMailRoot, "mail/aadmin.nsf", "Ana Admin", ":/template/samples/mail", {defaultNoAccess}},
        {kMailRoot,
         "mail/mnovak.nsf",
         "Marko Novak",
         ":/template/samples/mail",
         {{"CN=Marko Novak/O=Acme", LNACCESSLEVEL_MANAGER}, defaultNoAccess}},
        {kMailRoot,
         "apps/helpdesk.nsf",
         "Help Desk",
         ":/template/samples/helpdesk",
         {defaultReader}},
        {kMailRoot,
         "apps/archive/helpdesk2025.nsf",
         "Help Desk 2025",
         ":/template/samples/helpdesk",
         {defaultReader}},
        // Only found by typing the server's name.
        {kHubRoot, "names.nsf", "Acme Hub Directory", "", {defaultReader}},
        {kHubRoot,
         "apps/orders2026.nsf",
         "Order Tracking 2026",
         ":/template/samples/orders",
         {defaultReader}},
    };
}

void writeTextFile(const fs::path &file, const std::string &text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out.flush()) throw ToolError(file.string() + ": cannot be written");
}

void buildDatabase(const fs::path &folder, const SampleDatabase &sample)
{
    const fs::path file = folder / sample.root / sample.path;
    fs::create_directories(file.parent_path());
    admin::CreateOptions options;
    options.title = sample.title;
    options.acl = sample.acl;
    admin::Database database = admin::Database::Create(file, options, kUser);
    if (!sample.sources.empty())
        importDesign(database, readDesignFolder(QString::fromStdString(sample.sources)));
    if (sample.addDocuments) sample.addDocuments(database);
    if (sample.userLevel != LNACCESSLEVEL_MANAGER) database.SetAclEntry({kUser, sample.userLevel});
}

admin::Workstation workstation(const fs::path &root)
{
    admin::Workstation workstation;
    workstation.iniFile = root / "notes.ini";
    workstation.dataDirectory = kLocalRoot;
    workstation.userName = kUser;
    workstation.servers = {{kMailServer, kMailRoot, true},
                           {kArchiveServer, kArchiveRoot, true},
                           {kHubServer, kHubRoot, false}};
    return workstation;
}

void writeWorkstationFiles(const fs::path &root)
{
    fs::create_directories(root / kLocalRoot);
    fs::create_directories(root / kMailRoot);
    fs::create_directories(root / kHubRoot);
    for (const SampleDatabase &sample : sampleDatabases())
        buildDatabase(root, sample);
    // Listings must skip a file that only looks like a database.
    writeTextFile(root / kLocalRoot / "apps" / "damaged.nsf",
                  "This file is not a Notes database.\n");
    admin::WriteWorkstation(workstation(root));
}

}  // namespace

fs::path writeDemoWorkstation(const fs::path &folder)
{
    const fs::path root = fs::absolute(folder).lexically_normal();
    const fs::path target = root.has_filename() ? root : root.parent_path();
    std::error_code error;
    if (fs::exists(target, error) &&
        !(fs::is_directory(target, error) && fs::is_empty(target, error)))
        throw ToolError(target.string() +
                        ": is not an empty folder; the demo workstation needs a new one");

    // Built beside the target and moved into place at the end, so a failed run never leaves
    // a half-written workstation that looks complete.
    fs::create_directories(target.parent_path());
    const fs::path staging = target.parent_path() / ("." + target.filename().string() + ".partial");
    fs::remove_all(staging);
    try {
        writeWorkstationFiles(staging);
        fs::rename(staging, target);
    } catch (...) {
        fs::remove_all(staging, error);
        throw;
    }
    return target / "notes.ini";
}

}  // namespace nsfadmin
