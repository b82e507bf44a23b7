// GUID texts and ProgID look-up.
#include "test_support.h"

using namespace comtest;

namespace {

const CLSID kClass = {0x758131E3, 0xDA5A, 0x11D4, {0xB1, 0x00, 0xA6, 0x79, 0x11, 0xE7, 0x95, 0x65}};

TEST(Guid, TextRoundTripsInUpperCase)
{
    WCHAR text[CHARS_IN_GUID];
    // CHARS_IN_GUID counts the 38 characters of the braced text plus the terminator, and
    // StringFromGUID2 returns that count when the text fits.
    ASSERT_EQ(StringFromGUID2(kClass, text, CHARS_IN_GUID), CHARS_IN_GUID);
    EXPECT_EQ(narrow(std::u16string_view(text)), "{758131E3-DA5A-11D4-B100-A67911E79565}");
    // With one character too little room, the call returns 0 rather than a truncated text.
    EXPECT_EQ(StringFromGUID2(kClass, text, CHARS_IN_GUID - 1), 0);
    CLSID back{};
    // Lower-case hex is accepted when parsing, though the text written above is upper case.
    ASSERT_EQ(CLSIDFromString(u"{758131e3-da5a-11d4-b100-a67911e79565}", &back), NOERROR);
    EXPECT_TRUE(IsEqualGUID(back, kClass));
    LPOLESTR allocated = nullptr;
    // StringFromCLSID gives the same text in a buffer the caller frees with CoTaskMemFree.
    ASSERT_EQ(StringFromCLSID(kClass, &allocated), S_OK);
    EXPECT_EQ(std::u16string(allocated), std::u16string(text));
    CoTaskMemFree(allocated);
}

TEST(Guid, MalformedTextsAreRefused)
{
    CLSID out{};
    // Each text is wrong in one way: a digit short, a digit over, a wrong separator, a non-hex
    // digit, or no closing brace.
    for (const char16_t *text :
         {u"{758131E3-DA5A-11D4-B100-A67911E7956}", u"{758131E3-DA5A-11D4-B100-A67911E795655}",
          u"{758131E3+DA5A-11D4-B100-A67911E79565}", u"{758131E3-DA5A-11D4-B100-A67911E7956G}",
          u"{758131E3-DA5A-11D4-B100-A67911E79565"}) {
        EXPECT_EQ(CLSIDFromString(text, &out), CO_E_CLASSSTRING)
            << narrow(std::u16string_view(text));
    }
    IID iid{};
    // IIDFromString refuses bad text with E_INVALIDARG, where CLSIDFromString gives
    // CO_E_CLASSSTRING.
    EXPECT_EQ(IIDFromString(u"nonsense", &iid), E_INVALIDARG);
}

TEST(Guid, ProgIdsResolveThroughTheRegistry)
{
    TempRegistry registry;
    CLSID out{};
    EXPECT_EQ(CLSIDFromProgID(u"Missing.Thing", &out), CO_E_CLASSSTRING);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"My.Thing\\Clsid", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::u16string clsid = u"{758131E3-DA5A-11D4-B100-A67911E79565}";
    // The byte count includes the terminator: 38 characters plus one, two bytes each, gives 78.
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(clsid.c_str()),
                   static_cast<DWORD>((clsid.size() + 1) * 2));
    RegCloseKey(key);
    // The ProgID is found ignoring case: "my.thing" reaches the key written as "My.Thing\Clsid".
    ASSERT_EQ(CLSIDFromProgID(u"my.thing", &out), S_OK);
    EXPECT_EQ(out, kClass);
    out = CLSID_NULL;
    // CLSIDFromString also accepts a ProgID and resolves it through the same registry key.
    EXPECT_EQ(CLSIDFromString(u"My.Thing", &out), NOERROR)
        << "a ProgID is accepted where a CLSID text is";
    EXPECT_EQ(out, kClass);
}

}  // namespace
