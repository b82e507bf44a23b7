// TNotesUtilities, the NotesUtilities automation object: each method runs one export of the
// picker library, passes its result through as ReturnValue and turns the blocks the library
// hands back into BSTRs and VARIANT arrays. The object keeps nothing between calls.
#pragma once

#include "com/auto_object.h"
#include "comlayer/ComLayer_TLB.h"

namespace comlayer {

class TNotesUtilities final : public com::AutoObject<INotesUtilities> {
public:
    using AutoObject::AutoObject;

    HRESULT STDMETHODCALLTYPE TavoComboGetDatabase(BSTR *SelectedServer, BSTR *SelectedDatabase,
                                                   BSTR DialogTitle, LONG *ReturnValue) override;
    HRESULT STDMETHODCALLTYPE TavoGetDatabase(BSTR ServerName, BSTR *SelectedDatabase,
                                              BSTR DialogTitle, LONG *ReturnValue) override;
    HRESULT STDMETHODCALLTYPE TavoGetServer(BSTR *SelectedServer, BSTR DialogTitle,
                                            LONG *ReturnValue) override;
    HRESULT STDMETHODCALLTYPE TavoGetDBForm(BSTR ServerName, BSTR DatabaseName,
                                            BSTR *SelectedFormName, VARIANT *SelectedFormAliasArray,
                                            LONG *SelectedFormAliasCount, BSTR DialogTitle,
                                            LONG *ReturnValue) override;
    HRESULT STDMETHODCALLTYPE TavoGetFormFields(BSTR ServerName, BSTR DatabaseName,
                                                BSTR FormNameOrAlias, VARIANT *Fields,
                                                LONG *FieldCount, LONG *ReturnValue) override;
    HRESULT STDMETHODCALLTYPE TavoGetForms(BSTR ServerName, BSTR DatabaseName, VARIANT *Forms,
                                           LONG *FormCount, LONG *ReturnValue) override;
};

}  // namespace comlayer
