// The Notes declarations first, then the COM headers: NOERROR, WORD and DWORD mean the same
// to both, so a status and an HRESULT can be checked side by side.
#include <gtest/gtest.h>

#include <type_traits>

// The order is what this file checks: keep the Notes declarations first.
#include "notesapi/lncpp.h"
#include "notesapi/nsfapi.h"

#include "com/objbase.h"
#include "com/oleauto.h"

namespace {

static_assert(std::is_same_v<decltype(GUID::Data2), WORD>);
static_assert(sizeof(WORD) == 2 && sizeof(DWORD) == 4);

TEST(NotesThenComHeaders, StatusesAndResultsShareNoError)
{
    CLSID clsid{};
    const HRESULT hr = CLSIDFromString(u"{758131e3-da5a-11d4-b100-a67911e79565}", &clsid);
    EXPECT_EQ(hr, NOERROR);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(clsid.Data1, DWORD{0x758131e3});

    // A handle that names no open database is refused with the 16-bit status, not NOERROR.
    NOTEID id = 0;
    const STATUS status = NIFFindDesignNote(nullptr, "Main", WORD{NOTE_CLASS_FORM}, &id);
    EXPECT_EQ(status, ERR_INVALID_HANDLE);
    EXPECT_NE(status, NOERROR);
}

}  // namespace
