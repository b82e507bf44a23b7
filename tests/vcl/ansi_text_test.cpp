// ANSI (Windows-1252) texts cross the Qt boundary intact in both directions.
#include <QString>

#include "ansi_text.h"
#include "sample_dialog.h"
#include "vcl_test_support.h"

using namespace vcl;

namespace {

class AnsiTextTest : public VclTest {};

TEST_F(AnsiTextTest, TradeMarkByteIsTheTradeMarkSignForQt)
{
    EXPECT_EQ(detail::ToQt("Tavo\x99"), QStringLiteral("Tavo") + QChar(0x2122));
    EXPECT_EQ(detail::ToQt("\x80"), QString(QChar(0x20AC)));
    EXPECT_EQ(detail::FromQt(QString(QChar(0x2122))), "\x99");
    // A character the code page cannot hold does not come back unchanged.
    EXPECT_EQ(detail::FromQt(QString(QChar(0x03A9))), "?");
}

TEST_F(AnsiTextTest, TypedTextComesBackAsAnsi)
{
    auto dialog = CreateForm<TSampleDlg>();
    auto *edit = new TEdit(dialog.get());
    edit->SetName("Typed");
    ModalHook::Next().Type("Typed", "Tavo\x99 \x80").Click("OkBtn");
    dialog->ShowModal();
    EXPECT_EQ(edit->Text(), "Tavo\x99 \x80");
}

}  // namespace
