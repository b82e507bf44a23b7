// The text form of the registry: the syntax of Windows registry exports ("[key]" sections,
// "name"="text", dword:, hex:, hex(N):). The store file and `reg export` share it; only the
// first line differs.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "registry_tree.h"

namespace com::registry {

inline constexpr std::string_view kStoreHeader = "DbOutfitter Registry Version 1";
inline constexpr std::string_view kExportHeader = "Windows Registry Editor Version 5.00";

class TextError : public std::runtime_error {
public:
    TextError(int line, const std::string &message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line)
    {}
    int line() const { return line_; }

private:
    int line_;
};

// The header line, an empty line, then one section per key of `key` and below, each
// followed by an empty line. `path` is the key's full name. Lines end with `newline`.
std::string writeSections(std::string_view header, const Key &key, const std::u16string &path,
                          std::string_view newline);

// The whole tree in the store's form (every key that is not a bare root gets a section).
std::string writeStore(const Tree &tree);

// Reads the store's form; anything unexpected is a TextError naming the line.
Tree readStore(std::string_view text);

}  // namespace com::registry
