// Designs in the shapes Domino writes them, outfitted end to end as an administrator does it:
// nsfadmin import-dxl, dboutfitter-cli apply, export, dboutfitter-cli rollback, export again.
// The outfitted export differs from the source in the lines the suite adds only, and the
// rollback gives the source back byte for byte.
#include "dxl_fixture.h"
#include "line_diff.h"

#include "base64.h"
#include "composite_data.h"

#include "dxl/xml.h"

#include "test_support/files.h"
#include "test_support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace dxl_test {
namespace {

namespace admin = notes::admin;
namespace fs = std::filesystem;
using dxl::detail::EncodeBase64Lines;
using dxl::detail::SubformReferenceRecords;

constexpr const char *kClientSubform = "Tavo Client";

// What a row's check sees once the design is outfitted.
struct Outfitted {
    const admin::Database &database;
    std::string exported;  // the row's file as exported
};

struct OutfitRow {
    std::string name;  // also names the row's folder and database
    // Relative path and text of each source file. A single ".dxl" file is imported and
    // exported as one document; anything else is an on-disk project folder.
    std::map<std::string, std::string> sources;
    std::string forms;  // for --forms; empty for none
    std::string file;   // the source file whose export is compared
    // The elements a document's export names (as the source holds them); empty: all.
    std::vector<std::string> elements;
    LineDiff outfitted;                            // that file's export against it after apply
    std::function<void(const Outfitted &)> check;  // what Notes reads after apply

    bool IsProject() const { return !(sources.size() == 1 && file.ends_with(".dxl")); }
};

void PrintTo(const OutfitRow &row, std::ostream *os) { *os << row.name; }

std::string Document(const std::string &element)
{
    return "<?xml version='1.0' encoding='utf-8'?>\n"
           "<database xmlns='http://www.lotus.com/dxl' replicaid='0123456789ABCDEF' "
           "title='Orders'>\n" +
           element + "\n</database>\n";
}

// The Base64 lines of rich-text records, as Domino writes them in a <rawitemdata>.
std::string RawBody(const std::string &records)
{
    return "<item name=\"$BODY\"><rawitemdata type=\"1\">\n" + EncodeBase64Lines(records, 76) +
           "</rawitemdata></item>\n";
}

// The records of a body holding these subforms, written by the suite's own records writer.
std::string SubformsBody(const std::vector<std::string> &subforms)
{
    std::string records;
    for (const std::string &name : subforms)
        records += SubformReferenceRecords(records, name);
    return records;
}

// The Base64 lines that change when the client subform's records are appended to a body.
LineDiff BodyLinesOutfitted(const std::string &records)
{
    return DiffLines(
        EncodeBase64Lines(records, 76),
        EncodeBase64Lines(records + SubformReferenceRecords(records, kClientSubform), 76));
}

void Append(LineDiff &diff, const LineDiff &more)
{
    diff.removed.insert(diff.removed.end(), more.removed.begin(), more.removed.end());
    diff.added.insert(diff.added.end(), more.added.begin(), more.added.end());
}

void FormEndsWithClientSubform(const admin::Database &database, const std::string &form)
{
    const std::optional<admin::NoteSummary> summary =
        database.FindDesignNote(admin::NoteKind::Form, form);
    ASSERT_TRUE(summary);
    const admin::Note note = database.OpenNote(summary->id);
    const admin::Item *body = note.FindItem("$Body");
    ASSERT_NE(body, nullptr);
    ASSERT_FALSE(body->richText.empty());
    EXPECT_EQ(body->richText.back(), admin::RichTextElement::Subform(kClientSubform));
}

// A raw form as Notes reads it from the export: the records of its $BODY items end with the
// client subform, and its subform list names it.
void RecordsEndWithClientSubform(const std::string &exported)
{
    const dxl::XmlNode root = dxl::ParseXml(exported, "exported").root;
    const dxl::XmlNode *note = root.name == "note" ? &root : root.Child("note");
    ASSERT_NE(note, nullptr);
    std::string records;
    std::vector<std::string> subforms;
    for (const dxl::XmlNode &item : note->children) {
        const std::string *name = item.isText ? nullptr : item.Attribute("name");
        if (name && *name == "$BODY") {
            const std::optional<std::string> data =
                dxl::detail::DecodeBase64(item.Child("rawitemdata")->OwnText());
            ASSERT_TRUE(data);
            records += *data;
        }
        if (name && *name == "$SubForms") {
            const dxl::XmlNode *list = item.Child("textlist");
            for (const dxl::XmlNode &text : (list ? list : &item)->children)
                if (!text.isText) subforms.push_back(text.OwnText());
        }
    }
    EXPECT_EQ(dxl::detail::ReadCompositeData(records).back(),
              admin::RichTextElement::Subform(kClientSubform));
    EXPECT_NE(std::find(subforms.begin(), subforms.end(), kClientSubform), subforms.end());
}

std::vector<OutfitRow> Rows()
{
    std::vector<OutfitRow> rows;

    // A form as DXL: attributes on several lines, double quotes, the body's end tags on the
    // line of its last paragraph, which the subform's line therefore splits.
    const std::string form = "<form name=\"Order\"\n"
                             "      alias=\"ord\"\n"
                             "      publicaccess=\"false\" designerversion=\"8.5.3\">\n"
                             "<noteinfo noteid=\"10e\" unid=\"4C1B2E3F5A6B7C8D9E0F1A2B3C4D5E6F\" "
                             "sequence=\"3\"/>\n"
                             "<item name=\"$Info\" summary=\"true\"><text>Order &amp; "
                             "delivery</text></item>\n"
                             "<body><richtext>\n"
                             "<pardef id=\"1\" leftmargin=\"1in\"/>\n"
                             "<par def=\"1\">Customer: <field type=\"text\" kind=\"editable\" "
                             "name=\"Customer\"/></par>\n"
                             "<par def=\"1\"><run><font style=\"bold\"/>Total</run></par>"
                             "</richtext></body>\n"
                             "</form>";
    rows.push_back(
        {"dxl-form",
         {{"order.dxl", Document(form)}},
         "ord",
         "order.dxl",
         {"Order"},
         {{"<par def=\"1\"><run><font style=\"bold\"/>Total</run></par></richtext></body>"},
          {"<par def=\"1\"><run><font style=\"bold\"/>Total</run></par>",
           "<subformref name='Tavo Client'/></richtext></body>"}},
         [](const Outfitted &outfitted) {
             FormEndsWithClientSubform(outfitted.database, "Order");
         }});

    // A raw form in a DXL document, its body Notes' own records; it has no subform list yet.
    const std::string invoiceBody = SubformsBody({"Header"});
    const std::string invoice =
        "<note class=\"form\" default=\"true\"\n"
        "      version=\"9.0\">\n"
        "<noteinfo noteid=\"112\" unid=\"0A1B2C3D4E5F60718293A4B5C6D7E8F9\" "
        "sequence=\"2\"/>\n"
        "<item name=\"$TITLE\"><text>Invoice</text></item>\n"
        "<item name=\"$Info\" summary=\"true\"><text>bill</text></item>\n" +
        RawBody(invoiceBody) + "</note>";
    LineDiff invoiceLines = BodyLinesOutfitted(invoiceBody);
    Append(invoiceLines, {{},
                          {"<item name='$SubForms' summary='true'><textlist><text>Tavo "
                           "Client</text></textlist></item>",
                           "<item name='$SubForm_RepIDs' summary='true'><textlist><text>"
                           "0000000000000000</text></textlist></item>"}});
    rows.push_back({"raw-form",
                    {{"invoice.dxl", Document(invoice)}},
                    "Invoice",
                    "invoice.dxl",
                    {"Invoice"},
                    invoiceLines,
                    [](const Outfitted &outfitted) {
                        FormEndsWithClientSubform(outfitted.database, "Invoice");
                        RecordsEndWithClientSubform(outfitted.exported);
                    }});

    // A raw form of an on-disk project, as Designer keeps one: its own prolog, two subforms
    // in its records and its lists, the project's own files beside it.
    const std::string quoteBody = SubformsBody({"Header", "Footer"});
    const std::string quote =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<note class=\"form\" xmlns=\"http://www.lotus.com/dxl\"\n"
        "      version=\"9.0\" maintenanceversion=\"1.0\">\n"
        "<item name=\"$TITLE\"><text>Quote|qt</text></item>\n" +
        RawBody(quoteBody) +
        "<item name=\"$SubForms\" summary=\"true\"><textlist><text>Header</text><text>Footer"
        "</text></textlist></item>\n"
        "<item name=\"$SubForm_RepIDs\" summary=\"true\"><textlist><text>0000000000000000</text>"
        "<text>0000000000000000</text></textlist></item>\n"
        "</note>\n";
    LineDiff quoteLines = BodyLinesOutfitted(quoteBody);
    Append(quoteLines,
           {{"<item name=\"$SubForms\" summary=\"true\"><textlist><text>Header</text><text>Footer"
             "</text></textlist></item>",
             "<item name=\"$SubForm_RepIDs\" summary=\"true\"><textlist><text>0000000000000000"
             "</text><text>0000000000000000</text></textlist></item>"},
            {"<item name=\"$SubForms\" summary=\"true\"><textlist><text>Header</text><text>Footer"
             "</text><text>Tavo Client</text></textlist></item>",
             "<item name=\"$SubForm_RepIDs\" summary=\"true\"><textlist><text>0000000000000000"
             "</text><text>0000000000000000</text><text>0000000000000000</text></textlist>"
             "</item>"}});
    rows.push_back({"project-form",
                    {{"Forms/Quote.form", quote}, {".project", "<projectDescription/>\n"}},
                    "qt",
                    "Forms/Quote.form",
                    {},
                    quoteLines,
                    [](const Outfitted &outfitted) {
                        FormEndsWithClientSubform(outfitted.database, "Quote");
                        RecordsEndWithClientSubform(outfitted.exported);
                    }});

    // A form element as a project file, its body's end tags on a line of their own: the
    // client subform is one added line, indented as the paragraphs before it.
    const std::string contract =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<form xmlns=\"http://www.lotus.com/dxl\" name=\"Contract\"\n"
        "      publicaccess=\"false\">\n"
        "  <body>\n"
        "    <richtext>\n"
        "      <par>Terms &amp; conditions</par>\n"
        "      <par><field type=\"datetime\" kind=\"editable\" name=\"Signed\"/></par>\n"
        "    </richtext>\n"
        "  </body>\n"
        "</form>\n";
    rows.push_back({"project-form-element",
                    {{"Forms/Contract.form", contract}},
                    "Contract",
                    "Forms/Contract.form",
                    {},
                    {{}, {"      <subformref name='Tavo Client'/>"}},
                    [](const Outfitted &outfitted) {
                        FormEndsWithClientSubform(outfitted.database, "Contract");
                    }});
    return rows;
}

class DxlOutfitTest : public DxlTest, public ::testing::WithParamInterface<OutfitRow> {
protected:
    test_support::ProgramRun Run(const char *program, const std::vector<std::string> &arguments)
    {
        test_support::RunOptions options;
        options.workingFolder = Data();
        return test_support::RunProgram(program, arguments, options);
    }

    // Exports the row's database as it came in (a document, or a project folder) into a new
    // place named after the step; where it went.
    fs::path Export(const OutfitRow &row, const std::string &database, const std::string &step)
    {
        const fs::path out = Data() / row.name / step;
        std::vector<std::string> arguments = {"export-dxl", database,
                                              out.string() + (row.IsProject() ? "/" : "")};
        if (!row.IsProject())
            arguments.insert(arguments.end(), row.elements.begin(), row.elements.end());
        const test_support::ProgramRun run = Run(NSFADMIN_PATH, arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return out;
    }

    std::string ExportedFile(const OutfitRow &row, const fs::path &exported)
    {
        return test_support::ReadFile(row.IsProject() ? exported / row.file : exported);
    }

    // The backup the newest apply of the row wrote, from its run report.
    std::string Backup(const OutfitRow &row)
    {
        for (const fs::directory_entry &run :
             fs::directory_iterator(Data() / row.name / "backups")) {
            const std::string report = test_support::ReadFile(run.path() / "report.jsonl");
            std::smatch backup;
            if (std::regex_search(report, backup, std::regex("\"backup\":\"([^\"]+)\"")))
                return backup[1];
        }
        ADD_FAILURE() << "no backup in the run report";
        return {};
    }
};

TEST_P(DxlOutfitTest, TheFormGetsTheClientSubformTheDiffShowsItAndRollbackGivesTheSourceBack)
{
    const OutfitRow &row = GetParam();
    fs::copy_file(TAVO_NTF_PATH, Data() / "tavo.ntf", fs::copy_options::overwrite_existing);
    const fs::path sources = Data() / row.name / "source";
    for (const auto &[path, text] : row.sources) {
        fs::create_directories((sources / path).parent_path());
        test_support::WriteFile(sources / path, text);
    }
    fs::create_directories(Data() / "apps");
    const std::string database = "apps/" + row.name + ".nsf";
    const test_support::ProgramRun import =
        Run(NSFADMIN_PATH,
            {"import-dxl", (row.IsProject() ? sources : sources / row.file).string(), database});
    ASSERT_EQ(import.exitCode, 0) << import.err;

    std::vector<std::string> apply = {"apply", "tavo.ntf", database, "--backup-dir",
                                      (Data() / row.name / "backups").string()};
    if (!row.forms.empty()) apply.insert(apply.end(), {"--forms", row.forms});
    const test_support::ProgramRun applied = Run(DBOUTFITTER_CLI_PATH, apply);
    ASSERT_EQ(applied.exitCode, 0) << applied.out << applied.err;

    const std::string source = row.sources.at(row.file);
    const std::string outfitted = ExportedFile(row, Export(row, database, "outfitted"));
    EXPECT_EQ(DiffLines(source, outfitted), row.outfitted) << outfitted;
    row.check({admin::Database::Open(Data() / database, kUser), outfitted});

    const test_support::ProgramRun rollback = Run(DBOUTFITTER_CLI_PATH, {"rollback", Backup(row)});
    ASSERT_EQ(rollback.exitCode, 0) << rollback.out << rollback.err;
    const fs::path rolledBack = Export(row, database, "rolled-back");
    EXPECT_EQ(ExportedFile(row, rolledBack), source);
    if (!row.IsProject()) return;
    // The project comes back as it was: its design files as read and nothing else (its own
    // files, such as .project, are never written).
    for (const auto &[path, text] : row.sources) {
        if (path.starts_with(".")) continue;
        SCOPED_TRACE(path);
        EXPECT_EQ(test_support::ReadFile(rolledBack / path), text);
    }
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(rolledBack)) {
        if (!entry.is_regular_file()) continue;
        EXPECT_TRUE(row.sources.contains(fs::relative(entry.path(), rolledBack).string()))
            << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(FormShapes, DxlOutfitTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<OutfitRow> &info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace dxl_test
