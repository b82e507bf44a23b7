// Texts and arrays as COM clients may hand them over: a BSTR carries its length, so a NUL may
// sit inside it, and a SAFEARRAY may begin at any LONG. A NUL would cut a text wherever it is
// passed on as a C string, so such a text is refused whole; bounds are counted without
// overflow.
#include <cstdint>
#include <functional>
#include <limits>

#include "domino_fixture.h"

using namespace domino_test;

namespace {

// A BSTR holding exactly these UTF-16 units, NULs included.
struct RawText {
    // The length comes from the view, so embedded NULs are kept in the BSTR.
    explicit RawText(std::u16string_view units)
        : bstr(SysAllocStringLen(units.data(), static_cast<UINT>(units.size())))
    {}
    ~RawText() { SysFreeString(bstr); }
    RawText(const RawText &) = delete;
    RawText &operator=(const RawText &) = delete;
    BSTR bstr;
};

class TextArgumentsTest : public DominoTest {
public:
    // Public so that the case lambdas, which are not members, can reach the session and the
    // objects SetUp made.
    ISession *sessionObject() { return session.get(); }
    IDatabase *database() { return database_.get(); }
    IDocument *document() { return document_.get(); }

protected:
    // Every test starts with the unkeyed profile of apps/x.nsf fetched, so each refused call has a
    // document to leave unchanged.
    void SetUp() override
    {
        DominoTest::SetUp();
        createDatabase("", "apps/x.nsf", "Orders");
        database_ = open("", "apps/x.nsf");
        Text name("Tavo Nastavitve");
        IDocument *document = nullptr;
        ASSERT_EQ(database_->GetProfileDocument(name.bstr, nullptr, &document), S_OK);
        document_.reset(document);
    }
    // Expects HasItem to succeed and returns whether the item exists.
    bool hasItem(const std::string &name)
    {
        Text text(name);
        VARIANT_BOOL has = VARIANT_FALSE;
        EXPECT_EQ(document_->HasItem(text.bstr, &has), S_OK);
        return has == VARIANT_TRUE;
    }

    Ref<IDatabase> database_;
    Ref<IDocument> document_;
};

struct NulCase {
    const char *name;
    // Makes the call with the text given; returns its result.
    std::function<HRESULT(TextArgumentsTest &, BSTR)> call;
    std::u16string text;
};
void PrintTo(const NulCase &c, std::ostream *os) { *os << c.name; }

class NulInsideText : public TextArgumentsTest, public ::testing::WithParamInterface<NulCase> {};

TEST_P(NulInsideText, IsAnInvalidArgumentAndChangesNothing)
{
    const NulCase &c = GetParam();
    const RawText text(c.text);
    EXPECT_EQ(c.call(*this, text.bstr), E_INVALIDARG);
    EXPECT_THAT(errorDescription(), ::testing::HasSubstr("holds a NUL character"));
    // Each case that writes targets TavoLang, so its absence shows nothing was stored.
    EXPECT_FALSE(hasItem("TavoLang")) << "a refused call wrote an item";
}

// The count 27 keeps the NUL and everything after it. Ten units reach the NUL, so a C string would
// see only "apps/x.nsf", which is the file SetUp opened.
const std::u16string kCutPath(u"apps/x.nsf\0../../etc/passwd", 27);

INSTANTIATE_TEST_SUITE_P(
    Calls, NulInsideText,
    ::testing::Values(
        NulCase{"DatabasePath",
                [](TextArgumentsTest &t, BSTR text) {
                    Text server("");
                    IDatabase *opened = nullptr;
                    const HRESULT hr =
                        t.sessionObject()->GetDatabase(server.bstr, text, VARIANT_FALSE, &opened);
                    // Out pointers must come back null on refusal. Anything returned anyway is
                    // released so it does not outlive the test.
                    EXPECT_EQ(opened, nullptr);
                    if (opened) opened->Release();
                    return hr;
                },
                kCutPath},
        NulCase{"ServerName",
                [](TextArgumentsTest &t, BSTR text) {
                    Text path("apps/x.nsf");
                    IDatabase *opened = nullptr;
                    const HRESULT hr =
                        t.sessionObject()->GetDatabase(text, path.bstr, VARIANT_FALSE, &opened);
                    EXPECT_EQ(opened, nullptr);
                    if (opened) opened->Release();
                    return hr;
                },
                std::u16string(u"Local\0CN=Mail01/O=Acme", 22)},
        NulCase{"ProfileName",
                [](TextArgumentsTest &t, BSTR text) {
                    IDocument *profile = nullptr;
                    const HRESULT hr = t.database()->GetProfileDocument(text, nullptr, &profile);
                    EXPECT_EQ(profile, nullptr);
                    if (profile) profile->Release();
                    return hr;
                },
                std::u16string(u"Tavo Nastavitve\0x", 17)},
        NulCase{"ItemNameSet",
                [](TextArgumentsTest &t, BSTR text) {
                    VARIANT value = textValue("1");
                    IItem *item = nullptr;
                    const HRESULT hr = t.document()->ReplaceItemValue(text, value, &item);
                    VariantClear(&value);
                    EXPECT_EQ(item, nullptr);
                    if (item) item->Release();
                    return hr;
                },
                std::u16string(u"TavoLang\0Other", 14)},
        NulCase{"ItemValue",
                [](TextArgumentsTest &t, BSTR text) {
                    Text name("TavoLang");
                    VARIANT value;
                    VariantInit(&value);
                    value.vt = VT_BSTR;
                    // The variant is not cleared because RawText owns and frees the BSTR.
                    value.bstrVal = text;  // borrowed: not cleared here
                    IItem *item = nullptr;
                    const HRESULT hr = t.document()->ReplaceItemValue(name.bstr, value, &item);
                    EXPECT_EQ(item, nullptr);
                    if (item) item->Release();
                    return hr;
                },
                std::u16string(u"1\0 and more", 11)},
        NulCase{"ItemValueInAList",
                [](TextArgumentsTest &t, BSTR text) {
                    Text name("TavoLang");
                    VARIANT value = textList({"first", "second"});
                    LONG index = 1;
                    // SafeArrayPutElement stores a copy of the BSTR and frees the old "second", so
                    // only element 1 holds a NUL.
                    EXPECT_EQ(SafeArrayPutElement(value.parray, &index, text), S_OK);
                    IItem *item = nullptr;
                    const HRESULT hr = t.document()->ReplaceItemValue(name.bstr, value, &item);
                    VariantClear(&value);
                    EXPECT_EQ(item, nullptr);
                    if (item) item->Release();
                    return hr;
                },
                std::u16string(u"sec\0ond", 7)},
        NulCase{"ItemNameRead",
                [](TextArgumentsTest &t, BSTR text) {
                    VARIANT values;
                    VariantInit(&values);
                    // Reading is refused too, so a cut name cannot look up a different item.
                    const HRESULT hr = t.document()->GetItemValue(text, &values);
                    VariantClear(&values);
                    return hr;
                },
                std::u16string(u"TavoLang\0x", 10)},
        NulCase{"ItemNameLookedFor",
                [](TextArgumentsTest &t, BSTR text) {
                    VARIANT_BOOL has = VARIANT_TRUE;
                    const HRESULT hr = t.document()->HasItem(text, &has);
                    // has starts true, so the case also checks that HasItem sets it to false when
                    // it refuses.
                    EXPECT_EQ(has, VARIANT_FALSE);
                    return hr;
                },
                std::u16string(u"TavoLang\0x", 10)}),
    [](const auto &info) { return std::string(info.param.name); });

constexpr LONG kLongMax = std::numeric_limits<LONG>::max();

// A list of texts in a one-dimensional array with these bounds.
VARIANT ListWithBounds(LONG lowerBound, const std::vector<std::string> &texts)
{
    // The bound lists the element count first, then the lower bound.
    SAFEARRAYBOUND bound{static_cast<ULONG>(texts.size()), lowerBound};
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ARRAY | VT_BSTR;
    value.parray = SafeArrayCreate(VT_BSTR, 1, &bound);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The index is computed in 64 bits so that a lower bound near LONG's maximum cannot wrap.
        // For example, kLongMax plus 1 gives an index that fails the check below instead of
        // turning negative.
        const int64_t index = int64_t{lowerBound} + static_cast<int64_t>(i);
        if (index > kLongMax) break;  // beyond the indexes a LONG can name: left empty
        LONG at = static_cast<LONG>(index);
        Text text(texts[i]);
        EXPECT_EQ(SafeArrayPutElement(value.parray, &at, text.bstr), S_OK);
    }
    return value;
}

TEST_F(TextArgumentsTest, ListsAreReadFromTheirLowerBoundWithoutOverflow)
{
    // The three lower bounds are a negative one, one whose last index is exactly LONG's maximum,
    // and a single element at that maximum. All must read back as the same texts.
    for (const LONG lower : {LONG{-5}, LONG{kLongMax - 2}, kLongMax}) {
        SCOPED_TRACE("lower bound " + std::to_string(lower));
        const std::vector<std::string> texts =
            lower == kLongMax ? std::vector<std::string>{"only"}
                              : std::vector<std::string>{"one", "two", "three"};
        // The same item is replaced each pass, so each check sees only that pass's list.
        Ref<IItem> item = replaceItem(document_.get(), "TavoDescs", ListWithBounds(lower, texts));
        VARIANT values;
        ASSERT_EQ(item->get_Values(&values), S_OK);
        EXPECT_EQ(takeTexts(values), texts);
    }
}

TEST_F(TextArgumentsTest, AListWhoseLastIndexIsBeyondALongIsRefused)
{
    Text name("TavoDescs");
    // The second element would need index kLongMax + 1, so ListWithBounds leaves it unset.
    // ReplaceItemValue must refuse the whole list.
    VARIANT value = ListWithBounds(kLongMax, {"first", "unreachable"});
    IItem *item = nullptr;
    EXPECT_EQ(document_->ReplaceItemValue(name.bstr, value, &item), E_INVALIDARG);
    VariantClear(&value);
    EXPECT_EQ(item, nullptr);
    EXPECT_THAT(errorDescription(), ::testing::HasSubstr("beyond the range of a LONG"));
    // The refusal writes nothing, so TavoDescs never comes to exist.
    EXPECT_FALSE(hasItem("TavoDescs"));
}

}  // namespace
