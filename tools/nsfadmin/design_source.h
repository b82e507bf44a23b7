// The in-memory form of one design source file: a design element as the importer stores it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nsfadmin {

enum class DesignKind {
    Form,
    Subform,
    Agent,
    ScriptLibrary,
    DatabaseScript
};

// The element name used in source files and in `nsfadmin list` ("form", "scriptlibrary", ...).
const char *designKindName(DesignKind kind);

enum class ItemValueKind {
    Text,
    Number,
    Time
};

struct ItemFlags {
    bool summary = false;
    bool names = false;
    bool readers = false;
    bool authors = false;
    bool protectedItem = false;
};

// One item of a design note. Times are ISO 8601 texts checked by the reader; the importer
// converts them for the store.
struct DesignItem {
    std::string name;
    ItemValueKind kind = ItemValueKind::Text;
    std::vector<std::string> texts;
    std::vector<double> numbers;
    std::vector<std::string> times;
    ItemFlags flags;
    int line = 0;
};

// Field type codes as Notes stores them in a form body.
enum class FieldType : int {
    Text = 44,
    Time = 45,
    Number = 46,
    Keywords = 47,
    RichText = 48,
    Formula = 49,
    Password = 50,
    Names = 51,
    Authors = 52,
    Readers = 53,
};

// The source-file spelling of a field type ("text", "datetime", ...); nullopt for an unknown
// word.
std::optional<FieldType> fieldTypeFromName(const std::string &name);
const char *fieldTypeName(FieldType type);
// Every spelling, comma-separated, for error texts.
std::string fieldTypeNameList();

struct RichTextElement {
    enum class Kind {
        Paragraph,
        Field,
        SubformRef
    };
    Kind kind = Kind::Paragraph;
    std::string text;  // paragraph text, field name or subform name
    FieldType fieldType = FieldType::Text;
};

struct DesignElement {
    DesignKind kind = DesignKind::Form;
    std::string name;  // empty for the database script
    std::vector<std::string> aliases;
    std::vector<DesignItem> items;
    std::vector<RichTextElement> body;       // forms and subforms only
    std::optional<std::string> lotusScript;  // agents, script libraries, the database script
    std::string sourceFile;
};

}  // namespace nsfadmin
