// TavoGetDBForm driven as a user would: the grid, choosing by OK and by double-click, cancel,
// and a database that offers no form.
#include <gtest/gtest.h>

#include "notes/fault_injection.h"
#include "pickers_fixture.h"
#include "test_support/environment_variable.h"

namespace pickers_test {
namespace {

using namespace vcl;
using Choice = std::pair<std::u16string, std::u16string>;

// Drives the TavoGetDBForm dialog offscreen through the modal hook: each test queues steps for the
// next modal dialog, and the hook plays them while Pick runs. SetUp builds apps/forms.nsf with
// three forms, one of them unreadable, plus empty.nsf, which has no forms. Chosen reads the name
// and alias buffers through ResultText, which also checks their sizes of 513 and 1025 units. The
// tests cover the grid's layout and rows, choosing by OK and by double-click, cancel and the close
// box, and failure without a dialog.
class FormPickerTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        auto db = CreateDatabase("apps/forms.nsf", "Forms");
        AddForm(db, "Main|main|m");
        broken_ = AddForm(db, "Broken|b");
        AddForm(db, "\xCE\xA9mega|\xC3\xA9t\xC3\xA9");  // Omega is not in the ANSI code page
        // The Broken form's $Body becomes bytes that are not rich text, so this form cannot be
        // read.
        notes::testing::SetItemBytes(db.File(), broken_, "$Body", "not rich text");
        CreateDatabase("empty.nsf", "No forms");
    }

    int32_t Pick(const char16_t *path, int32_t terminateSession = 1)
    {
        // The server is always "Local". terminateSession defaults to 1, so each Pick ends the
        // Notes session when it returns.
        return TavoGetDBForm(u"Local", path, name_.Out(), aliases_.Out(), u"Choose a form",
                             terminateSession);
    }
    Choice Chosen() const { return {ResultText(name_, 513), ResultText(aliases_, 1025)}; }

    NOTEID broken_ = 0;
    TextBlock name_;
    TextBlock aliases_;
};

std::vector<std::vector<std::string>> GridRows(TForm &dialog)
{
    const auto &grid = Find<TStringGrid>(dialog, "stringgridFormList");
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < grid.RowCount(); ++row)
        rows.push_back({grid.Cells(0, row), grid.Cells(1, row)});
    return rows;
}

TEST_F(FormPickerTest, TheGridListsEveryFormWithItsAliasTextAndOkReturnsTheSelectedRow)
{
    ModalHook::Next()
        .Inspect([](TForm &dialog) {
            EXPECT_EQ(dialog.Caption(), "Choose a form");
            EXPECT_EQ(dialog.ClientWidth(), 416);
            EXPECT_EQ(dialog.ClientHeight(), 291);
            // Row 0 is the header. The unreadable Broken form keeps its place as an empty row, and
            // Omega reaches the grid with its first character turned into "?".
            EXPECT_EQ(GridRows(dialog), (std::vector<std::vector<std::string>>{
                                            {"Form name:", "Aliases:"},
                                            {"Main", "main|m"},
                                            {"", ""},
                                            {"?mega", "\xE9t\xE9"},
                                        }));
            const auto &grid = Find<TStringGrid>(dialog, "stringgridFormList");
            EXPECT_EQ(grid.Row(), 1);
            EXPECT_EQ(grid.ColWidths(0), 148);
            EXPECT_EQ(grid.ColWidths(1), 172);
            // Unlike in the server dialog, OK is not the default button here.
            EXPECT_FALSE(Find<TButton>(dialog, "OkBtn").Default());
        })
        .Select("stringgridFormList", 3)
        .Click("OkBtn");
    ASSERT_EQ(Pick(u"apps/forms.nsf"), TAVO_PICKER_CHOSEN);
    // The way through the grid's ANSI text loses what the code page cannot hold.
    EXPECT_EQ(Chosen(), (Choice{u"?mega", u"\u00E9t\u00E9"}));
}

TEST_F(FormPickerTest, DoubleClickingARowChoosesItAsOkDoes)
{
    // With no Select step, the double-click acts on the row selected at opening, which is Main.
    ModalHook::Next().DblClick("stringgridFormList");
    ASSERT_EQ(Pick(u"apps/forms.nsf"), TAVO_PICKER_CHOSEN);
    EXPECT_EQ(Chosen(), (Choice{u"Main", u"main|m"}));
}

TEST_F(FormPickerTest, CancelAndTheCloseBoxGiveEmptyTextsAndStillEndTheSession)
{
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "CancelBtn");
        ModalScript &script = ModalHook::Next().Select("stringgridFormList", 3);
        if (closeBox)
            script.Close();
        else
            script.Click("CancelBtn");
        name_.Free();
        aliases_.Free();
        ASSERT_EQ(Pick(u"apps/forms.nsf"), TAVO_PICKER_CANCELLED);
        EXPECT_EQ(Chosen(), (Choice{u"", u""}));
    }
    // With NOTES_INI pointing at no file, a new session cannot start, so this failure shows that
    // the cancelled Pick ended its session rather than leaving it open.
    test_support::ScopedEnvironmentVariable noWorkstation("NOTES_INI", "/nonexistent/notes.ini");
    name_.Free();
    aliases_.Free();
    EXPECT_EQ(Pick(u"apps/forms.nsf"), TAVO_PICKER_FAILED) << "the session was ended";
}

TEST_F(FormPickerTest, ADatabaseWithoutFormsOrThatCannotBeOpenedFailsWithoutADialog)
{
    for (const char16_t *path : {u"empty.nsf", u"missing.nsf"}) {
        name_.Free();
        aliases_.Free();
        EXPECT_EQ(Pick(path), TAVO_PICKER_FAILED);
        // The texts come back empty but still allocated, because ResultText fails on a null block.
        EXPECT_EQ(Chosen(), (Choice{u"", u""}));
    }
}

}  // namespace
}  // namespace pickers_test
