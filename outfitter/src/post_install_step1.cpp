/*
 * Builds the first wizard step, where the user picks the administration database and types the
 * server address. The button's handler asks the Notes utilities for a database, opens it through
 * the session and stores its server, file name, title and replica ID in fields. The paint handler
 * copies these fields into the value labels, shortened or shown as "N/A" when empty, and reads the
 * address edit into ServerAddress. Next is enabled only while a server is stored and the address
 * is not empty, so the wizard cannot move on without both.
 */
#include "outfitter/post_install_step1.h"

#include "outfitter/globals.h"
#include "outfitter/notes_databases.h"

using namespace vcl;

namespace outfitter {

namespace {

constexpr int kShownWidth = 40;

std::string Shown(const std::string &text, int width)
{
    // An empty field shows as "N/A" instead of a blank label; other text goes through ShortenText
    // with the given width, which is 40 for every label here.
    return text.empty() ? "N/A" : ShortenText(text, width);
}

}  // namespace

TStep1Dlg::TStep1Dlg(TForm *owner, StepButtons buttons, ISession *session,
                     INotesUtilities *utilities)
    : TWizardStepDlg(owner, "Step1Dlg", "Step 1:  Select Tavo Administration database...", 475, 213,
                     buttons),
      session_(ComRef<ISession>::Share(session)),
      utilities_(ComRef<INotesUtilities>::Share(utilities))
{
    SetIcon(art::Step1Icon);
    const char *captions[] = {"Domino server:", "Filename:", "Title:", "Replica ID:"};
    const char *names[] = {"labelDbServer", "labelDbName", "labelDbTitle", "labelDbReplicaID"};
    TLabel *values[4];
    for (int row = 0; row < 4; ++row) {
        // Rows are 16 pixels apart starting at 38: row 0 is at 38 and row 3 at 86, which keeps
        // them above the button at 106.
        const int top = 38 + row * 16;
        // Each row has a fixed caption at left 168 and a value label at left 252, both named after
        // the field, e.g. labelDbNameCaption and labelDbName.
        AddCaption(std::string(names[row]) + "Caption", 168, top, captions[row]);
        values[row] = AddCaption(names[row], 252, top, "N/A");
    }
    labelDbServer = values[0];
    labelDbName = values[1];
    labelDbTitle = values[2];
    labelDbReplicaID = values[3];

    SelectDbBtn = PlaceNew<TButton>(this, "SelectDbBtn", 168, 106, 113, 25);
    SelectDbBtn->SetCaption("Select database...");
    SelectDbBtn->SetDefault(true);

    AddCaption("labelSrvAddress", 168, 146, "Server hostname or IP:");
    SrvAddress = PlaceNew<TEdit>(this, "SrvAddress", 286, 142, 181, 21);

    OnCreate = [this](TObject *sender) { FormCreate(sender); };
    OnPaint = [this](TObject *sender) { FormPaint(sender); };
    // The first paint may come after the user's first action; the rules hold from the start.
    OnShow = [this](TObject *sender) { FormPaint(sender); };
    SelectDbBtn->OnClick = [this](TObject *sender) { SelectDbBtnClick(sender); };
    SrvAddress->OnChange = [this](TObject *sender) { SrvAddressChange(sender); };
}

// The fields start empty, so the first paint shows "N/A" and keeps Next disabled.
void TStep1Dlg::FormCreate(TObject *) { ClearDbInfo(); }

void TStep1Dlg::ClearDbInfo()
{
    DbServer.clear();
    DbFileName.clear();
    DbTitle.clear();
    DbReplicaId.clear();
}

void TStep1Dlg::SelectDatabase()
{
    // Without both Notes objects the selection throws, and the click handler turns that into
    // cleared fields.
    if (!utilities_ || !session_) {
        throw EOutfitterError("The Notes objects are not available.");
    }
    const auto picked = PickDatabase(*utilities_.Get(), "Select Tavo Administration database...");
    // Cancelling the picker leaves the previous selection as it was.
    if (!picked) {
        return;
    }
    // The server is stored before the database is opened; if opening or reading fails, the click
    // handler clears all four fields, so no partial selection remains.
    DbServer = picked->server;
    ComRef<IDatabase> database = OpenDatabase(*session_.Get(), *picked);
    DbFileName = DatabaseFileName(*database.Get());
    DbTitle = DatabaseTitle(*database.Get());
    DbReplicaId = DatabaseReplicaId(*database.Get());
}

void TStep1Dlg::SelectDbBtnClick(TObject *)
{
    // A failed selection leaves the fields empty; the user may try again or leave the wizard.
    try {
        SelectDatabase();
    } catch (const std::exception &) {
        ClearDbInfo();
    }
    Repaint();
}

void TStep1Dlg::FormPaint(TObject *)
{
    // ServerAddress is refreshed only here, so it holds the edit's text as of the last paint;
    // SrvAddressChange repaints on each edit to keep it current.
    ServerAddress = SrvAddress->Text();
    labelDbServer->SetCaption(Shown(DbServer, kShownWidth));
    labelDbName->SetCaption(Shown(DbFileName, kShownWidth));
    labelDbTitle->SetCaption(Shown(DbTitle, kShownWidth));
    // The replica ID is shown in full, not shortened.
    labelDbReplicaID->SetCaption(DbReplicaId.empty() ? "N/A" : DbReplicaId);
    NextBtn->SetEnabled(!DbServer.empty() && !SrvAddress->Text().empty());
}

// Repainting reruns FormPaint, which updates ServerAddress and decides again whether Next may be
// enabled.
void TStep1Dlg::SrvAddressChange(TObject *) { Repaint(); }

}  // namespace outfitter
