// The wizard's answers and the settings profile document "Tavo Nastavitve" they are written
// into.
#ifndef OUTFITTER_OUTFITTER_SETTINGS_PROFILE_H
#define OUTFITTER_OUTFITTER_SETTINGS_PROFILE_H

#include <string>
#include <vector>

#include "notesapi/domino.h"

namespace outfitter {

class TStep1Dlg;
class TStep2Dlg;
class TStep3Dlg;
class TStep4Dlg;

struct WizardSettings {
    std::string dbServer;  // as the picker returned it
    std::string dbFileName;
    std::string serverAddress;
    int language = 1;
    std::vector<std::string> descriptions;
    int ocrEnabled = 0;
    std::string ocrIdentity;
    int ocrMode = 1;
    int rdEnabled = 0;
    std::string rdMailInDb;
};

// The steps' collected state.
WizardSettings SettingsOf(const TStep1Dlg &step1, const TStep2Dlg &step2, const TStep3Dlg &step3,
                          const TStep4Dlg &step4);

// Replaces the ten items of the profile document and saves it; a failing call raises
// EOutfitterError and ends the writing there. A null database raises too.
void WriteSettingsProfile(IDatabase *database, const WizardSettings &settings);

}  // namespace outfitter

#endif
