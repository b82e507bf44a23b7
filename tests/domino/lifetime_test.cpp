// A database object holds its database open until its last reference goes, documents
// included; then the file is free to be replaced and the module can be unloaded.
#include "domino_fixture.h"

using namespace domino_test;

namespace {

TEST_F(DominoTest, TheLastReleaseClosesTheDatabase)
{
    const auto file = createDatabase("", "apps/orders.nsf", "Orders");
    Ref<IDatabase> database = open("", "apps/orders.nsf");
    ASSERT_TRUE(database);
    EXPECT_TRUE(fileIsOpen(file));

    Text name("Tavo Nastavitve");
    IDocument *document = nullptr;
    ASSERT_EQ(database->GetProfileDocument(name.bstr, nullptr, &document), S_OK);
    Ref<IDocument> settings(document);
    database.reset();
    EXPECT_TRUE(fileIsOpen(file)) << "the document still holds its database";
    settings.reset();
    EXPECT_FALSE(fileIsOpen(file));

    // Replaced by another database of the same name, which the next object opens.
    fs::remove(file);
    createDatabase("", "apps/orders.nsf", "Orders, replaced");
    Ref<IDatabase> replaced = open("", "apps/orders.nsf");
    ASSERT_TRUE(replaced);
    EXPECT_EQ(title(replaced.get()), "Orders, replaced");
}

TEST_F(DominoTest, TheModuleUnloadsOnceEveryObjectIsReleased)
{
    createDatabase("", "apps/orders.nsf", "Orders");
    Ref<IDatabase> database = open("", "apps/orders.nsf");
    CoFreeUnusedLibraries();
    EXPECT_TRUE(moduleLoaded());
    database.reset();
    session.reset();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(moduleLoaded());
}

}  // namespace
