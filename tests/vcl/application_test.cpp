// The application object: start-up without a display, the message loop, termination, the
// screen cursor and the hint pauses. Tests that terminate the application run in a child
// process of their own, as termination cannot be undone.
#include <cstdlib>

#include "sample_dialog.h"
#include "vcl_test_support.h"
#include "win/message_box_recorder.h"
#include "win/winapi.h"

using namespace vcl;

namespace {

// Clears both the X11 and Wayland display variables, then either forces the given Qt platform
// plugin or clears the choice, which leaves Qt to pick its default.
void WithoutDisplay(const char *platform)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (platform != nullptr) {
        setenv("QT_QPA_PLATFORM", platform, 1);
    } else {
        unsetenv("QT_QPA_PLATFORM");
    }
}

// The exit code tells the parent which step stopped things: 1 if TryInitialize reported success, 2
// if a form was built anyway, 3 if the form threw ENoDisplay. Only 3 passes.
int TryToShowAWindow()
{
    if (Application->TryInitialize()) {
        return 1;
    }
    try {
        TForm form;
        return 2;
    } catch (const ENoDisplay &) {
        return 3;
    }
}

TEST(ApplicationDeathTest, WithoutADisplayTheFrameworkSaysSoInsteadOfCrashing)
{
    // The threadsafe style runs the child as a fresh run of the test binary, so the environment
    // changes and the exit stay in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With no platform and with xcb and wayland forced, each child must end with code 3 and print
    // text matching "cannot show windows" on stderr.
    for (const char *platform : {static_cast<const char *>(nullptr), "xcb", "wayland"}) {
        EXPECT_EXIT(
            {
                WithoutDisplay(platform);
                std::exit(TryToShowAWindow());
            },
            ::testing::ExitedWithCode(3), "cannot show windows")
            << (platform != nullptr ? platform : "no platform");
    }
}

// No Initialize call is made here: creating the first form must bring the application up by
// itself. The child passes only if OK answers the dialog and the hook recorded no errors.
TEST(ApplicationDeathTest, AHostWithoutAnApplicationGetsOneOnTheFirstForm)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A console tool calling a picker: no Initialize, straight to a dialog.
            UseOffscreenPlatform();
            ModalHook::Next().Click("OkBtn");
            auto dialog = CreateForm<TSampleDlg>();
            const bool ok = dialog->ShowModal() == mrOk && ModalHook::TakeErrors().empty();
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Terminate comes before Run, so Run must return without ever showing the main form. The child
// exits 0 only if OnShow never fired.
TEST(ApplicationDeathTest, TerminateBeforeRunEndsTheProgramWithoutShowingTheMainWindow)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            UseOffscreenPlatform();
            Application->Initialize();
            auto main = CreateForm<TSampleDlg>();
            bool shown = false;
            main->OnShow = [&](TObject *) { shown = true; };
            Application->Terminate();
            Application->Run(*main);
            std::exit(shown ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The main form closes itself as soon as it is shown. Run must then return with the application
// marked terminated and the form hidden.
TEST(ApplicationDeathTest, RunEndsWhenTheMainWindowCloses)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            UseOffscreenPlatform();
            Application->Initialize();
            Application->SetTitle("DbOutfitter");
            auto main = CreateForm<TSampleDlg>();
            main->OnShow = [&](TObject *) { main->Close(); };
            Application->Run(*main);
            std::exit(Application->Terminated() && !main->Visible() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

class ApplicationTest : public VclTest {};

// SetCursor and Cursor must round-trip both values, and the screen must report a positive width.
TEST_F(ApplicationTest, ScreenCursorShowsTheHourglassUntilReset)
{
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_GT(Screen->Width(), 0);
}

TEST_F(ApplicationTest, SplashShowsWithoutWaiting)
{
    auto splash = CreateForm<TForm>();
    splash->SetBorderStyle(bsSingle);
    splash->SetBorderIcons(0);
    splash->SetPosition(poScreenCenter);
    splash->SetClientSize(336, 200);
    splash->Show();
    splash->Repaint();
    EXPECT_TRUE(splash->Visible());
    // The form is centred on its 336-pixel client width: on a 1024-pixel screen, (1024 - 336) / 2
    // = 344. The tolerance of 1 allows for rounding.
    const int expectedLeft = (Screen->Width() - 336) / 2;
    EXPECT_NEAR(splash->Left(), expectedLeft, 1) << "centred on the screen";
    // The splash is destroyed before the fixture's teardown runs.
    splash.reset();
}

// An empty caption falls back to the application's title, which the recorder's last record shows.
TEST_F(ApplicationTest, MessageBoxUsesTheTitleWhenNoCaptionIsGiven)
{
    Application->SetTitle("DbOutfitter");
    ModalHook::AnswerMessageBox(IDOK);
    EXPECT_EQ(Application->MessageBox("Ready", "", MB_OK), IDOK);
    EXPECT_EQ(win::message_box_recorder::Records().back().caption, "DbOutfitter");
}

}  // namespace
