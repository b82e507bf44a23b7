// Profile documents: the settings DbOutfitter writes (a text, a list, an empty list), stored
// by Save and read back by nsfadmin; the same document on every fetch.
#include "domino_fixture.h"

using namespace domino_test;

namespace {

class ProfileDocumentTest : public DominoTest {
protected:
    // Every test begins with Orders at apps/orders.nsf open. The path is kept so nsfadmin can read
    // the file.
    void SetUp() override
    {
        DominoTest::SetUp();
        file = createDatabase("", "apps/orders.nsf", "Orders");
        database = open("", "apps/orders.nsf");
        ASSERT_TRUE(database);
    }

    Ref<IDocument> fetch(const std::string &name, const char *key = nullptr)
    {
        Text nameText(name);
        // The key's Text lives for the whole call. A null key fetches the unkeyed profile.
        std::unique_ptr<Text> keyText(key ? new Text(key) : nullptr);
        IDocument *document = nullptr;
        EXPECT_EQ(database->GetProfileDocument(nameText.bstr, keyText ? keyText->bstr : nullptr,
                                               &document),
                  S_OK)
            << errorDescription();
        return Ref<IDocument>(document);
    }

    // Reads an item and converts its values with takeTexts, which expects a zero-based array of
    // BSTRs.
    std::vector<std::string> values(IDocument *document, const std::string &name)
    {
        Text nameText(name);
        VARIANT result;
        VariantInit(&result);
        EXPECT_EQ(document->GetItemValue(nameText.bstr, &result), S_OK);
        return takeTexts(result);
    }

    fs::path file;
    Ref<IDatabase> database;
};

TEST_F(ProfileDocumentTest, SavedItemsAreWhatNsfadminReads)
{
    Ref<IDocument> settings = fetch("Tavo Nastavitve");
    ASSERT_TRUE(settings);
    Ref<IItem> host =
        replaceItem(settings.get(), "MSSInfoserverHost", textValue("mail01.acme.example"));
    Ref<IItem> descriptions =
        replaceItem(settings.get(), "TavoDescs", textList({"Invoice", "Offer", "Čistopis"}));
    // An empty list and an empty text are distinct values, and both must be stored.
    Ref<IItem> none = replaceItem(settings.get(), "RDName", textList({}));
    Ref<IItem> server = replaceItem(settings.get(), "MSSInfoServer", textValue(""));

    // The item objects tell what was written.
    BSTR itemText = nullptr;
    ASSERT_EQ(descriptions->get_Name(&itemText), S_OK);
    EXPECT_EQ(take(itemText), "TavoDescs");
    ASSERT_EQ(descriptions->get_Text(&itemText), S_OK);
    // get_Text joins the list's texts with semicolons.
    EXPECT_EQ(take(itemText), "Invoice;Offer;Čistopis");
    VARIANT itemValues;
    ASSERT_EQ(none->get_Values(&itemValues), S_OK);
    EXPECT_THAT(takeTexts(itemValues), ::testing::IsEmpty());

    VARIANT_BOOL saved = VARIANT_FALSE;
    // The description is printed if Save fails, and saved must also report success.
    ASSERT_EQ(settings->Save(TRUE, FALSE, TRUE, &saved), S_OK) << errorDescription();
    EXPECT_EQ(saved, VARIANT_TRUE);

    const std::string stored = nsfadminProfile(file, "Tavo Nastavitve");
    EXPECT_THAT(stored, ::testing::HasSubstr("MSSInfoserverHost (text"));
    EXPECT_THAT(stored, ::testing::HasSubstr("\"mail01.acme.example\""));
    EXPECT_THAT(stored, ::testing::HasSubstr("\"Invoice\", \"Offer\", \"Čistopis\""));
    // An empty text list prints nothing after the colon, so the line ends right there.
    EXPECT_THAT(stored, ::testing::ContainsRegex("RDName \\(text list[^)]*\\):\n"));
    // An empty text still prints as a pair of quotes, unlike the empty list above.
    EXPECT_THAT(stored, ::testing::ContainsRegex("MSSInfoServer \\(text[^)]*\\): \"\"\n"));
}

TEST_F(ProfileDocumentTest, ReadsBackWhatWasReplaced)
{
    Ref<IDocument> settings = fetch("Tavo Nastavitve");
    // The list is passed as VARIANT cells, the late-bound layout.
    replaceItem(settings.get(), "TavoDescs", textList({"a", "b"}, true));
    replaceItem(settings.get(), "TavoLang", textValue("1"));
    EXPECT_EQ(values(settings.get(), "tavodescs"), (std::vector<std::string>{"a", "b"}))
        << "item names ignore case";
    EXPECT_EQ(values(settings.get(), "TavoLang"), (std::vector<std::string>{"1"}));
    // Reading an absent item succeeds and yields a single empty text, not an empty list.
    EXPECT_EQ(values(settings.get(), "Absent"), (std::vector<std::string>{""}));
    // Replacing an item overwrites its old value rather than appending to it.
    replaceItem(settings.get(), "TavoLang", textValue("0"));
    EXPECT_EQ(values(settings.get(), "TavoLang"), (std::vector<std::string>{"0"}))
        << "the item holds exactly the new value";
    Text absent("Absent"), present("TAVOLANG");
    VARIANT_BOOL has = VARIANT_TRUE;
    ASSERT_EQ(settings->HasItem(absent.bstr, &has), S_OK);
    EXPECT_EQ(has, VARIANT_FALSE);
    ASSERT_EQ(settings->HasItem(present.bstr, &has), S_OK);
    EXPECT_EQ(has, VARIANT_TRUE);
}

TEST_F(ProfileDocumentTest, TheSameNameAndKeyGiveTheSameDocument)
{
    Ref<IDocument> first = fetch("Tavo Nastavitve");
    replaceItem(first.get(), "TavoLang", textValue("1"));  // not saved yet
    // Profile names ignore case, and a second fetch returns the very same object, with its unsaved
    // change.
    Ref<IDocument> second = fetch("TAVO NASTAVITVE");
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(values(second.get(), "TavoLang"), (std::vector<std::string>{"1"}));

    // A key makes a separate profile that shares no items with the unkeyed one.
    Ref<IDocument> keyed = fetch("Tavo Nastavitve", "CN=Ana Admin/O=Acme");
    EXPECT_NE(keyed.get(), first.get());
    Text name("TavoLang");
    VARIANT_BOOL has = VARIANT_TRUE;
    ASSERT_EQ(keyed->HasItem(name.bstr, &has), S_OK);
    EXPECT_EQ(has, VARIANT_FALSE);

    // Released and fetched again: the unsaved change is still the database object's.
    first.reset();
    // Both references to the profile are gone here, while the database object is still alive.
    second.reset();
    Ref<IDocument> again = fetch("Tavo Nastavitve");
    EXPECT_EQ(values(again.get(), "TavoLang"), (std::vector<std::string>{"1"}));
}

}  // namespace
