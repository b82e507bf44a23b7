// The post-installation wizard: four modal steps, then the settings profile document of the
// target database.
#include "outfitter/main_form.h"
#include "outfitter/post_install_step1.h"
#include "outfitter/post_install_step2.h"
#include "outfitter/post_install_step3.h"
#include "outfitter/post_install_step4.h"
#include "outfitter/progress_log.h"
#include "outfitter/settings_profile.h"

using namespace vcl;

namespace outfitter {

namespace {

bool ConfirmAbort()
{
    return Application->MessageBox(
               "Are you sure you want to abort 'Tavo post instalation procedures'?", "Question...",
               MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SETFOREGROUND) == IDYES;
}

}  // namespace

void TMainForm::RunPostInstallWizard()
{
    // Created together and destroyed together, also when writing the settings fails.
    auto step1 =
        CreateForm<TStep1Dlg>(this, StepButtons{false, true}, NotesSession.Get(), NotesUtils.Get());
    auto step2 = CreateForm<TStep2Dlg>(this);
    auto step3 = CreateForm<TStep3Dlg>(this);
    auto step4 = CreateForm<TStep4Dlg>(this);
    // The array lets one index drive the steps in order: index 0 is step 1 and index 3 is step 4.
    TForm *const steps[] = {step1.get(), step2.get(), step3.get(), step4.get()};

    int index = 0;
    for (;;) {
        // The modal result of the button that closed the step decides the next move.
        const TModalResult outcome = steps[index]->ShowModal();
        // Of the shown steps, only step 4's Next carries kStepFinish, so the loop ends there.
        if (outcome == kStepFinish) {
            break;
        }
        // Next cannot move past index 3 and Back cannot move below 0; any other result, including
        // an Exit the user does not confirm, shows the same step again.
        if (outcome == kStepNext && index < 3) {
            ++index;
        } else if (outcome == kStepBack && index > 0) {
            --index;
        } else if (outcome == kStepExit && ConfirmAbort()) {
            WriteProgressLog("Post installation procedures canceled.", kLogInformation);
            return;
        }
    }

    WriteProgressLog("Writting settings to database...", kLogInformation);
    // Step 1 needs no collection because its fields are filled on selection and on paint.
    step2->CollectSettings();
    step3->CollectSettings();
    step4->CollectSettings();
    // WriteSettingsProfile throws when no target database was selected.
    WriteSettingsProfile(TargetDatabase.Get(), SettingsOf(*step1, *step2, *step3, *step4));
}

}  // namespace outfitter
