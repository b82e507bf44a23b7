/*
 * Translates design kinds and field types to and from the words that source files use. Field-type
 * spellings are looked up in notes::admin, and a failed lookup gives "unknown" or nullopt.
 */
#include "design_source.h"

#include "notes/admin.h"

namespace nsfadmin {

const char *designKindName(DesignKind kind)
{
    switch (kind) {
    case DesignKind::Form: return "form";
    case DesignKind::Subform: return "subform";
    case DesignKind::Agent: return "agent";
    case DesignKind::ScriptLibrary: return "scriptlibrary";
    case DesignKind::DatabaseScript: return "databasescript";
    }
    return "unknown";
}

std::optional<FieldType> fieldTypeFromName(const std::string &name)
{
    const std::optional<int> code = notes::admin::FieldTypeNamed(name);
    // The admin code is cast straight to FieldType, so the enum values must match the codes that
    // notes::admin uses.
    return code ? std::optional<FieldType>(static_cast<FieldType>(*code)) : std::nullopt;
}

const char *fieldTypeName(FieldType type)
{
    const char *name = notes::admin::FieldTypeName(static_cast<int>(type));
    return name ? name : "unknown";
}

std::string fieldTypeNameList()
{
    std::string list;
    for (const std::string &name : notes::admin::FieldTypeNames()) {
        if (!list.empty()) list += ", ";
        list += name;
    }
    return list;
}

}  // namespace nsfadmin
