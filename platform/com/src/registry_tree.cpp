/*
 * Builds the in-memory registry: three root keys, each owning a tree of child keys, with typed
 * values on every key. Keys hold their children in a map sorted ignoring case and their values in
 * a list kept in insertion order. Lookups match names ignoring case, but names keep the case they
 * were given when created. Free functions cover root names, merging one tree into another,
 * splitting and checking key paths against Windows limits, and converting text to and from the
 * little-endian UTF-16 bytes that REG_SZ data holds.
 */
#include "registry_tree.h"

#include <algorithm>

namespace com::registry {

Key *Key::child(std::u16string_view name) const
{
    // NameLess is transparent, so the string_view is looked up without building a string.
    auto it = children_.find(name);
    return it == children_.end() ? nullptr : it->second.get();
}

Key &Key::childOrCreate(std::u16string_view name, bool &created)
{
    auto it = children_.find(name);
    created = it == children_.end();
    if (created) {
        // The map key and the Key's own name are built from the same text.
        it = children_.emplace(std::u16string(name), std::make_unique<Key>(std::u16string(name)))
                 .first;
    }
    return *it->second;
}

bool Key::removeChild(std::u16string_view name)
{
    auto it = children_.find(name);
    if (it == children_.end()) return false;
    children_.erase(it);
    return true;
}

std::vector<const Key *> Key::children() const
{
    std::vector<const Key *> out;
    out.reserve(children_.size());
    // The map is already ordered by NameLess, so the list comes out sorted ignoring case.
    for (const auto &entry : children_)
        out.push_back(entry.second.get());
    return out;
}

const Value *Key::value(std::u16string_view name) const
{
    // A linear search: the values list is kept in insertion order, not sorted.
    auto it = std::find_if(values_.begin(), values_.end(), [&](const Value &v) {
        return detail::equalsIgnoringCase(v.name, name);
    });
    return it == values_.end() ? nullptr : &*it;
}

bool Key::setValue(std::u16string_view name, DWORD type, std::vector<BYTE> data)
{
    auto it = std::find_if(values_.begin(), values_.end(), [&](const Value &v) {
        return detail::equalsIgnoringCase(v.name, name);
    });
    if (it == values_.end()) {
        values_.push_back(Value{std::u16string(name), type, std::move(data)});
        return true;
    }
    // Callers use the false result to report that nothing changed. When a value is replaced, the
    // name keeps its first spelling; setting "Foo" after "FOO" leaves the name "FOO".
    if (it->type == type && it->data == data) return false;
    it->type = type;
    it->data = std::move(data);
    return true;
}

bool Key::removeValue(std::u16string_view name)
{
    auto it = std::find_if(values_.begin(), values_.end(), [&](const Value &v) {
        return detail::equalsIgnoringCase(v.name, name);
    });
    if (it == values_.end()) return false;
    values_.erase(it);
    return true;
}

std::u16string_view rootName(Root root)
{
    switch (root) {
    case Root::ClassesRoot: return u"HKEY_CLASSES_ROOT";
    case Root::CurrentUser: return u"HKEY_CURRENT_USER";
    case Root::LocalMachine: return u"HKEY_LOCAL_MACHINE";
    }
    // Only reached for a value outside the three enumerators.
    return u"";
}

std::optional<Root> rootFromName(std::u16string_view name)
{
    static constexpr std::u16string_view shortNames[] = {u"HKCR", u"HKCU", u"HKLM"};
    // shortNames follows kRoots' order, so index i pairs each short form with its full name.
    for (size_t i = 0; i < 3; ++i) {
        if (detail::equalsIgnoringCase(name, rootName(kRoots[i])) ||
            detail::equalsIgnoringCase(name, shortNames[i])) {
            return kRoots[i];
        }
    }
    return std::nullopt;
}

Tree::Tree()
{
    for (Root r : kRoots)
        roots_[static_cast<size_t>(r)] = std::make_unique<Key>(std::u16string(rootName(r)));
}

Key *Tree::find(Root r, const std::vector<std::u16string> &path) const
{
    // An empty path gives the root itself.
    Key *key = roots_[static_cast<size_t>(r)].get();
    for (const auto &part : path) {
        key = key->child(part);
        if (!key) return nullptr;
    }
    return key;
}

namespace {

// Recursion goes as deep as `top`'s tree. Values and keys that only `base` holds are kept, and an
// existing key keeps base's spelling of its name.
void overlayKey(Key &base, const Key &top)
{
    for (const Value &value : top.values())
        base.setValue(value.name, value.type, value.data);
    bool created = false;
    for (const Key *child : top.children())
        overlayKey(base.childOrCreate(child->name(), created), *child);
}

}  // namespace

void overlay(Tree &base, const Tree &top)
{
    for (const Root r : kRoots)
        overlayKey(base.root(r), top.root(r));
}

std::optional<std::vector<std::u16string>> splitKeyPath(std::u16string_view path)
{
    std::vector<std::u16string> parts;
    if (path.empty()) return parts;
    // One trailing backslash is dropped before splitting, so "A\B\" gives A and B. A lone "\"
    // becomes empty and then fails as an empty part.
    if (path.back() == u'\\') path.remove_suffix(1);
    size_t start = 0;
    while (true) {
        const size_t end = path.find(u'\\', start);
        const auto part =
            path.substr(start, end == std::u16string_view::npos ? path.npos : end - start);
        // Catches a leading backslash ("\A") and a doubled one ("A\\B").
        if (part.empty()) return std::nullopt;
        parts.emplace_back(part);
        if (end == std::u16string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

bool storableName(std::u16string_view name)
{
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c < 0x20) return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A high surrogate must be followed directly by a low one; the pair is accepted and
            // both units are skipped.
            if (i + 1 >= name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> keyPathFault(std::span<const std::u16string> parts)
{
    if (parts.size() > kMaxKeyDepth) {
        return "a key nested deeper than " + std::to_string(kMaxKeyDepth) + " levels";
    }
    // Parts minus one counts the separating backslashes, so Software and A give 1 + 8 + 1 = 10.
    size_t length = parts.empty() ? 0 : parts.size() - 1;  // the backslashes
    for (const auto &part : parts) {
        if (part.size() > kMaxKeyNameLength) {
            return "a key name longer than " + std::to_string(kMaxKeyNameLength) + " characters";
        }
        if (!storableName(part)) return std::string(kRefusedCharacters);
        length += part.size();
    }
    if (length > kMaxKeyPathLength) {
        return "a key path longer than " + std::to_string(kMaxKeyPathLength) + " characters";
    }
    return std::nullopt;
}

std::optional<std::string> valueNameFault(std::u16string_view name)
{
    if (name.size() > kMaxValueNameLength) {
        return "a value name longer than " + std::to_string(kMaxValueNameLength) + " characters";
    }
    if (!storableName(name)) return std::string(kRefusedCharacters);
    return std::nullopt;
}

std::vector<BYTE> unitBytes(std::u16string_view text)
{
    std::vector<BYTE> data;
    // Room for the terminating NUL that stringData appends.
    data.reserve((text.size() + 1) * 2);
    for (char16_t c : text) {
        data.push_back(static_cast<BYTE>(c & 0xFF));
        data.push_back(static_cast<BYTE>(c >> 8));
    }
    return data;
}

std::u16string unitsOf(const std::vector<BYTE> &data)
{
    // size / 2 drops an odd last byte.
    std::u16string text(data.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    return text;
}

std::vector<BYTE> stringData(std::u16string_view text)
{
    std::vector<BYTE> data = unitBytes(text);
    data.push_back(0);
    data.push_back(0);
    return data;
}

std::optional<std::u16string> plainString(const std::vector<BYTE> &data)
{
    // At least the two bytes of the NUL are needed, and odd sizes are refused.
    if (data.size() < 2 || data.size() % 2 != 0) return std::nullopt;
    std::u16string text;
    // The last unit is left out of the loop; a zero unit before it means the text has an embedded
    // NUL and is refused.
    for (size_t i = 0; i + 2 < data.size(); i += 2) {
        const auto c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == 0) return std::nullopt;
        text.push_back(c);
    }
    // For example, bytes 68,00,69,00,00,00 give "hi", while 00,00 alone gives an empty text.
    if (data[data.size() - 2] != 0 || data[data.size() - 1] != 0) return std::nullopt;
    return text;
}

}  // namespace com::registry
