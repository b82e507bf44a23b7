// The enable-database run: DesignGraft.dll loaded for one run, its four exports bound by
// name, the transfer, the subform insertion and the wizard, then termination and release.
#include "outfitter/enable_run.h"
#include "designgraft/designgraft.h"
#include "outfitter/main_form.h"
#include "outfitter/progress_log.h"
#include "win/winapi.h"

using namespace vcl;

namespace outfitter {

static_assert(std::is_same_v<decltype(&WriteProgressLog), LogCallback>,
              "the progress-log writer is DesignGraft's log callback");

namespace {

constexpr const char *kLoadError =
    "Error loading 'DesignGraft.dll' library. This library is needed for normal operation.";
constexpr const char *kBindError =
    "Error loading/initializing neccesary functions form 'DesignGraft.dll' library.";
constexpr const char *kTransferError =
    "Error transferring Tavo design elements to target database. Aborting...";
constexpr const char *kInsertError =
    "Error inserting 'Tavo Client' subform to selected forms. Aborting...";

// The library and its entry points for one run; each entry point is null until found.
struct DesignGraftBinding {
    HMODULE module = nullptr;
    decltype(&DesignGraftInit) init = nullptr;
    decltype(&DesignGraftTerm) term = nullptr;
    decltype(&TavoTransferDesignElements) transfer = nullptr;
    decltype(&TavoInsertTavoClientSubform) insert = nullptr;

    template <class Function>
    void Bind(Function &function, const char *name)
    {
        function = reinterpret_cast<Function>(GetProcAddress(module, name));
    }
};

}  // namespace

std::string FormIdListText(const std::vector<std::string> &formIds)
{
    std::string text;
    for (const std::string &id : formIds) {
        text += id + ":";
    }
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

void TMainForm::EnableDbBtnClick(TObject *)
{
    WriteProgressLog("", kLogInformation);
    DesignGraftBinding graft;
    try {
        graft.module = LoadLibraryA("DesignGraft.dll");
        if (graft.module == nullptr) {
            throw EOutfitterError(kLoadError);
        }
        WriteProgressLog("'DesignGraft.dll' library succefully loaded.", kLogInformation);
        graft.Bind(graft.init, "DesignGraftInit");
        graft.Bind(graft.term, "DesignGraftTerm");
        graft.Bind(graft.transfer, "TavoTransferDesignElements");
        graft.Bind(graft.insert, "TavoInsertTavoClientSubform");
        if (!graft.init || !graft.term || !graft.transfer || !graft.insert) {
            throw EOutfitterError(kBindError);
        }
        if (graft.init(TmplServerName.c_str(), TmplDbPath.c_str(), TargServerName.c_str(),
                       TargDbPath.c_str(), &WriteProgressLog, SkipDBScript->Checked()) != 0) {
            throw EOutfitterError(kBindError);
        }
        WriteProgressLog("'DesignGraft.dll' library succefully initialized.", kLogInformation);
        if (graft.transfer(OverwriteCheck->Checked()) != 0) {
            throw EOutfitterError(kTransferError);
        }
        if (!ChosenFormIds.empty()) {
            const std::string idList = FormIdListText(ChosenFormIds);
            if (graft.insert(idList.c_str(), static_cast<std::int32_t>(ChosenFormIds.size())) !=
                0) {
                throw EOutfitterError(kInsertError);
            }
        }
        if (RunPostInstall->Checked()) {
            RunPostInstallWizard();
        }
    } catch (const std::exception &error) {
        WriteProgressLog(error.what(), kLogError);
    }
    if (graft.module != nullptr) {
        if (graft.term) {
            graft.term();
        }
        WriteProgressLog("'DesignGraft.dll' library succefully unloaded.", kLogInformation);
        FreeLibrary(graft.module);
    }
    WriteProgressLog("Ready", kLogInformation);
}

}  // namespace outfitter
