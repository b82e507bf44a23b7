// The database store on its own: paths read back as they went in, kinds from extensions, and
// the block memory keeping every text intact across blocks, large texts and resets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database_store.h"

namespace pickers_test {
namespace {

using pickers::AddDatabaseEntry;
using pickers::DatabaseStore;
using pickers::EntryPath;
using pickers::StoreNode;
using pickers::StoreNodeKind;

// Each byte is widened on its own, which is enough for the ASCII texts used here.
std::u16string Ascii(const std::string &text) { return std::u16string(text.begin(), text.end()); }

// Wraps AddDatabaseEntry with a placeholder title and hint and returns the new entry node; the
// tests treat a null result as failure.
StoreNode *Add(DatabaseStore &store, const std::string &path, const std::string &title = "t",
               const std::string &hint = "h")
{
    return AddDatabaseEntry(store, Ascii(path), Ascii(title), Ascii(hint));
}

// Every entry below folder, depth first in the stored order.
void CollectEntries(const StoreNode *folder, std::vector<const StoreNode *> &entries)
{
    // Children are walked through the firstChild and next links, so the order is the order in
    // which the store links them.
    for (const StoreNode *child = folder->firstChild; child; child = child->next) {
        if (child->IsEntry())
            entries.push_back(child);
        else
            CollectEntries(child, entries);
    }
}

TEST(DatabaseStoreTest, AnEntrysPathReadsBackAsItWasAdded)
{
    DatabaseStore store;
    // Leading, doubled and trailing separators, and a name with no folder, must all read back
    // exactly, so empty path parts have to be kept.
    for (const std::string path : {"a.nsf", "apps\\orders.nsf", "a\\b\\c\\d.ntf", "\\leading.nsf",
                                   "double\\\\gap.nsf", "trailing\\", "readme"}) {
        SCOPED_TRACE(path);
        const StoreNode *entry = Add(store, path);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(EntryPath(entry, 260), path);
    }
}

TEST(DatabaseStoreTest, EntryPathGivesNothingWhenThePathNeedsTheLimit)
{
    DatabaseStore store;
    const StoreNode *entry = Add(store, "folder\\file.nsf");  // 15 bytes
    // The limit counts the terminating NUL: 15 bytes need 16, and at 15 or less EntryPath gives
    // nullopt rather than a cut path.
    EXPECT_EQ(EntryPath(entry, 16), "folder\\file.nsf");
    EXPECT_EQ(EntryPath(entry, 15), std::nullopt);
    EXPECT_EQ(EntryPath(entry, 1), std::nullopt);
}

TEST(DatabaseStoreTest, TheKindComesFromTheLastExtensionIgnoringCase)
{
    const struct {
        const char *fileName;
        StoreNodeKind kind;
    } cases[] = {
        {"x.ntf", StoreNodeKind::Template},      {"x.NTF", StoreNodeKind::Template},
        {"x.Nsf", StoreNodeKind::Database},      {"a.ntf.nsf", StoreNodeKind::Database},
        {"x.nsf.bak", StoreNodeKind::OtherFile}, {"x.box", StoreNodeKind::OtherFile},
        {"readme", StoreNodeKind::OtherFile},    {"x.", StoreNodeKind::OtherFile},
        {"nsf", StoreNodeKind::OtherFile},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fileName);
        EXPECT_EQ(pickers::EntryKind(c.fileName), c.kind);
    }
}

TEST(DatabaseStoreTest, TextsStayIntactAcrossBlocksLargeTextsAndResets)
{
    DatabaseStore store;
    // The second round fills the same store after Reset, to check that memory reused after a reset
    // still keeps every text intact.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Long hints take blocks of their own between the nodes and short texts.
        const int count = 3000;
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            // Every third hint, where i % 3 == 0, is over 1010 characters, so large texts are
            // mixed in with short ones.
            const std::string hint = i % 3 ? "short " + n : std::string(1010, 'h') + n;
            ASSERT_NE(
                Add(store, "f" + std::to_string(i % 37) + "\\d" + n + ".nsf", "title " + n, hint),
                nullptr);
        }
        std::vector<const StoreNode *> entries;
        CollectEntries(store.Root(), entries);
        ASSERT_EQ(entries.size(), static_cast<std::size_t>(count));
        for (const StoreNode *entry : entries) {
            // Each title is "title " plus the number; substr(6) strips that six-character prefix
            // to recover i, so the checks do not depend on the stored order.
            const std::string n = std::string(entry->title).substr(6);
            const int i = std::stoi(n);
            EXPECT_EQ(EntryPath(entry, 260), "f" + std::to_string(i % 37) + "\\d" + n + ".nsf");
            EXPECT_EQ(entry->hint, i % 3 ? "short " + n : std::string(1010, 'h') + n);
        }
        store.Reset();
        // After Reset the root has no children and keeps its name.
        EXPECT_EQ(store.Root()->firstChild, nullptr);
        EXPECT_STREQ(store.Root()->name, "\\");
    }
}

}  // namespace
}  // namespace pickers_test
