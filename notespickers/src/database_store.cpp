/*
 * Keeps a tree of folders and database entries in arena blocks that the store owns, so nodes and
 * their text stay until Reset or destruction. Each folder's FolderIndex finds sub-folders by name
 * and entries by title without regard to case, and fixes the link order: sub-folders first, then
 * entries, each in folded order. AddDatabaseEntry splits a path at backslashes into folders and an
 * entry; EntryPath rebuilds the path from the parents.
 */
#include "database_store.h"

#include <algorithm>
#include <map>
#include <new>

#include "picker_text.h"
#include "win/case_folding.h"
#include "win/text_codecs.h"

namespace pickers {

namespace {

// Titles and hints are cut to one byte under their sizes; a path that reaches kPathBytes is left
// out.
constexpr std::size_t kPathBytes = 256;
constexpr std::size_t kTitleBytes = 512;
constexpr std::size_t kHintBytes = 1024;

// Names and titles compare without regard to case, by the suite's one folding rule.
struct IgnoringCase {
    bool operator()(const std::u16string &a, const std::u16string &b) const
    {
        return win::text::CompareIgnoringCase(a, b) < 0;
    }
};

// Rounds up to a multiple of the strictest fundamental alignment: with an alignment of 16, 17
// bytes become 32 and 32 stays 32.
std::size_t Aligned(std::size_t bytes)
{
    constexpr std::size_t alignment = alignof(std::max_align_t);
    return (bytes + alignment - 1) / alignment * alignment;
}

}  // namespace

// Folder names are unique; entries sit in a multimap so that databases with equal titles can
// coexist.
struct FolderIndex {
    std::map<std::u16string, StoreNode *, IgnoringCase> folders;
    std::multimap<std::u16string, StoreNode *, IgnoringCase> entries;
};

DatabaseStore::DatabaseStore()
{
    // On failure blocks_ stays empty, which Allocate and Reset treat as a store that can hold
    // nothing.
    try {
        blocks_.reserve(kTableGrowth);
        blocks_.push_back(new char[kBlockSize]);
    } catch (const std::bad_alloc &) {
        return;  // no root: nothing can be added
    }
    BuildRoot();
}

DatabaseStore::~DatabaseStore()
{
    for (char *block : blocks_)
        delete[] block;
}

void DatabaseStore::BuildRoot()
{
    // Rewinds to the start of the first block; clearing indexes_ drops every folder index along
    // with the discarded nodes.
    current_ = 0;
    used_ = 0;
    indexes_.clear();
    root_ = nullptr;
    StoreNode *root = NewNode(nullptr, StoreNodeKind::Folder);
    if (root) root->name = CopyText("\\");
    root_ = root;
}

void DatabaseStore::FreeBlocksAfterFirst()
{
    for (std::size_t i = 1; i < blocks_.size(); ++i)
        delete[] blocks_[i];
    blocks_.resize(std::min<std::size_t>(blocks_.size(), 1));
}

void DatabaseStore::Reset()
{
    if (blocks_.empty()) return;
    FreeBlocksAfterFirst();
    BuildRoot();
}

void *DatabaseStore::AddBlock(std::size_t bytes, bool current)
{
    try {
        if (blocks_.size() == blocks_.capacity()) blocks_.reserve(blocks_.size() + kTableGrowth);
        char *block = new char[bytes];
        // A new current block abandons whatever was left of the previous one.
        if (current) {
            blocks_.push_back(block);
            current_ = blocks_.size() - 1;
            used_ = 0;
        } else {
            // A block of its own goes below the current one, which stays current.
            blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(current_), block);
            ++current_;
        }
        return block;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void *DatabaseStore::Allocate(std::size_t bytes)
{
    if (blocks_.empty()) return nullptr;
    // Requests of kOwnBlockFrom bytes or more bypass the shared block and get a block of their
    // own.
    if (bytes >= kOwnBlockFrom) return AddBlock(bytes, false);
    bytes = Aligned(bytes);
    if (used_ + bytes > kBlockSize && !AddBlock(kBlockSize, true)) return nullptr;
    void *memory = blocks_[current_] + used_;
    used_ += bytes;
    return memory;
}

const char *DatabaseStore::CopyText(std::string_view text)
{
    auto *copy = static_cast<char *>(Allocate(text.size() + 1));
    if (!copy) return nullptr;
    text.copy(copy, text.size());
    copy[text.size()] = '\0';
    return copy;
}

// Nodes are placed into arena memory and never destroyed one by one; a folder also gets a
// FolderIndex owned by indexes_.
StoreNode *DatabaseStore::NewNode(StoreNode *parent, StoreNodeKind kind)
{
    void *memory = Allocate(sizeof(StoreNode));
    if (!memory) return nullptr;
    auto *node = new (memory) StoreNode{parent,  nullptr, nullptr, kind,    nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr};
    if (kind == StoreNodeKind::Folder) {
        try {
            indexes_.push_back(std::make_unique<FolderIndex>());
        } catch (const std::bad_alloc &) {
            return nullptr;
        }
        node->index = indexes_.back().get();
    }
    return node;
}

namespace {

// Links node into folder's chain before `before`, or at the end when it is null.
void LinkBefore(StoreNode *folder, StoreNode *node, StoreNode *before)
{
    // The node takes over the previous link of before; with no predecessor it becomes the folder's
    // first child.
    if (before) {
        node->next = before;
        node->previous = before->previous;
        before->previous = node;
    } else {
        node->previous = folder->lastChild;
        folder->lastChild = node;
    }
    if (node->previous)
        node->previous->next = node;
    else
        folder->firstChild = node;
}

}  // namespace

StoreNode *DatabaseStore::FindOrAddFolder(StoreNode *folder, std::string_view name)
{
    if (!folder || !folder->index) return nullptr;
    FolderIndex &index = *folder->index;
    std::u16string key = win::text::AnsiToUtf16(name);
    const auto found = index.folders.lower_bound(key);
    // lower_bound gives the first key not below key; if key is not below it either, the two match
    // under folding, so Mail finds mail.
    if (found != index.folders.end() && !IgnoringCase()(key, found->first)) return found->second;

    StoreNode *node = NewNode(folder, StoreNodeKind::Folder);
    if (!node || !(node->name = CopyText(name))) return nullptr;
    // Sub-folders come before the entries of the folder.
    StoreNode *before = found != index.folders.end() ? found->second
                        : index.entries.empty()      ? nullptr
                                                     : index.entries.begin()->second;
    // The new folder lands before the folder that follows it in order, else before the first
    // entry, else at the end.
    LinkBefore(folder, node, before);
    index.folders.emplace_hint(found, std::move(key), node);
    return node;
}

StoreNode *DatabaseStore::AddEntry(StoreNode *folder, std::string_view title)
{
    if (!folder || !folder->index) return nullptr;
    FolderIndex &index = *folder->index;
    std::u16string key = win::text::AnsiToUtf16(title);
    // With equal titles lower_bound points at the first of them, so the new entry goes ahead of
    // its namesakes.
    const auto found = index.entries.lower_bound(key);

    StoreNode *node = NewNode(folder, StoreNodeKind::OtherFile);
    if (!node || !(node->title = CopyText(title))) return nullptr;
    LinkBefore(folder, node, found != index.entries.end() ? found->second : nullptr);
    index.entries.emplace_hint(found, std::move(key), node);
    return node;
}

// Only the text after the last dot counts: a.b.NTF is a Template, and a name with no dot is an
// OtherFile.
StoreNodeKind EntryKind(std::string_view fileName)
{
    const auto dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return StoreNodeKind::OtherFile;
    const std::u16string extension = win::text::AnsiToUtf16(fileName.substr(dot + 1));
    if (win::text::CompareIgnoringCase(extension, u"ntf") == 0) return StoreNodeKind::Template;
    if (win::text::CompareIgnoringCase(extension, u"nsf") == 0) return StoreNodeKind::Database;
    return StoreNodeKind::OtherFile;
}

StoreNode *AddDatabaseEntry(DatabaseStore &store, std::u16string_view filePath,
                            std::u16string_view title, std::u16string_view hint)
{
    const std::string path = ToAnsi(filePath);
    if (path.size() >= kPathBytes) return nullptr;

    StoreNode *folder = store.Root();
    std::size_t start = 0;
    // For apps\crm\crm.nsf the loop finds or adds apps, then crm below it, leaving crm.nsf;
    // folders added before a later failure stay.
    for (auto slash = path.find('\\'); slash != std::string::npos; slash = path.find('\\', start)) {
        folder = store.FindOrAddFolder(folder, std::string_view(path).substr(start, slash - start));
        if (!folder) return nullptr;
        start = slash + 1;
    }
    const std::string_view fileName = std::string_view(path).substr(start);

    StoreNode *entry = store.AddEntry(folder, ToAnsi(title, kTitleBytes));
    if (!entry) return nullptr;
    entry->kind = EntryKind(fileName);
    entry->name = store.CopyText(fileName);
    entry->hint = store.CopyText(ToAnsi(hint, kHintBytes));
    return entry;
}

std::optional<std::string> EntryPath(const StoreNode *node, std::size_t limit)
{
    std::vector<const char *> names;
    std::size_t length = 0;
    for (; node; node = node->parent) {
        // Names built by AddDatabaseEntry hold no backslash, so the root, whose name is one, is
        // where the walk stops.
        if (node->name && node->name[0] == '\\') break;  // the root adds nothing
        const std::string_view name = node->name ? node->name : "";
        length += name.size() + (names.empty() ? 0 : 1);
        names.push_back(node->name ? node->name : "");
    }
    // The path must be shorter than limit: for crm.nsf in folder apps, length is 7 + 4 + 1 = 12,
    // so a limit of 12 gives nullopt.
    if (length >= limit) return std::nullopt;
    std::string path;
    path.reserve(length);
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty() || it != names.rbegin()) path += '\\';
        path += *it;
    }
    return path;
}

}  // namespace pickers
