// ANSI (Windows-1252) texts cross the Qt boundary intact in both directions.
#include <QString>

#include "ansi_text.h"
#include "sample_dialog.h"
#include "vcl_test_support.h"

using namespace vcl;

namespace {

class AnsiTextTest : public VclTest {};

// The trade-mark sign, the euro sign, accented letters and an undefined byte of the page.
const std::string kTexts[] = {
    "Tavo\x99 imaging",
    "\x80 100",
    "Z\xE1pisnik \xE8\xE9",
    "byte \x81 kept",
    "",
};

TEST_F(AnsiTextTest, TradeMarkByteIsTheTradeMarkSignForQt)
{
    EXPECT_EQ(detail::ToQt("Tavo\x99"), QStringLiteral("Tavo") + QChar(0x2122));
    EXPECT_EQ(detail::ToQt("\x80"), QString(QChar(0x20AC)));
    EXPECT_EQ(detail::FromQt(QString(QChar(0x2122))), "\x99");
    // A character the code page cannot hold does not come back unchanged.
    EXPECT_EQ(detail::FromQt(QString(QChar(0x03A9))), "?");
}

TEST_F(AnsiTextTest, TextsRoundTripThroughEveryControl)
{
    auto dialog = CreateForm<TSampleDlg>();
    auto* label = new TLabel(dialog.get());
    auto* button = new TButton(dialog.get());
    dialog->stringgridFormList->SetRowCount(2);
    for (const std::string& text : kTexts) {
        dialog->SetCaption(text);
        EXPECT_EQ(dialog->Caption(), text);
        label->SetCaption(text);
        EXPECT_EQ(label->Caption(), text);
        button->SetCaption(text);
        EXPECT_EQ(button->Caption(), text);
        dialog->checkEnable->SetCaption(text);
        EXPECT_EQ(dialog->checkEnable->Caption(), text);
        dialog->radioImages->SetCaption(text);
        EXPECT_EQ(dialog->radioImages->Caption(), text);
        dialog->HeadingPanel->SetCaption(text);
        EXPECT_EQ(dialog->HeadingPanel->Caption(), text);
        dialog->editFilename->SetText(text);
        EXPECT_EQ(dialog->editFilename->Text(), text);
        dialog->Descriptions->Lines().Clear();
        dialog->Descriptions->Lines().Add(text);
        dialog->Descriptions->Lines().Add(text);
        EXPECT_EQ(dialog->Descriptions->Lines().ToVector(), (std::vector<std::string>{text, text}));
        const int item = dialog->SrvListBox->Items().Add(text);
        EXPECT_EQ(dialog->SrvListBox->Items()[item], text);
        const int comboItem = dialog->comboSrvNames->Items().Add(text);
        dialog->comboSrvNames->SetItemIndex(comboItem);
        EXPECT_EQ(dialog->comboSrvNames->Text(), text);
        dialog->stringgridFormList->SetCells(0, 0, text);
        dialog->stringgridFormList->SetCells(1, 1, text);
        EXPECT_EQ(dialog->stringgridFormList->Cells(0, 0), text);
        EXPECT_EQ(dialog->stringgridFormList->Cells(1, 1), text);
        TTreeNode* node = dialog->DBTreeCtrl->Items().AddChild(nullptr, text);
        EXPECT_EQ(node->Text(), text);
    }
}

TEST_F(AnsiTextTest, TypedTextComesBackAsAnsi)
{
    auto dialog = CreateForm<TSampleDlg>();
    auto* edit = new TEdit(dialog.get());
    edit->SetName("Typed");
    ModalHook::Next().Type("Typed", "Tavo\x99 \x80").Click("OkBtn");
    dialog->ShowModal();
    EXPECT_EQ(edit->Text(), "Tavo\x99 \x80");
}

}  // namespace
