/*
 * Helpers that move text between UTF-8 strings and COM BSTRs, VARIANTs and SAFEARRAYs, plus the
 * fixture methods that drive one in-process session. Each helper has a fixed ownership rule: take
 * and takeTexts free what they read, Text frees its BSTR at scope end, textValue and textList hand
 * theirs to the caller, and replaceItem clears the value it is given. SetUp must run first: it
 * initialises COM, registers the build's servers, and creates and initialises the session that
 * open relies on. Database files are made through the admin library and read back with the
 * nsfadmin program, outside the COM objects under test.
 */
#include "domino_fixture.h"

#include <utility>

#include "com/text.h"
#include "test_support/com_servers.h"
#include "test_support/program_folder.h"
#include "test_support/program_run.h"

namespace domino_test {

std::string take(BSTR text)
{
    // Converts before freeing, since the conversion reads the BSTR's units.
    std::string out = com::toUtf8(text);
    SysFreeString(text);
    return out;
}

Text::Text(const std::string &utf8)
{
    const auto wide = com::utf8ToUtf16(utf8);
    // The length is passed explicitly, so the BSTR holds exactly the converted units.
    bstr = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

Text::~Text() { SysFreeString(bstr); }

std::string errorDescription()
{
    IErrorInfo *info = nullptr;
    // Failing calls leave error information on the thread, and GetErrorInfo hands it over and
    // clears it. So each description can be read once, and a second call reports that none is
    // left.
    if (GetErrorInfo(0, &info) != S_OK || !info) return "(no error information)";
    BSTR description = nullptr;
    info->GetDescription(&description);
    info->Release();
    return take(description);
}

VARIANT textValue(const std::string &utf8)
{
    Text text(utf8);
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    // Swapping moves the BSTR into the variant and leaves Text holding null, so its destructor
    // frees nothing and the caller's VariantClear frees the text.
    std::swap(value.bstrVal, text.bstr);
    return value;
}

Ref<IItem> replaceItem(IDocument *document, const std::string &name, VARIANT value)
{
    Text nameText(name);
    IItem *item = nullptr;
    // The description is computed only when the expectation fails, so it reports why
    // ReplaceItemValue refused.
    EXPECT_EQ(document->ReplaceItemValue(nameText.bstr, value, &item), S_OK) << errorDescription();
    // The value is cleared whether or not the call succeeded, which lets callers pass a freshly
    // built textValue or textList inline.
    VariantClear(&value);
    return Ref<IItem>(item);
}

VARIANT textList(const std::vector<std::string> &texts, bool asVariants)
{
    VARIANT list;
    VariantInit(&list);
    // Late-bound clients wrap each text in a VARIANT cell, while early-bound ones store the BSTRs
    // directly. Both layouts are built here so tests can cover each.
    const VARTYPE element = asVariants ? VT_VARIANT : VT_BSTR;
    SAFEARRAY *array = SafeArrayCreateVector(element, 0, static_cast<ULONG>(texts.size()));
    for (LONG i = 0; i < static_cast<LONG>(texts.size()); ++i) {
        Text text(texts[static_cast<size_t>(i)]);
        if (asVariants) {
            VARIANT cell;
            VariantInit(&cell);
            cell.vt = VT_BSTR;
            cell.bstrVal = text.bstr;
            // SafeArrayPutElement copies the cell, including its BSTR, so the Text still owns and
            // frees the original at the end of the iteration.
            SafeArrayPutElement(array, &i, &cell);
        } else {
            SafeArrayPutElement(array, &i, text.bstr);
        }
    }
    // An empty input still yields a valid zero-length array rather than VT_EMPTY, which lets tests
    // write an empty list.
    list.vt = VT_ARRAY | element;
    list.parray = array;
    return list;
}

std::vector<std::string> takeTexts(VARIANT &values)
{
    std::vector<std::string> texts;
    EXPECT_EQ(values.vt, VT_ARRAY | VT_BSTR);
    if (values.vt == (VT_ARRAY | VT_BSTR)) {
        // upper starts at -1 so that, if the bound query fails, the loop makes no passes. An empty
        // array reports 0 and -1, which also yields no texts.
        LONG lower = 0, upper = -1;
        SafeArrayGetLBound(values.parray, 1, &lower);
        SafeArrayGetUBound(values.parray, 1, &upper);
        // The lower bound is expected to be 0: values handed back are always rebased, whatever
        // bounds the input list had.
        EXPECT_EQ(lower, 0);
        for (LONG i = lower; i <= upper; ++i) {
            BSTR element = nullptr;
            SafeArrayGetElement(values.parray, &i, &element);
            texts.push_back(take(element));
        }
    }
    VariantClear(&values);
    return texts;
}

void DominoTest::SetUp()
{
    // Only Mail01's data root is created. The unreachable server's root is left absent, which is
    // what makes it unreachable.
    fs::create_directories(workstation.Root() / "servers/mail01");
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // Registration goes into the fixture's private registry. It must include the domino objects
    // module, or CoCreateInstance below could not find the session class.
    EXPECT_THAT(test_support::RegisterComServers(test_support::ProgramFolder()),
                ::testing::Contains(kDominoObjectsFile));
    ISession *created = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_NotesSession, nullptr, CLSCTX_INPROC_SERVER, IID_ISession,
                               reinterpret_cast<void **>(&created)),
              S_OK);
    session.reset(created);
    // Initialize with no password is the step that binds the session to the workstation's user.
    ASSERT_EQ(session->Initialize(nullptr), S_OK) << errorDescription();
}

void DominoTest::TearDown()
{
    // The session is released while COM is still initialised, and CoFreeUnusedLibraries then gives
    // the module a chance to unload before CoUninitialize.
    session.reset();
    CoFreeUnusedLibraries();
    CoUninitialize();
}

fs::path DominoTest::createDatabase(const std::string &server, const std::string &path,
                                    const std::string &title, const std::string &replicaId,
                                    int aclForUser)
{
    // An empty server name means the local data folder. Any other name maps to Mail01's root,
    // whatever server is named.
    const fs::path root =
        server.empty() ? workstation.DataFolder() : workstation.Root() / "servers/mail01";
    const fs::path file = root / path;
    fs::create_directories(file.parent_path());
    admin::CreateOptions options{title, replicaId, {}};
    // A level of 0 or more makes the other user the creator, with the current user listed at that
    // level. A negative level makes the current user the creator, who gets no explicit entry. For
    // example, createDatabase("", "finance/budget.nsf", "Budget", "", ACLLEVEL_NOACCESS) gives a
    // file the current user cannot open.
    if (aclForUser >= 0) options.acl.push_back({kUser, aclForUser});
    // The -Default- entry at level 0 means anyone else listed nowhere gets no access.
    options.acl.push_back({"-Default-", 0});
    admin::Database::Create(file, options, aclForUser >= 0 ? kOtherUser : kUser);
    return file;
}

Ref<IDatabase> DominoTest::open(const std::string &server, const std::string &path)
{
    Text serverText(server), pathText(path);
    IDatabase *database = nullptr;
    // The third argument, VARIANT_FALSE, asks for the database to be opened rather than created.
    EXPECT_EQ(session->GetDatabase(serverText.bstr, pathText.bstr, VARIANT_FALSE, &database), S_OK)
        << errorDescription();
    return Ref<IDatabase>(database);
}

std::string DominoTest::title(IDatabase *database)
{
    BSTR text = nullptr;
    EXPECT_EQ(database->get_Title(&text), S_OK);
    return take(text);
}

std::string DominoTest::nsfadminProfile(const fs::path &file, const std::string &name)
{
    // The file is read by a separate process, so the result shows what reached disk rather than
    // what the in-process objects hold in memory.
    const auto run = test_support::RunProgram(test_support::ProgramFolder() / "nsfadmin",
                                              {"profile", file.string(), name});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
}

bool DominoTest::fileIsOpen(const fs::path &file)
{
    // Descriptor links hold resolved paths, so the wanted path is canonicalised for the
    // comparison. canonical throws if the file does not exist.
    const fs::path wanted = fs::canonical(file);
    for (const auto &entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // A descriptor may close while the directory is being read, and the iterator's own
        // descriptor is listed too. Unreadable links are therefore skipped rather than failing the
        // check.
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (!error && target == wanted) return true;
    }
    return false;
}

bool DominoTest::moduleLoaded()
{
    const auto path = (test_support::ProgramFolder() / kDominoObjectsFile).u16string();
    // The handle is looked up by full path, so only the build's own module counts as loaded.
    return GetModuleHandleW(path.c_str()) != nullptr;
}

}  // namespace domino_test
