// The COM headers first, then the Notes declarations: a Notes text handed to a COM client as
// a BSTR, the way an automation object returns a title.
#include <gtest/gtest.h>

#include <string>

// The order is what this file checks: keep COM first.
#include "com/oaidl.h"
#include "com/oleauto.h"

#include "notes/admin.h"
#include "notesapi/lncpp.h"

namespace {

TEST(ComThenNotesHeaders, NotesTextBecomesABstr)
{
    const LNString title("Z\xC3\xA1pisnik \xE2\x82\xAC");  // "Zápisnik €" in UTF-8
    OLECHAR wide[32];
    ASSERT_EQ(LNStringTranslate(title, 0, 32, wide), LNNOERROR);

    BSTR text = SysAllocString(wide);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), static_cast<UINT>(title.GetLength()));
    EXPECT_EQ(std::u16string(text), u"Z\u00E1pisnik \u20AC");
    SysFreeString(text);
}

}  // namespace
