// Reads one named section out of an ELF file without loading it as a module.
#pragma once

#include <optional>
#include <string>

namespace com::detail {

enum class SectionRead {
    Found,
    NotElf,
    NoSection,
    Unreadable
};

// On Found, `content` holds the section's bytes.
SectionRead readElfSection(const std::string &path, const std::string &name, std::string &content);

}  // namespace com::detail
