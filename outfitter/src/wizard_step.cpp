/*
 * Builds the shared frame of every wizard step: a fixed-size dialog centred on screen, with a
 * picture panel on the left, a heading over a separator, and Back, Next and Exit buttons along the
 * bottom. Each button closes the dialog with its own modal result. Subclasses add their controls
 * to the right of kContentLeft, mostly with AddCaption, and may change NextBtn.
 */
#include "outfitter/wizard_step.h"

using namespace vcl;

namespace outfitter {

namespace {

// The content area starts just right of the 151-pixel picture panel, which begins at 6.
constexpr int kContentLeft = 168;

TButton *StepButton(TForm *form, const char *name, int left, int top, const char *caption,
                    TModalResult outcome, bool enabled)
{
    auto *button = PlaceNew<TButton>(form, name, left, top, 75, 25);
    button->SetCaption(caption);
    button->SetModalResult(outcome);
    button->SetEnabled(enabled);
    return button;
}

}  // namespace

TWizardStepDlg::TWizardStepDlg(TForm *owner, const std::string &name, const std::string &caption,
                               int clientWidth, int clientHeight, StepButtons buttons)
    : TForm(owner)
{
    SetName(name);
    SetCaption(caption);
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu);
    SetPosition(poScreenCenter);
    SetFont(TFont("MS Sans Serif", 8));
    SetClientSize(clientWidth, clientHeight);

    PicturePanel = PlaceNew<TPanel>(this, "PicturePanel", 6, 5, 151, 201);
    PicturePanel->SetBevelOuter(bvLowered);
    Picture = PlaceNew<TImage>(PicturePanel, "Picture", 1, 1, 149, 199);
    Picture->SetCenter(true);
    Picture->SetPicture(art::WizardPicture);

    // A black shadow one pixel right and down sits under the transparent yellow heading, which
    // gives the title a shadow.
    HeadingShadow = PlaceNew<TLabel>(this, "HeadingShadow", kContentLeft + 1, 9, 0, 0);
    HeadingShadow->SetFont(TFont("Tahoma", 8, fsBold, clBlack));
    HeadingShadow->SetCaption("Tavo Administration database");
    Heading = PlaceNew<TLabel>(this, "Heading", kContentLeft, 8, 0, 0);
    Heading->SetTransparent(true);
    Heading->SetFont(TFont("Tahoma", 8, fsBold, clYellow));
    Heading->SetCaption("Tavo Administration database");
    // The separator runs from 166 to 4 pixels short of the right edge; for step 1 it is 475 - 168
    // - 4 = 303 pixels wide.
    HeadingSeparator = PlaceNew<TPanel>(this, "HeadingSeparator", kContentLeft - 2, 26,
                                        clientWidth - kContentLeft - 4, 2);
    HeadingSeparator->SetBevelOuter(bvLowered);

    // The buttons sit 31 pixels above the bottom and are placed from the right edge, so they line
    // up at any width; at 475 wide, Back is at 225, Next at 305 and Exit at 393.
    const int top = clientHeight - 31;
    BackBtn = StepButton(this, "BackBtn", clientWidth - 250, top, "<< &Back", kStepBack,
                         buttons.backEnabled);
    NextBtn = StepButton(this, "NextBtn", clientWidth - 170, top, "&Next >>", kStepNext,
                         buttons.nextEnabled);
    // Exit is always enabled so the user can leave from any step.
    ExitBtn = StepButton(this, "ExitBtn", clientWidth - 82, top, "E&xit", kStepExit, true);
}

TLabel *TWizardStepDlg::AddCaption(const std::string &name, int left, int top,
                                   const std::string &text)
{
    auto *label = PlaceNew<TLabel>(this, name, left, top, 0, 0);
    label->SetCaption(text);
    return label;
}

}  // namespace outfitter
