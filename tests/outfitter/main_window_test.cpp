// The main window as designed: size, places, texts, colours and tab order; the about box
// from its label. These windows are made without their creation handler, so no COM object
// is involved.
#include <filesystem>

#include "outfitter/about_form.h"
#include "outfitter/main_form.h"
#include "suite_version.h"
#include "vcl_test_support.h"
#include "win/message_box_recorder.h"

using namespace outfitter;
using namespace vcl;

namespace {

// Adds nothing to VclTest. Each test builds its own TMainForm.
class MainWindowTest : public VclTest {};

// One designed control, looked up by its component name. Its text is compared through TextOf.
struct Placed {
    const char *name;
    int left;
    int top;
    int width;   // 0: sized by its text
    int height;  // 0: sized by its text
    const char *text;
};

// Returns the caption for a label, button, check box or panel. Any other control, such as the memo
// or a bevel, gives an empty string, so the "" entries in the design table match those controls
// whatever they hold.
std::string TextOf(TComponent &component)
{
    if (auto *label = dynamic_cast<TLabel *>(&component)) return label->Caption();
    if (auto *button = dynamic_cast<TButton *>(&component)) return button->Caption();
    if (auto *box = dynamic_cast<TCheckBox *>(&component)) return box->Caption();
    if (auto *panel = dynamic_cast<TPanel *>(&component)) return panel->Caption();
    return std::string();
}

TEST_F(MainWindowTest, ControlsSitAtTheirDesignedPlacesWithTheirTexts)
{
    // Label1 and Label5 carry the same text one pixel apart. Their font colours are checked below.
    const Placed design[] = {
        {"Label1", 503, 9, 0, 0, "Tavo/Administration toolkit"},
        {"Label5", 504, 10, 0, 0, "Tavo/Administration toolkit"},
        {"Panel3", 29, 15, 177, 15, "Design template information"},
        {"SelectTmplBtn", 18, 37, 156, 21, "Select Tavo Design template >>"},
        {"TmplServerCaption", 194, 38, 0, 0, "Domino server:"},
        {"TmplPathCaption", 194, 55, 0, 0, "File path:"},
        {"TmplTitleCaption", 194, 72, 0, 0, "Title:"},
        {"TmplACLCaption", 194, 89, 0, 0, "Current ACL level:"},
        {"TmplServer", 291, 38, 0, 0, "N/A"},
        {"TmplPath", 291, 55, 0, 0, "N/A"},
        {"TmplTitle", 291, 72, 0, 0, "N/A"},
        {"TmplACL", 291, 89, 0, 0, "N/A"},
        {"Panel5", 30, 126, 177, 15, "Target database information"},
        {"SelectTargBtn", 18, 147, 156, 21, "Select target database   >>"},
        {"TargServerCaption", 194, 151, 0, 0, "Domino server:"},
        {"TargPathCaption", 194, 168, 0, 0, "File path:"},
        {"TargTitleCaption", 194, 185, 0, 0, "Title:"},
        {"TargACLCaption", 194, 202, 0, 0, "Current ACL level:"},
        {"TargServer", 291, 151, 0, 0, "N/A"},
        {"TargPath", 291, 168, 0, 0, "N/A"},
        {"TargTitle", 291, 185, 0, 0, "N/A"},
        {"TargACL", 291, 202, 0, 0, "N/A"},
        {"OverwriteCheck", 194, 222, 229, 17, "Overwrite existing Tavo design elements"},
        {"SkipDBScript", 194, 240, 229, 17, "Skip modifications to DATABASE SCRIPT"},
        {"RunPostInstall", 194, 258, 229, 17, "Run post installation procedures"},
        {"EnableDbBtn", 540, 260, 121, 21, "Enable database"},
        {"Label17", 7, 288, 0, 0, "Progress log:"},
        {"ProgressLog", 6, 303, 666, 221, ""},
        {"Bevel1", 441, 23, 246, 2, ""},
        {"Bevel2", 13, 23, 305, 2, ""},
        {"Bevel3", 13, 107, 477, 2, ""},
        {"Bevel4", 13, 134, 305, 2, ""},
        {"Bevel5", 13, 279, 476, 2, ""},
    };
    FormPtr<TMainForm> window(new TMainForm);
    EXPECT_EQ(window->Caption(), "DbOutfitter");
    EXPECT_EQ(window->ClientWidth(), 677);
    EXPECT_EQ(window->ClientHeight(), 528);
    // Only the system menu and minimize icons are set, so the window has no maximize box.
    EXPECT_EQ(window->BorderIcons(), biSystemMenu | biMinimize);
    for (const Placed &placed : design) {
        // The cast yields null when no component has that name or when the component is not a
        // control. The ASSERT then stops the test before it dereferences the null pointer.
        auto *control = dynamic_cast<TControl *>(window->FindComponent(placed.name));
        ASSERT_NE(control, nullptr) << placed.name;
        EXPECT_EQ(control->Left(), placed.left) << placed.name;
        EXPECT_EQ(control->Top(), placed.top) << placed.name;
        // A width of 0 marks a control sized by its text, so its size is not checked.
        if (placed.width != 0) {
            EXPECT_EQ(control->Width(), placed.width) << placed.name;
            EXPECT_EQ(control->Height(), placed.height) << placed.name;
        }
        EXPECT_EQ(TextOf(*control), placed.text) << placed.name;
    }
    EXPECT_TRUE(window->OverwriteCheck->Checked());
    EXPECT_FALSE(window->SkipDBScript->Checked());
    EXPECT_TRUE(window->RunPostInstall->Checked());
    EXPECT_EQ(window->ProgressLog->Color(), clBlack);
    EXPECT_EQ(window->ProgressLog->Font().Color(), clLime);
    EXPECT_EQ(window->ProgressLog->ScrollBars(), ssVertical);
    EXPECT_FALSE(window->ProgressLog->ReadOnly());
    EXPECT_EQ(window->Label1->Font().Color(), clYellow);
    EXPECT_EQ(window->Label5->Font().Color(), clBlack);

    // Tab order does not follow the layout. ProgressLog is third, ahead of the check boxes, and
    // EnableDbBtn sits between OverwriteCheck and SkipDBScript. Each entry's TabOrder must equal
    // its index, 0 to 6.
    const TWinControl *tabOrder[] = {
        window->SelectTmplBtn, window->SelectTargBtn, window->ProgressLog,   window->OverwriteCheck,
        window->EnableDbBtn,   window->SkipDBScript,  window->RunPostInstall};
    for (int order = 0; order < 7; ++order) {
        EXPECT_EQ(tabOrder[order]->TabOrder(), order) << tabOrder[order]->Name();
    }

    // The window is shown before the screenshot is taken. Only a non-empty file is required.
    window->Show();
    const auto shot = TempDir() / "main.png";
    ASSERT_TRUE(window->SaveScreenshot(shot.string()));
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
}

TEST_F(MainWindowTest, TheToolkitLabelOpensTheAboutBoxWithTheProgramsTexts)
{
    FormPtr<TMainForm> window(new TMainForm);
    // The script is queued before the click because the about box runs modally inside Label1's
    // click handler. The script ends by clicking the box's TitleLabel, and that click must close
    // the box for the click below to return.
    ModalHook::Next()
        .Inspect([](TForm &form) {
            auto &box = dynamic_cast<TAboutForm &>(form);
            // OUTFITTER_VERSION is a string literal, so it is joined to the caption text at
            // compile time.
            EXPECT_EQ(box.Caption(), "DbOutfitter - rel. " OUTFITTER_VERSION);
            EXPECT_EQ(box.VersionLabel->Caption(), "Version " OUTFITTER_VERSION);
            EXPECT_EQ(box.NoticeLines.size(), 3u);
            EXPECT_EQ(box.PortionLines.size(), 2u);
        })
        .Click("TitleLabel");
    window->Label1->Click();
    // No script left pending shows that clicking Label1 opened a modal form that used the queued
    // script.
    EXPECT_EQ(ModalHook::Pending(), 0);
}

TEST_F(MainWindowTest, AnErrorEscapingAHandlerGoesToTheStandardErrorBoxAndTheWindowStaysUsable)
{
    // Made without its creation handler, the window holds no NotesUtilities object.
    FormPtr<TMainForm> window(new TMainForm);
    // SelectTmplBtn comes twice, so the same error and box must appear again after the first
    // failure. Each pass clears the recorder and queues an IDOK answer so that the error box
    // returns.
    for (auto *button : {window->SelectTmplBtn, window->SelectTargBtn, window->SelectTmplBtn}) {
        win::message_box_recorder::Clear();
        ModalHook::AnswerMessageBox(IDOK);
        button->Click();
        const auto boxes = win::message_box_recorder::Records();
        ASSERT_EQ(boxes.size(), 1u) << button->Name();
        EXPECT_EQ(boxes[0].text, "The ComLayer NotesUtilities object is not available.");
        // MB_ICONMASK isolates the icon bits from the box's type flags.
        EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONERROR);
    }
    // The failed clicks left the template labels at their design text.
    EXPECT_EQ(window->TmplServer->Caption(), "N/A");
}

}  // namespace
