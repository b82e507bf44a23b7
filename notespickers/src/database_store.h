// The database store: a compact tree of the folders and database entries of one server, kept
// in large memory blocks. Each folder keeps its sub-folders sorted by name and its entries
// sorted by title, both ignoring case; an index per folder finds the place of a new node, so
// that filling a folder of n entries costs n log n, not n squared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pickers {

// Also the image index of the tree icons.
enum class StoreNodeKind : uint8_t {
    None = 0,
    Server = 1,
    Folder = 2,
    Template = 3,
    Database = 4,
    OtherFile = 5,
};

struct FolderIndex;

struct StoreNode {
    StoreNode *parent;
    StoreNode *next;      // the next node under the same parent
    StoreNode *previous;  // lets a node be placed before another at once
    StoreNodeKind kind;
    StoreNode *firstChild;  // folders: sub-folders first, then entries
    StoreNode *lastChild;
    const char *title;   // entries: ANSI, may be empty
    const char *name;    // folders: the name; entries: the file name
    const char *hint;    // entries: the hint text
    FolderIndex *index;  // folders: where new children go

    bool IsEntry() const { return kind >= StoreNodeKind::Template; }
};

class DatabaseStore {
public:
    static constexpr std::size_t kBlockSize = 16384;
    static constexpr std::size_t kOwnBlockFrom = 1024;
    static constexpr std::size_t kTableGrowth = 1024;

    DatabaseStore();
    ~DatabaseStore();
    DatabaseStore(const DatabaseStore &) = delete;
    DatabaseStore &operator=(const DatabaseStore &) = delete;

    // The folder named "\" above everything; null when the first block could not be had.
    StoreNode *Root() const { return root_; }
    // Frees every block but the first and rebuilds the empty root in it.
    void Reset();

    // The sorted insertion under folder: a sub-folder by name (an existing one whose name
    // compares equal is returned instead), or an entry by title (never merged; a new entry
    // stands before the entries of an equal title). Null when memory ran out.
    StoreNode *FindOrAddFolder(StoreNode *folder, std::string_view name);
    StoreNode *AddEntry(StoreNode *folder, std::string_view title);

    // A NUL-terminated copy of text in the store's memory; null when memory ran out.
    const char *CopyText(std::string_view text);

private:
    void *Allocate(std::size_t bytes);
    void *AddBlock(std::size_t bytes, bool current);
    StoreNode *NewNode(StoreNode *parent, StoreNodeKind kind);
    void BuildRoot();
    void FreeBlocksAfterFirst();

    std::vector<char *> blocks_;  // the block table; capacity grows by kTableGrowth
    std::size_t current_ = 0;     // index of the current block
    std::size_t used_ = 0;        // bytes used in the current block
    StoreNode *root_ = nullptr;
    std::vector<std::unique_ptr<FolderIndex>> indexes_;
};

// Inserts an entry and any missing folders of its backslash-separated path. The texts are
// converted to ANSI in buffers of 256 (path), 512 (title) and 1024 (hint) bytes. Null when
// memory ran out, or when the path does not fit its buffer (a cut path would name another
// file).
StoreNode *AddDatabaseEntry(DatabaseStore &store, std::u16string_view filePath,
                            std::u16string_view title, std::u16string_view hint);

// The backslash-separated path from the top folder down to node; nothing when it would need
// limit bytes or more.
std::optional<std::string> EntryPath(const StoreNode *node, std::size_t limit);

// The kind of an entry from the extension of its file name.
StoreNodeKind EntryKind(std::string_view fileName);

}  // namespace pickers
