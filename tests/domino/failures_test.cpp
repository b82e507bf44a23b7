// Failing calls: a failure HRESULT and a description that names the database and the problem
// as one sentence, which DbOutfitter shows as it stands.
#include "domino_fixture.h"

#include "notes/fault_injection.h"

using namespace domino_test;

namespace {

// One case for a GetDatabase that must fail: a display name, the server and path passed in, and
// the exact description expected.
struct OpenFailure {
    const char *name;
    const char *server;
    const char *path;
    const char *description;
};

// gtest calls this to print a case, so failures show the case's name instead of raw bytes.
void PrintTo(const OpenFailure &c, std::ostream *os) { *os << c.name; }

class OpenFailures : public DominoTest, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(OpenFailures, ExplainWhichDatabaseAndWhatWentWrong)
{
    // A database the user may not open at all: created by another user, no access for others.
    createDatabase("", "finance/budget.nsf", "Budget", "", ACLLEVEL_NOACCESS);
    // The database made above exists in every case but is only opened by the NotAuthorized case.
    const auto &c = GetParam();
    Text server(c.server), path(c.path);
    // A non-null sentinel shows that the failing call writes null to the out parameter itself,
    // rather than just leaving it untouched.
    IDatabase *database = reinterpret_cast<IDatabase *>(this);  // must come back null
    const HRESULT hr = session->GetDatabase(server.bstr, path.bstr, VARIANT_FALSE, &database);
    EXPECT_TRUE(FAILED(hr));
    EXPECT_EQ(database, nullptr);
    // Compared in full, because the description is expected to be one sentence that names the
    // database, its location and the cause.
    EXPECT_EQ(errorDescription(), c.description);
}

// The name generator turns each case's name field into the test name, so the names must be unique
// and valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFailures,
    ::testing::Values(
        OpenFailure{"MissingFile", "", "apps/missing.nsf",
                    "Cannot open the database \"apps/missing.nsf\" on this workstation: file "
                    "does not exist."},
        OpenFailure{"UnreachableServer", kArchive, "apps/orders.nsf",
                    "Cannot open the database \"apps/orders.nsf\" on CN=Archive/O=Acme: server "
                    "not responding: its data root cannot be read."},
        OpenFailure{"UnknownServer", "CN=Nowhere/O=Acme", "names.nsf",
                    "Cannot open the database \"names.nsf\" on CN=Nowhere/O=Acme: the server is "
                    "not known to this workstation."},
        OpenFailure{"NotAuthorized", "", "finance/budget.nsf",
                    "Cannot open the database \"finance/budget.nsf\" on this workstation: you "
                    "are not authorized to perform that operation."},
        OpenFailure{"NoPath", kMail01, "",
                    "Cannot open a database on CN=Mail01/O=Acme: no file path was given."}),
    [](const auto &info) { return std::string(info.param.name); });

class DocumentFailures : public DominoTest {
protected:
    // Opens a local database and fetches its "Tavo Nastavitve" profile with no key. The database
    // reference is dropped on return, and the returned document keeps the database open.
    Ref<IDocument> profile(const std::string &path)
    {
        Ref<IDatabase> database = open("", path);
        Text name("Tavo Nastavitve");
        IDocument *document = nullptr;
        EXPECT_EQ(database->GetProfileDocument(name.bstr, nullptr, &document), S_OK)
            << errorDescription();
        return Ref<IDocument>(document);
    }
};

TEST_F(DocumentFailures, BadItemNamesAndValuesAreRefusedWithASentence)
{
    createDatabase("", "apps/orders.nsf", "Orders");
    Ref<IDocument> document = profile("apps/orders.nsf");
    Text empty(""), name("TavoLang");
    VARIANT value = textValue("1");
    IItem *item = nullptr;
    // An empty item name is rejected with E_INVALIDARG before any value is looked at.
    EXPECT_EQ(document->ReplaceItemValue(empty.bstr, value, &item), E_INVALIDARG);
    EXPECT_EQ(errorDescription(),
              "Cannot set an item of the profile document \"Tavo Nastavitve\" in the database "
              "\"apps/orders.nsf\" on this workstation: the item name is empty.");
    // The text must be freed before value is reused as a VT_I4, or the BSTR would be lost.
    VariantClear(&value);
    value.vt = VT_I4;
    value.lVal = 1;
    // A number is neither a text nor an array of texts, so it is refused with DISP_E_TYPEMISMATCH
    // and no item object is handed back.
    EXPECT_EQ(document->ReplaceItemValue(name.bstr, value, &item), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(errorDescription(),
              "Cannot set the item \"TavoLang\" of the profile document \"Tavo Nastavitve\" in "
              "the database \"apps/orders.nsf\" on this workstation: the value must be a text or "
              "a one-dimensional array of texts.");
    VARIANT_BOOL has = VARIANT_TRUE;
    ASSERT_EQ(document->HasItem(name.bstr, &has), S_OK);
    // HasItem confirms that the refused replace did not create the item, even with an empty value.
    EXPECT_EQ(has, VARIANT_FALSE) << "a refused value changes nothing";
}

TEST_F(DocumentFailures, ASaveTheUserMayNotMakeFailsAndStoresNothing)
{
    // The other user creates the file, and the current user is only a reader. Items can be set in
    // memory, but Save needs more rights.
    const auto file = createDatabase("", "apps/reference.nsf", "Reference", "", ACLLEVEL_READER);
    Ref<IDocument> document = profile("apps/reference.nsf");
    replaceItem(document.get(), "TavoLang", textValue("1"));
    VARIANT_BOOL saved = VARIANT_TRUE;
    // Save's arguments are the same in every test, and the outcome is also reported through saved.
    EXPECT_TRUE(FAILED(document->Save(TRUE, FALSE, TRUE, &saved)));
    EXPECT_EQ(saved, VARIANT_FALSE);
    EXPECT_EQ(errorDescription(),
              "Cannot save the profile document \"Tavo Nastavitve\" in the database "
              "\"apps/reference.nsf\" on this workstation: you are not authorized to perform "
              "that operation.");
    // The file is reopened as its creator, and a profile Id of 0 means none was ever stored.
    admin::Database stored = admin::Database::Open(file, kOtherUser);
    EXPECT_EQ(stored.ProfileDocument("Tavo Nastavitve").Id(), 0u) << "no profile was stored";
}

TEST_F(DocumentFailures, AFailedSaveLeavesTheStoredDocumentAsItWas)
{
    const auto file = createDatabase("", "apps/orders.nsf", "Orders");
    Ref<IDocument> document = profile("apps/orders.nsf");
    replaceItem(document.get(), "OCRServerName", textValue("CN=Ocr/O=Acme"));
    VARIANT_BOOL saved = VARIANT_FALSE;
    // A first successful save makes "CN=Ocr/O=Acme" the stored value that the failed save must
    // keep.
    ASSERT_EQ(document->Save(TRUE, FALSE, TRUE, &saved), S_OK);
    replaceItem(document.get(), "OCRServerName", textValue("CN=Other/O=Acme"));
    {
        // Only while failing is in scope, writes of notes to this file fail. The scope ends before
        // nsfadmin reads the file.
        notes::testing::WriteFailure failure;
        failure.kind = notes::testing::WriteKind::Note;
        notes::testing::FailingWrites failing(file, failure);
        EXPECT_TRUE(FAILED(document->Save(TRUE, FALSE, TRUE, &saved)));
        EXPECT_EQ(saved, VARIANT_FALSE);
        // Only the start is checked, because the cause comes from the injected write failure.
        EXPECT_THAT(errorDescription(),
                    ::testing::StartsWith("Cannot save the profile document \"Tavo Nastavitve\" "
                                          "in the database \"apps/orders.nsf\" on this "
                                          "workstation: "));
    }
    // The value set after the successful save is "CN=Other/O=Acme". Finding the old one shows the
    // failed save left the stored note unchanged.
    EXPECT_THAT(nsfadminProfile(file, "Tavo Nastavitve"),
                ::testing::HasSubstr("\"CN=Ocr/O=Acme\""));
}

}  // namespace
