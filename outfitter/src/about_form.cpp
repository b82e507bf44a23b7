/*
 * Builds the about box: a picture over an offset drop shadow, a title and a right-aligned version,
 * then the notice and portions texts laid out one label per line. The title and version labels are
 * made in FormCreate, so the setters need it to have run. The portions block hangs below the last
 * notice line, so SetNotice must come before SetPortions, as ShowAboutBox orders them. The box,
 * the picture, the shadow, each text label, Enter and Escape all close the box with mrOk, and
 * every layout change refits the client height to the lowest block.
 */
#include "outfitter/about_form.h"

using namespace vcl;

namespace outfitter {

namespace {

// Left edge of the left-aligned texts, and the right edge the version text is kept against.
constexpr int kTextLeft = 6;
constexpr int kVersionRight = 327;
constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 125;

int Bottom(const TControl *control) { return control->Top() + control->Height(); }

}  // namespace

TAboutForm::TAboutForm()
{
    SetName("AboutForm");
    SetBorderStyle(bsSingle);
    SetBorderIcons(0);
    SetPosition(poScreenCenter);
    SetClientWidth(kClientWidth);

    // Drawn first so that the picture lies on top of its drop shadow.
    Shadow = PlaceNew<TShape>(this, "Shadow", 10, 10, kPictureWidth, kPictureHeight);
    Shadow->SetBrushColor(clBtnShadow);
    Shadow->SetPenStyle(psClear);
    Image = PlaceNew<TImage>(this, "Image", 6, 6, kPictureWidth, kPictureHeight);
    Image->SetPicture(art::AboutPicture);

    // A hidden label used only as the source of the font each text label copies.
    FontReference = new TLabel(this);
    FontReference->SetName("FontReference");
    FontReference->SetFont(TFont("Arial", 8, 0, clWindowText));
    FontReference->SetVisible(false);

    const auto closeOnClick = [this](TObject *sender) { FormClick(sender); };
    OnClick = closeOnClick;
    Image->OnClick = closeOnClick;
    // The shadow's handler takes mouse arguments, so it gets its own lambda instead of
    // closeOnClick.
    Shadow->OnMouseUp = [this](TObject *sender, TMouseButton, TShiftState, int, int) {
        FormClick(sender);
    };
    // Keyboard users close the box as a click does.
    OnKeyDown = [this](TObject *sender, int &key, TShiftState) {
        if (key == VK_RETURN || key == VK_ESCAPE) {
            // Zeroing the key marks it as handled.
            key = 0;
            FormClick(sender);
        }
    };
    OnCreate = [this](TObject *sender) { FormCreate(sender); };
}

void TAboutForm::FormCreate(TObject *)
{
    SetColor(clSilver);
    // With the picture 125 high this gives top 137, six pixels under the picture's bottom at 131.
    const int top = Image->Height() + 12;
    TitleLabel = NewTextLabel(kTextLeft, top, std::string());
    TitleLabel->SetName("TitleLabel");
    VersionLabel = NewTextLabel(kVersionRight, top, std::string());
    VersionLabel->SetName("VersionLabel");
    VersionLabel->SetAlignment(taRightJustify);
    FitClientHeight();
}

void TAboutForm::FormClick(TObject *) { SetModalResult(mrOk); }

TLabel *TAboutForm::NewTextLabel(int left, int top, const std::string &text)
{
    auto *label = new TLabel(this);
    label->SetFont(FontReference->Font());
    label->SetTransparent(true);
    label->SetLeft(left);
    label->SetTop(top);
    label->SetCaption(text);
    label->OnClick = [this](TObject *sender) { FormClick(sender); };
    return label;
}

void TAboutForm::SetTitle(const std::string &text)
{
    // An unchanged title is skipped; a new one also becomes the window caption.
    if (text == TitleLabel->Caption()) {
        return;
    }
    TitleLabel->SetCaption(text);
    SetCaption(text);
}

void TAboutForm::SetVersion(const std::string &text)
{
    if (text == VersionLabel->Caption()) {
        return;
    }
    VersionLabel->SetCaption(text);
    // Keeps the right edge at kVersionRight: a caption 60 pixels wide gets left 267.
    VersionLabel->SetLeft(kVersionRight - VersionLabel->Width());
}

void TAboutForm::LayoutLines(const std::string &text, std::vector<TLabel *> &lines, int top)
{
    for (TLabel *label : lines) {
        delete label;
    }
    lines.clear();
    std::size_t start = 0;
    for (;;) {
        // Splits at each carriage return, searching from index 1 on the first pass so a leading
        // '\r' stays in the first piece; "a\rb" gives "a" and "b", and an empty text still gives
        // one empty label. The old labels are deleted before the new ones are made.
        std::size_t end = text.find('\r', start == 0 ? 1 : start);
        const std::string piece = text.substr(start, end == std::string::npos ? end : end - start);
        TLabel *label = NewTextLabel(kTextLeft, top, piece);
        lines.push_back(label);
        top = Bottom(label) + 1;
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
}

void TAboutForm::StackPortionLines()
{
    // Needs at least one notice line; LayoutLines always leaves one, so this holds whenever
    // SetNotice has run.
    int top = Bottom(NoticeLines.back()) + 6;
    for (TLabel *label : PortionLines) {
        label->SetTop(top);
        top = Bottom(label) + 1;
    }
}

void TAboutForm::FitClientHeight()
{
    // Sizes to the lowest block present: the last portions line plus 6, else the last notice line
    // plus 11, else the title plus 11.
    if (!PortionLines.empty()) {
        SetClientHeight(Bottom(PortionLines.back()) + 6);
    } else if (!NoticeLines.empty()) {
        SetClientHeight(Bottom(NoticeLines.back()) + 11);
    } else {
        SetClientHeight(Bottom(TitleLabel) + 11);
    }
}

void TAboutForm::SetNotice(const std::string &text)
{
    if (text == noticeText_) {
        return;
    }
    noticeText_ = text;
    LayoutLines(text, NoticeLines, Bottom(TitleLabel) + 12);
    StackPortionLines();
    FitClientHeight();
}

void TAboutForm::SetPortions(const std::string &text)
{
    // Ignored until a notice is laid out, since the portions are placed under its last line.
    if (NoticeLines.empty() || text == portionsText_) {
        return;
    }
    portionsText_ = text;
    LayoutLines(text, PortionLines, Bottom(NoticeLines.back()) + 6);
    FitClientHeight();
}

void ShowAboutBox(const std::string &title, const std::string &version, const std::string &notice,
                  const std::string &portions)
{
    auto box = CreateForm<TAboutForm>();
    box->SetTitle(title);
    box->SetVersion(version);
    box->SetNotice(notice);
    box->SetPortions(portions);
    box->ShowModal();
}

}  // namespace outfitter
