// The registry in memory: three root keys, each a tree of keys holding typed values.
// Names keep the letter case they were created with and are looked up ignoring it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "com/winreg.h"
#include "wide_text.h"

namespace com::registry {

struct NameLess {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const
    {
        return detail::lessIgnoringCase(a, b);
    }
};

struct Value {
    std::u16string name;  // empty: the key's default value
    DWORD type = 0;
    std::vector<BYTE> data;  // the bytes as Windows keeps them (REG_SZ: UTF-16LE with its NUL)
};

class Key {
public:
    explicit Key(std::u16string name) : name_(std::move(name)) {}

    const std::u16string &name() const { return name_; }

    Key *child(std::u16string_view name) const;
    // The child of that name, created when missing; `created` tells which happened.
    Key &childOrCreate(std::u16string_view name, bool &created);
    bool removeChild(std::u16string_view name);
    // Children ordered by name, ignoring case (the order RegEnumKeyEx reports).
    std::vector<const Key *> children() const;
    bool hasChildren() const { return !children_.empty(); }

    const Value *value(std::u16string_view name) const;
    // Values in the order they were first set.
    const std::vector<Value> &values() const { return values_; }
    // Returns false when the value already held exactly this type and data.
    bool setValue(std::u16string_view name, DWORD type, std::vector<BYTE> data);
    bool removeValue(std::u16string_view name);

private:
    std::u16string name_;
    std::vector<Value> values_;
    std::map<std::u16string, std::unique_ptr<Key>, NameLess> children_;
};

enum class Root {
    ClassesRoot,
    CurrentUser,
    LocalMachine
};
constexpr Root kRoots[] = {Root::ClassesRoot, Root::CurrentUser, Root::LocalMachine};

std::u16string_view rootName(Root root);
// Accepts the full names and the short forms HKCR, HKCU and HKLM, ignoring case.
std::optional<Root> rootFromName(std::u16string_view name);

class Tree {
public:
    Tree();
    Key &root(Root root) { return *roots_[static_cast<size_t>(root)]; }
    const Key &root(Root root) const { return *roots_[static_cast<size_t>(root)]; }

    // The key at that path below a root, or null when some part is missing.
    Key *find(Root root, const std::vector<std::u16string> &path) const;

private:
    std::unique_ptr<Key> roots_[3];
};

// Copies every key and value of `top` into `base`; a value of `top` replaces the value of the
// same name in `base`.
void overlay(Tree &base, const Tree &top);

// Splits "A\B\C" into its parts. Returns nothing for an empty part or a leading backslash
// (one trailing backslash is tolerated); an empty text gives an empty path.
std::optional<std::vector<std::u16string>> splitKeyPath(std::u16string_view path);

// Whether a key or value name can be kept in the registry file: no control characters (a line
// break would end the line that holds it) and no unpaired surrogates.
bool storableName(std::u16string_view name);

// UTF-16 code units as the registry keeps them (little-endian bytes) and back; an odd last
// byte is no code unit.
std::vector<BYTE> unitBytes(std::u16string_view text);
std::u16string unitsOf(const std::vector<BYTE> &data);

// Windows' limits. The API and the file reader keep them alike, so the file only ever holds what
// the API could have made, and no walk over the tree goes deeper than kMaxKeyDepth.
inline constexpr size_t kMaxKeyNameLength = 255;    // one part of a key path
inline constexpr size_t kMaxKeyDepth = 512;         // parts below a root key
inline constexpr size_t kMaxKeyPathLength = 32767;  // a path below its root, backslashes included
inline constexpr size_t kMaxValueNameLength = 16383;

// What makes a key path below a root, or a value name, one the registry refuses (a short text
// for error messages); nothing when it is fine.
std::optional<std::string> keyPathFault(std::span<const std::u16string> parts);
std::optional<std::string> valueNameFault(std::u16string_view name);
// The text both give for a name storableName refuses.
inline constexpr std::string_view kRefusedCharacters =
    "a name with characters the registry refuses (control characters, unpaired surrogates or bytes "
    "that are not UTF-8)";

// REG_SZ data as the registry stores it (UTF-16LE, NUL-terminated) and back.
std::vector<BYTE> stringData(std::u16string_view text);
// The text of REG_SZ data when it is a plain NUL-terminated string, nothing otherwise.
std::optional<std::u16string> plainString(const std::vector<BYTE> &data);

}  // namespace com::registry
