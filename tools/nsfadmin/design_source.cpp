#include "design_source.h"

#include <array>
#include <utility>

namespace nsfadmin {

namespace {

constexpr std::array<std::pair<FieldType, const char *>, 10> kFieldTypeNames{{
    {FieldType::Text, "text"},
    {FieldType::Time, "datetime"},
    {FieldType::Number, "number"},
    {FieldType::Keywords, "keyword"},
    {FieldType::RichText, "richtext"},
    {FieldType::Formula, "formula"},
    {FieldType::Password, "password"},
    {FieldType::Names, "names"},
    {FieldType::Authors, "authors"},
    {FieldType::Readers, "readers"},
}};

}  // namespace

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
    for (const auto &[type, word] : kFieldTypeNames) {
        if (name == word) return type;
    }
    return std::nullopt;
}

const char *fieldTypeName(FieldType type)
{
    for (const auto &[known, word] : kFieldTypeNames) {
        if (known == type) return word;
    }
    return "unknown";
}

std::string fieldTypeNameList()
{
    std::string list;
    for (const auto &[type, word] : kFieldTypeNames) {
        if (!list.empty()) list += ", ";
        list += word;
    }
    return list;
}

}  // namespace nsfadmin
