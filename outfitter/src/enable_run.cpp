// The enable-database run: DesignGraft.dll loaded for one run, the transfer, the subform
// insertion and the wizard, then termination and release.
#include "designgraft/engine_binding.h"
#include "outfitter/main_form.h"
#include "outfitter/progress_log.h"

using namespace vcl;

namespace outfitter {

static_assert(std::is_same_v<decltype(&WriteProgressLog), LogCallback>,
              "the progress-log writer is DesignGraft's log callback");

void TMainForm::EnableDbBtnClick(TObject *)
{
    WriteProgressLog("", kLogInformation);
    designgraft::RunWithEngine(&WriteProgressLog, [this](designgraft::Engine &engine) {
        engine.Init({TmplServerName, TmplDbPath, TargServerName, TargDbPath},
                    SkipDBScript->Checked());
        engine.TransferDesignElements(OverwriteCheck->Checked());
        engine.InsertClientSubform(ChosenFormIds);
        if (RunPostInstall->Checked()) {
            RunPostInstallWizard();
        }
    });
    WriteProgressLog("Ready", kLogInformation);
}

}  // namespace outfitter
