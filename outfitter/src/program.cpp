#include "outfitter/program.h"

#include "com/objbase.h"
#include "outfitter/about_form.h"
#include "outfitter/about_texts.h"
#include "outfitter/main_form.h"

using namespace vcl;

namespace outfitter {

namespace {

// The apartment of the user-interface thread, for as long as the program runs.
class Apartment {
public:
    Apartment() : initialized_(SUCCEEDED(CoInitialize(nullptr))) {}
    Apartment(const Apartment &) = delete;
    Apartment &operator=(const Apartment &) = delete;
    ~Apartment()
    {
        if (initialized_) {
            CoUninitialize();
        }
    }

private:
    bool initialized_;
};

}  // namespace

vcl::FormPtr<TAboutForm> ShowSplash()
{
    auto splash = CreateForm<TAboutForm>();
    splash->SetTitle(kAboutTitle);
    splash->SetVersion(kAboutVersion);
    splash->SetNotice(kAboutNotice);
    splash->SetPortions(kAboutPortions);
    splash->Show();
    return splash;
}

int RunDbOutfitter()
{
    // Windows need the framework, so it starts before the splash can show.
    if (!Application->TryInitialize()) {
        return 1;
    }
    Apartment apartment;
    FormPtr<TMainForm> mainForm;
    {
        auto splash = ShowSplash();
        splash->Repaint();
        Application->SetTitle("DbOutfitter");
        splash->Repaint();
        // The splash goes when this block ends, also when making the main window failed.
        mainForm = CreateForm<TMainForm>();
    }
    Application->Run(*mainForm);
    // The objects go before the apartment does.
    mainForm.reset();
    return 0;
}

}  // namespace outfitter
