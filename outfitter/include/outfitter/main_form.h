// The main window: the template and target panels, the three run options, the Enable
// button and the progress log; it holds the Domino session and the NotesUtilities object for
// the program's whole life.
#ifndef OUTFITTER_OUTFITTER_MAIN_FORM_H
#define OUTFITTER_OUTFITTER_MAIN_FORM_H

#include <string>
#include <vector>

#include "comlayer/ComLayer_TLB.h"
#include "notesapi/domino.h"
#include "outfitter/com_objects.h"
#include "outfitter/notes_databases.h"
#include "vcl/vcl.h"

namespace outfitter {

class TMainForm : public vcl::TForm {
public:
    static constexpr int kClientWidth = 677;
    static constexpr int kClientHeight = 528;

    TMainForm();
    ~TMainForm() override;

    // Empties the four stored texts of the template and target selection.
    void ClearSelection();
    // The post-installation wizard; errors while writing the settings reach the caller.
    void RunPostInstallWizard();

    vcl::TLabel *Label5;
    vcl::TLabel *Label1;
    vcl::TPanel *Panel3;
    vcl::TButton *SelectTmplBtn;
    vcl::TLabel *TmplServer;
    vcl::TLabel *TmplPath;
    vcl::TLabel *TmplTitle;
    vcl::TLabel *TmplACL;
    vcl::TPanel *Panel5;
    vcl::TButton *SelectTargBtn;
    vcl::TLabel *TargServer;
    vcl::TLabel *TargPath;
    vcl::TLabel *TargTitle;
    vcl::TLabel *TargACL;
    vcl::TCheckBox *OverwriteCheck;
    vcl::TCheckBox *SkipDBScript;
    vcl::TCheckBox *RunPostInstall;
    vcl::TButton *EnableDbBtn;
    vcl::TLabel *Label17;
    vcl::TMemo *ProgressLog;

    std::string TmplServerName;
    std::string TmplDbPath;
    std::string TargServerName;
    std::string TargDbPath;
    std::vector<std::string> ChosenFormIds;
    ComRef<ISession> NotesSession;
    ComRef<INotesUtilities> NotesUtils;
    ComRef<IDatabase> TargetDatabase;

private:
    void FormCreate(vcl::TObject *Sender);
    void FormDestroy(vcl::TObject *Sender);
    void Label1Click(vcl::TObject *Sender);
    void SelectTmplBtnClick(vcl::TObject *Sender);
    void SelectTargBtnClick(vcl::TObject *Sender);
    void EnableDbBtnClick(vcl::TObject *Sender);

    // The objects made at start-up; EOutfitterError when start-up could not make them.
    ISession &Session() const;
    INotesUtilities &Utilities() const;
    void CreateSession();
    void InitializeSession();
    void CreateNotesUtilities();
    void CriticalError(const char *text);
    void ReportAccessTooLow();
    void ChooseForms(const std::vector<FormRow> &forms);
};

}  // namespace outfitter

#endif
