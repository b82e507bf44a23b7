// The about box: texts laid out as stacked labels under the picture, the window fitted to
// them, and a click anywhere, Enter or Escape closing it.
#include "outfitter/about_form.h"
#include "vcl_test_support.h"

using namespace outfitter;
using namespace vcl;

namespace {

// Runs each test on the shared VCL test fixture.
class AboutFormTest : public VclTest {};

// Y coordinate just below the control: Top plus Height.
int Bottom(const TControl *control) { return control->Top() + control->Height(); }

std::vector<std::string> Captions(const std::vector<TLabel *> &labels)
{
    std::vector<std::string> captions;
    for (const TLabel *label : labels) {
        captions.push_back(label->Caption());
    }
    return captions;
}

// From the second label on, each label starts one pixel below the previous label's bottom at Left
// 6; the first label's position is not checked here.
void ExpectStacked(const std::vector<TLabel *> &labels)
{
    for (std::size_t i = 1; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i]->Top(), Bottom(labels[i - 1]) + 1) << "line " << i;
        EXPECT_EQ(labels[i]->Left(), 6);
    }
}

TEST_F(AboutFormTest, NoticesAreSplitAtCarriageReturnsOnly)
{
    // Only '\r' splits. A leading '\r' stays in the first caption, an embedded '\n' stays inside
    // its line, and a trailing '\r' yields a final empty line.
    const struct {
        const char *notice;
        std::vector<std::string> lines;
    } cases[] = {
        {"one\rtwo\rthree", {"one", "two", "three"}},
        {"\rfirst\rsecond", {"\rfirst", "second"}},
        {"line\nfeed\rnext", {"line\nfeed", "next"}},
        {"ends\r", {"ends", ""}},
    };
    for (const auto &c : cases) {
        auto box = CreateForm<TAboutForm>();
        box->SetNotice(c.notice);
        EXPECT_EQ(Captions(box->NoticeLines), c.lines) << c.notice;
        ExpectStacked(box->NoticeLines);
    }
}

TEST_F(AboutFormTest, TextsAreStackedUnderThePictureAndTheWindowFitsThem)
{
    auto box = CreateForm<TAboutForm>();
    box->SetTitle("DbOutfitter - rel. 1.93");
    box->SetVersion("Version 1.93");
    EXPECT_EQ(box->Caption(), "DbOutfitter - rel. 1.93");
    // The title sits 12 pixels below the picture's bottom edge at 125, so its Top is 137.
    EXPECT_EQ(box->TitleLabel->Top(), 125 + 12);
    EXPECT_EQ(box->TitleLabel->Left(), 6);
    EXPECT_EQ(box->VersionLabel->Top(), box->TitleLabel->Top());
    // The version shares the title's row and is right-aligned so its right edge is at 327.
    EXPECT_EQ(box->VersionLabel->Left() + box->VersionLabel->Width(), 327);
    EXPECT_EQ(box->Shadow->BoundsRect(), Bounds(10, 10, 320, 125));

    box->SetNotice("first\rsecond\rthird");
    ASSERT_EQ(box->NoticeLines.size(), 3u);
    // The notice starts 12 below the title; with no portions yet, the client height is the last
    // notice line's bottom plus 11.
    EXPECT_EQ(box->NoticeLines[0]->Top(), Bottom(box->TitleLabel) + 12);
    EXPECT_EQ(box->ClientHeight(), Bottom(box->NoticeLines.back()) + 11);

    box->SetPortions("vendor one\rvendor two");
    ASSERT_EQ(box->PortionLines.size(), 2u);
    // Portions start 6 below the last notice line, and the window then ends 6 below the last
    // portion line.
    EXPECT_EQ(box->PortionLines[0]->Top(), Bottom(box->NoticeLines.back()) + 6);
    ExpectStacked(box->PortionLines);
    EXPECT_EQ(box->ClientHeight(), Bottom(box->PortionLines.back()) + 6);
    EXPECT_EQ(box->ClientWidth(), 336);

    // A longer notice pushes the portions down and the window grows with them.
    box->SetNotice("a\rb\rc\rd");
    ASSERT_EQ(box->NoticeLines.size(), 4u);
    EXPECT_EQ(box->PortionLines[0]->Top(), Bottom(box->NoticeLines.back()) + 6);
    ExpectStacked(box->PortionLines);
    EXPECT_EQ(box->ClientHeight(), Bottom(box->PortionLines.back()) + 6);
}

TEST_F(AboutFormTest, PortionsBeforeANoticeAreIgnoredAndRepeatsChangeNothing)
{
    auto box = CreateForm<TAboutForm>();
    // Portions set before any notice produce no lines.
    box->SetPortions("vendor");
    EXPECT_TRUE(box->PortionLines.empty());

    box->SetNotice("maker\rrights");
    const std::vector<TLabel *> first = box->NoticeLines;
    box->SetNotice("maker\rrights");
    // A repeated identical notice keeps the same label pointers.
    EXPECT_EQ(box->NoticeLines, first) << "the same notice is laid out once";

    // The portions given too early were not kept: the same text now lays out.
    box->SetPortions("vendor");
    EXPECT_EQ(Captions(box->PortionLines), std::vector<std::string>{"vendor"});
}

TEST_F(AboutFormTest, AClickAnywhereClosesTheModalBox)
{
    const struct {
        const char *what;
        std::function<TControl *(TAboutForm &)> target;
    } cases[] = {
        {"title", [](TAboutForm &box) { return box.TitleLabel; }},
        {"version", [](TAboutForm &box) { return box.VersionLabel; }},
        {"notice line", [](TAboutForm &box) { return box.NoticeLines[1]; }},
        {"portions line", [](TAboutForm &box) { return box.PortionLines[0]; }},
        {"picture", [](TAboutForm &box) { return box.Image; }},
        {"the form itself", [](TAboutForm &box) { return &box; }},
    };
    for (const auto &c : cases) {
        auto box = CreateForm<TAboutForm>();
        box->SetTitle("DbOutfitter - rel. 1.93");
        box->SetNotice("maker\rrights");
        box->SetPortions("vendor");
        // The hook clicks the target while the box is modal; every target must end the dialog with
        // mrOk.
        ModalHook::Next().Inspect([&](TForm &) { c.target(*box)->Click(); });
        EXPECT_EQ(box->ShowModal(), mrOk) << c.what;
    }
}

TEST_F(AboutFormTest, TheShadowClosesTheBoxOnMouseUp)
{
    auto box = CreateForm<TAboutForm>();
    ModalHook::Next().Inspect(
        [&](TForm &) { box->Shadow->OnMouseUp(box->Shadow, mbLeft, 0, 1, 1); });
    EXPECT_EQ(box->ShowModal(), mrOk);
}

// Keyboard users have no mouse click: Enter and Escape close the box as a click does, and
// other keys leave it open (the script's end then closes it, which the hook reports).
TEST_F(AboutFormTest, EnterAndEscapeCloseTheBoxAndOtherKeysDoNot)
{
    for (int key : {VK_RETURN, VK_ESCAPE}) {
        auto box = CreateForm<TAboutForm>();
        ModalHook::Next().PressKey(key);
        EXPECT_EQ(box->ShowModal(), mrOk) << key;
    }
    auto box = CreateForm<TAboutForm>();
    ModalHook::Next().PressKey(VK_SPACE);
    // Space leaves the box open until the script ends, so the result is mrCancel and the hook
    // records exactly one error.
    EXPECT_EQ(box->ShowModal(), mrCancel);
    EXPECT_EQ(ModalHook::TakeErrors().size(), 1u);
}

}  // namespace
