// A main window made the way the program makes it: its creation handler creates the Domino
// session and the NotesUtilities object from a private registry holding every COM server of
// the build, over a fresh demo workstation.
#ifndef OUTFITTER_TESTS_OUTFITTER_PROGRAM_FIXTURE_H
#define OUTFITTER_TESTS_OUTFITTER_PROGRAM_FIXTURE_H

#include <functional>
#include <string>
#include <vector>

#include "outfitter/main_form.h"
#include "outfitter_fixture.h"
#include "test_support/temp_registry.h"
#include "vcl_test_support.h"

class ProgramTest : public VclTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the main window (its FormCreate runs).
    void Start();
    // The log's lines from `first` on, without time stamps.
    std::vector<std::string> Log(int first = 0) const;
    int LogCount() const { return window->ProgressLog->Lines().Count(); }

    test_support::TempRegistry registry;
    DemoWorkstation workstation;
    vcl::FormPtr<outfitter::TMainForm> window;
};

// The combined picker's answer: the database at this path of titles in its tree ("Local",
// folders, the database's title), then OK.
vcl::ModalScript &PickDatabase(vcl::ModalScript &script, const std::vector<std::string> &path);
// The picker cancelled.
void CancelPicker();

// Ticks the form-choice lines of these form names (found by their text), then presses OK
// (or Cancel).
vcl::ModalScript &TickForms(vcl::ModalScript &script, const std::vector<std::string> &forms,
                            bool ok = true);

#endif
