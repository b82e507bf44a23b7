// Wizard step 1: the administration database and its server's host name or address.
#ifndef OUTFITTER_OUTFITTER_POST_INSTALL_STEP1_H
#define OUTFITTER_OUTFITTER_POST_INSTALL_STEP1_H

#include "comlayer/ComLayer_TLB.h"
#include "notesapi/domino.h"
#include "outfitter/com_objects.h"
#include "outfitter/wizard_step.h"

namespace outfitter {

// A wizard step built on TWizardStepDlg's shared frame; it keeps its own references to the session
// and utilities objects it is given.
class TStep1Dlg : public TWizardStepDlg {
public:
    // `buttons` chooses whether Back and Next start enabled, as StepButtons defines.
    TStep1Dlg(vcl::TForm *owner, StepButtons buttons, ISession *session,
              INotesUtilities *utilities);

    vcl::TLabel *labelDbServer;
    vcl::TLabel *labelDbName;
    vcl::TLabel *labelDbTitle;
    vcl::TLabel *labelDbReplicaID;
    vcl::TButton *SelectDbBtn;
    vcl::TEdit *SrvAddress;

    std::string DbServer;
    std::string DbFileName;
    std::string DbTitle;
    std::string DbReplicaId;
    std::string ServerAddress;

private:
    void FormCreate(vcl::TObject *Sender);
    void SelectDbBtnClick(vcl::TObject *Sender);
    void FormPaint(vcl::TObject *Sender);
    void SrvAddressChange(vcl::TObject *Sender);
    void ClearDbInfo();
    void SelectDatabase();

    // The two interfaces passed to the constructor, kept as ComRef members for the step's own
    // calls.
    ComRef<ISession> session_;
    ComRef<INotesUtilities> utilities_;
};

}  // namespace outfitter

#endif
