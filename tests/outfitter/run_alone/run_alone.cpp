// The main window's enable run in a program of its own, so that a test can place it in a
// folder with a DesignGraft.dll of its choice (or none): bare module names are looked up
// beside the executable first. Prints the run's log lines without their time stamps.
//
// Usage: outfitter_run_alone TMPL_SERVER TMPL_PATH TARG_SERVER TARG_PATH IDS SKIP OVERWRITE
// IDS: the chosen note IDs joined by "," ("-" for none); SKIP, OVERWRITE: 1 or 0.
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "outfitter/main_form.h"

using namespace outfitter;
using namespace vcl;

int main(int argc, char **argv)
{
    if (argc != 8) {
        std::fprintf(stderr,
                     "usage: %s TMPL_SERVER TMPL_PATH TARG_SERVER TARG_PATH IDS SKIP "
                     "OVERWRITE\n",
                     argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    FormPtr<TMainForm> window(new TMainForm);
    window->TmplServerName = argv[1];
    window->TmplDbPath = argv[2];
    window->TargServerName = argv[3];
    window->TargDbPath = argv[4];
    if (std::string(argv[5]) != "-") {
        std::istringstream ids(argv[5]);
        for (std::string id; std::getline(ids, id, ',');) {
            window->ChosenFormIds.push_back(id);
        }
    }
    window->SkipDBScript->SetChecked(std::string(argv[6]) == "1");
    window->OverwriteCheck->SetChecked(std::string(argv[7]) == "1");
    window->RunPostInstall->SetChecked(false);
    window->EnableDbBtn->Click();
    for (int line = 0; line < window->ProgressLog->Lines().Count(); ++line) {
        const std::string text = window->ProgressLog->Lines()[line];
        std::printf("%s\n", text.substr(text.find("   ") + 3).c_str());
    }
    return 0;
}
