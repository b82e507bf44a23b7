/*
 * Reads the bytes of one named section from a 64-bit little-endian ELF file with plain reads,
 * without loading the file: first the file header, then the section header table, then the
 * section-name string table, then the matching section. Every read is checked against the file's
 * size first.
 */
#include "elf_section.h"

#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace com::detail {
namespace {

bool readAt(int fd, void *buffer, size_t size, uint64_t offset, uint64_t fileSize)
{
    // Written as `size > fileSize - offset` so that a huge offset or size cannot overflow the sum.
    // pread may return fewer bytes than asked, hence the loop; zero or an error ends it with
    // false.
    if (offset > fileSize || size > fileSize - offset) return false;
    auto *out = static_cast<char *>(buffer);
    while (size) {
        const ssize_t n = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (n <= 0) return false;
        out += n, size -= static_cast<size_t>(n), offset += static_cast<uint64_t>(n);
    }
    return true;
}

}  // namespace

SectionRead readElfSection(const std::string &path, const std::string &name, std::string &content)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return SectionRead::Unreadable;
    // Closes the descriptor on every return path.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return SectionRead::Unreadable;
    const auto fileSize = static_cast<uint64_t>(st.st_size);

    Elf64_Ehdr header{};
    if (!readAt(fd, &header, sizeof header, 0, fileSize) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB) {
        return SectionRead::NotElf;
    }
    if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum) {
        return SectionRead::NoSection;
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!readAt(fd, sections.data(), sections.size() * sizeof(Elf64_Shdr), header.e_shoff,
                fileSize)) {
        return SectionRead::Unreadable;
    }
    const Elf64_Shdr &names = sections[header.e_shstrndx];
    std::string nameTable(names.sh_size, '\0');
    if (!readAt(fd, nameTable.data(), nameTable.size(), names.sh_offset, fileSize))
        return SectionRead::Unreadable;
    for (const Elf64_Shdr &section : sections) {
        // Skips entries whose name offset lies outside the table, and SHT_NOBITS sections, which
        // have no bytes in the file.
        if (section.sh_name >= nameTable.size() || section.sh_type == SHT_NOBITS) continue;
        if (std::strcmp(nameTable.c_str() + section.sh_name, name.c_str()) != 0) continue;
        // The first section with the name wins.
        content.assign(section.sh_size, '\0');
        return readAt(fd, content.data(), content.size(), section.sh_offset, fileSize)
                   ? SectionRead::Found
                   : SectionRead::Unreadable;
    }
    return SectionRead::NoSection;
}

}  // namespace com::detail
