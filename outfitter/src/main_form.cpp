/*
 * Builds the main window in code and starts its Domino objects. The constructor places every
 * control, sets the tab order, points the progress log at its memo and wires the handlers.
 * FormCreate then clears the selection, makes the session, initializes it and makes the
 * NotesUtilities object, in that order, since initializing needs the session. Each start-up
 * failure shows a critical error and asks the application to terminate, and Session and Utilities
 * later throw EOutfitterError when their object is missing. The destructor detaches the log so
 * that no line is written into a destroyed memo.
 */
#include "outfitter/main_form.h"

#include "outfitter/about_form.h"
#include "outfitter/about_texts.h"
#include "outfitter/progress_log.h"

using namespace vcl;

namespace outfitter {

namespace {

TLabel *PlaceLabel(TWinControl *parent, const char *name, int left, int top, const char *text)
{
    auto *label = PlaceNew<TLabel>(parent, name, left, top, 0, 0);
    label->SetCaption(text);
    return label;
}

// A borderless 177 by 15 panel whose caption, in the panel's own font made bold, serves as a
// section heading.
TPanel *Heading(TWinControl *parent, const char *name, int left, int top, const char *text)
{
    auto *panel = PlaceNew<TPanel>(parent, name, left, top, 177, 15);
    panel->SetBevelOuter(bvNone);
    panel->SetAlignment(taLeftJustify);
    panel->SetCaption(text);
    TFont bold = panel->Font();
    bold.SetStyle(fsBold);
    panel->SetFont(bold);
    return panel;
}

// A lowered panel two pixels high, drawn as a horizontal rule.
void SeparatorLine(TWinControl *parent, const char *name, int left, int top, int width)
{
    PlaceNew<TPanel>(parent, name, left, top, width, 2)->SetBevelOuter(bvLowered);
}

struct DatabaseLabels {
    TLabel *server;
    TLabel *path;
    TLabel *title;
    TLabel *acl;
};

// The four caption rows of a database panel and their "N/A" value labels.
DatabaseLabels DatabaseRows(TWinControl *parent, const char *prefix, int firstTop)
{
    static constexpr const char *kCaptions[] = {
        "Domino server:", "File path:", "Title:", "Current ACL level:"};
    static constexpr const char *kValues[] = {"Server", "Path", "Title", "ACL"};
    TLabel *values[4];
    // Rows are 17 pixels apart, captions at left 194 and values at 291; prefix "Tmpl" and row 1
    // give the caption "TmplPathCaption" and the value "TmplPath" at top firstTop + 17.
    for (int row = 0; row < 4; ++row) {
        const int top = firstTop + row * 17;
        const std::string captionName = std::string(prefix) + kValues[row] + "Caption";
        PlaceLabel(parent, captionName.c_str(), 194, top, kCaptions[row]);
        const std::string valueName = std::string(prefix) + kValues[row];
        values[row] = PlaceLabel(parent, valueName.c_str(), 291, top, "N/A");
    }
    return {values[0], values[1], values[2], values[3]};
}

// The run options share left 194 and a size of 229 by 17; only top, text and start state differ.
TCheckBox *Option(TWinControl *parent, const char *name, int top, const char *text, bool checked)
{
    auto *box = PlaceNew<TCheckBox>(parent, name, 194, top, 229, 17);
    box->SetCaption(text);
    box->SetChecked(checked);
    return box;
}

}  // namespace

TMainForm::TMainForm()
{
    SetName("MainForm");
    SetCaption("DbOutfitter");
    SetIcon(art::SuiteIcon);
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetPosition(poScreenCenter);
    SetFont(TFont("MS Sans Serif", 8));
    SetClientSize(kClientWidth, kClientHeight);

    // The shadow first, so that the yellow text lies on top of it.
    Label5 = PlaceLabel(this, "Label5", 504, 10, "Tavo/Administration toolkit");
    Label5->SetFont(TFont("Tahoma", 8, fsBold, clBlack));
    // One pixel left and up from Label5, which is what makes Label5 read as a shadow; transparent
    // so that its background does not cover Label5.
    Label1 = PlaceLabel(this, "Label1", 503, 9, "Tavo/Administration toolkit");
    Label1->SetFont(TFont("Tahoma", 8, fsBold, clYellow));
    Label1->SetTransparent(true);

    SeparatorLine(this, "Bevel1", 441, 23, 246);
    SeparatorLine(this, "Bevel2", 13, 23, 305);
    SeparatorLine(this, "Bevel3", 13, 107, 477);
    SeparatorLine(this, "Bevel4", 13, 134, 305);
    SeparatorLine(this, "Bevel5", 13, 279, 476);

    Panel3 = Heading(this, "Panel3", 29, 15, "Design template information");
    SelectTmplBtn = PlaceNew<TButton>(this, "SelectTmplBtn", 18, 37, 156, 21);
    SelectTmplBtn->SetCaption("Select Tavo Design template >>");
    const DatabaseLabels tmpl = DatabaseRows(this, "Tmpl", 38);
    TmplServer = tmpl.server;
    TmplPath = tmpl.path;
    TmplTitle = tmpl.title;
    TmplACL = tmpl.acl;

    Panel5 = Heading(this, "Panel5", 30, 126, "Target database information");
    SelectTargBtn = PlaceNew<TButton>(this, "SelectTargBtn", 18, 147, 156, 21);
    SelectTargBtn->SetCaption("Select target database   >>");
    const DatabaseLabels targ = DatabaseRows(this, "Targ", 151);
    TargServer = targ.server;
    TargPath = targ.path;
    TargTitle = targ.title;
    TargACL = targ.acl;

    OverwriteCheck =
        Option(this, "OverwriteCheck", 222, "Overwrite existing Tavo design elements", true);
    SkipDBScript =
        Option(this, "SkipDBScript", 240, "Skip modifications to DATABASE SCRIPT", false);
    RunPostInstall = Option(this, "RunPostInstall", 258, "Run post installation procedures", true);
    EnableDbBtn = PlaceNew<TButton>(this, "EnableDbBtn", 540, 260, 121, 21);
    EnableDbBtn->SetCaption("Enable database");

    Label17 = PlaceLabel(this, "Label17", 7, 288, "Progress log:");
    ProgressLog = PlaceNew<TMemo>(this, "ProgressLog", 6, 303, 666, 221);
    ProgressLog->SetColor(clBlack);
    TFont lime = ProgressLog->Font();
    lime.SetColor(clLime);
    ProgressLog->SetFont(lime);
    ProgressLog->SetScrollBars(ssVertical);
    ProgressLog->SetWordWrap(true);

    // Tab order 0 to 6 in the listed order: the two select buttons, the log, then the options,
    // with Enable between Overwrite and Skip.
    int order = 0;
    for (TWinControl *control : std::initializer_list<TWinControl *>{
             SelectTmplBtn, SelectTargBtn, ProgressLog, OverwriteCheck, EnableDbBtn, SkipDBScript,
             RunPostInstall}) {
        control->SetTabOrder(order++);
    }

    // Set in the constructor so that lines written from FormCreate on reach this memo.
    SetProgressLogTarget(ProgressLog);
    Label1->OnClick = [this](TObject *sender) { Label1Click(sender); };
    SelectTmplBtn->OnClick = [this](TObject *sender) { SelectTmplBtnClick(sender); };
    SelectTargBtn->OnClick = [this](TObject *sender) { SelectTargBtnClick(sender); };
    EnableDbBtn->OnClick = [this](TObject *sender) { EnableDbBtnClick(sender); };
    OnCreate = [this](TObject *sender) { FormCreate(sender); };
    OnDestroy = [this](TObject *sender) { FormDestroy(sender); };
}

// Clears the target so that later log lines are dropped instead of reaching the destroyed memo.
TMainForm::~TMainForm() { SetProgressLogTarget(nullptr); }

void TMainForm::ClearSelection()
{
    TmplServerName.clear();
    TmplDbPath.clear();
    TargServerName.clear();
    TargDbPath.clear();
}

void TMainForm::FormCreate(TObject *)
{
    // InitializeSession uses the session CreateSession made, so these calls must stay in this
    // order.
    ClearSelection();
    CreateSession();
    InitializeSession();
    CreateNotesUtilities();
    ChosenFormIds.clear();
    WriteProgressLog("Ready", kLogInformation);
}

void TMainForm::CriticalError(const char *text)
{
    // Terminate only asks the application to stop; FormCreate carries on after it, which is why
    // InitializeSession tests the session before using it.
    Application->MessageBox(text, "Critical error...", MB_OK | MB_ICONERROR);
    Application->Terminate();
}

namespace {

// One object of a registered class through COM; false (and nothing held) when it cannot be made.
template <class Interface>
bool CreateObject(const CLSID &clsid, const IID &iid, ComRef<Interface> &object)
{
    // Counts as made only when the call succeeds and also yields a non-null pointer.
    if (SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid,
                                   reinterpret_cast<void **>(object.Receive()))) &&
        object) {
        return true;
    }
    // Drops anything the failed call left behind, so the member reads as absent afterwards.
    object.Reset();
    return false;
}

}  // namespace

void TMainForm::CreateSession()
{
    if (!CreateObject(CLSID_NotesSession, IID_ISession, NotesSession)) {
        CriticalError("Error loading Notes/Domino COM layer interfaces. Application cannot run!");
    }
}

void TMainForm::InitializeSession()
{
    // A session that was never made gets the same error instead of being called.
    if (!NotesSession || FAILED(NotesSession->Initialize(nullptr))) {
        CriticalError("Error initializing Notes/Domino session. (wrong password?)");
    }
}

void TMainForm::CreateNotesUtilities()
{
    if (!CreateObject(CLSID_NotesUtilities, IID_INotesUtilities, NotesUtils)) {
        CriticalError("Error loading ComLayer ActiveX package. Application cannot run!");
    }
}

ISession &TMainForm::Session() const
{
    // Turns a failed start-up into an EOutfitterError for the caller rather than a null
    // dereference.
    if (!NotesSession) {
        throw EOutfitterError("The Notes/Domino session is not available.");
    }
    return *NotesSession.Get();
}

INotesUtilities &TMainForm::Utilities() const
{
    if (!NotesUtils) {
        throw EOutfitterError("The ComLayer NotesUtilities object is not available.");
    }
    return *NotesUtils.Get();
}

void TMainForm::FormDestroy(TObject *)
{
    // Clears the chosen form IDs and releases the session reference when the window is destroyed.
    ChosenFormIds.clear();
    NotesSession.Reset();
}

void TMainForm::Label1Click(TObject *)
{
    // Clicking the yellow heading opens the about box with the program's texts.
    ShowAboutBox(kAboutTitle, kAboutVersion, kAboutNotice, kAboutPortions);
}

}  // namespace outfitter
