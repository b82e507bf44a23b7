/*
 * Sets up tests that drive the whole program. SetUp initialises COM, registers the program
 * folder's COM servers and clears recorded message boxes. Start creates the main window, and
 * TearDown drops it before releasing COM. The helpers script the modal dialogs: PickDatabase
 * selects a tree path and confirms, and TickForms ticks lines by form name.
 */
#include "program_fixture.h"

#include "com/objbase.h"
#include "test_support/com_servers.h"
#include "test_support/program_folder.h"
#include "win/message_box_recorder.h"

using namespace outfitter;
using namespace vcl;

void ProgramTest::SetUp()
{
    VclTest::SetUp();
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    test_support::RegisterComServers(test_support::ProgramFolder());
    win::message_box_recorder::Clear();
}

void ProgramTest::TearDown()
{
    // The window is released first so that any COM object it holds goes while COM is still
    // initialised.
    window.reset();
    CoFreeUnusedLibraries();
    CoUninitialize();
    VclTest::TearDown();
}

void ProgramTest::Start() { window = CreateForm<TMainForm>(); }

std::vector<std::string> ProgramTest::Log(int first) const
{
    return LogWithoutStamps(*window->ProgressLog, first);
}

ModalScript &PickDatabase(ModalScript &script, const std::vector<std::string> &path)
{
    return script.SelectNode("DBTreeCtrl", path).Click("OkBtn");
}

void CancelPicker() { ModalHook::Next().Click("CancelBtn"); }

ModalScript &TickForms(ModalScript &script, const std::vector<std::string> &forms, bool ok)
{
    return script
        .Inspect([forms](TForm &dialog) {
            auto &list = dynamic_cast<TCheckListBox &>(*dialog.FindComponent("FormListBox"));
            for (const std::string &form : forms) {
                // The three blanks end the name, so "Order" does not match a form whose name only
                // starts with it. Every line with the prefix is ticked, and a form with no line
                // fails the test.
                const std::string start = "Form: " + form + "   ";
                bool found = false;
                for (int line = 0; line < list.Items().Count(); ++line) {
                    if (list.Items()[line].rfind(start, 0) == 0) {
                        list.SetChecked(line, true);
                        found = true;
                    }
                }
                EXPECT_TRUE(found) << form;
            }
        })
        .Click(ok ? "OkBtn" : "CancelBtn");
}
