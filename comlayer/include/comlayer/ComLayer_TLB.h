// The interface declarations of ComLayer.ocx: the identities of its type library, the dual
// interface INotesUtilities as a C++ class (so a client calls it through its function table
// without linking the module) and the field-type enumeration it publishes.
#pragma once

#include "com/oaidl.h"
// Tavo_LNITEM_TYPE, the field types in column 1 of TavoGetFormFields' array, belongs to the
// picker library; only its declarations are used here, nothing is linked.
#include "notespickers/notes_pickers.h"

// The type library's version.
inline constexpr WORD ComLayerMajorVersion = 1;
inline constexpr WORD ComLayerMinorVersion = 0;

// {758131E0-DA5A-11D4-B100-A67911E79565}
inline constexpr GUID LIBID_ComLayer = {
    0x758131E0, 0xDA5A, 0x11D4, {0xB1, 0x00, 0xA6, 0x79, 0x11, 0xE7, 0x95, 0x65}};
// {758131E1-DA5A-11D4-B100-A67911E79565}
inline constexpr IID IID_INotesUtilities = {
    0x758131E1, 0xDA5A, 0x11D4, {0xB1, 0x00, 0xA6, 0x79, 0x11, 0xE7, 0x95, 0x65}};
// {758131E3-DA5A-11D4-B100-A67911E79565}
inline constexpr CLSID CLSID_NotesUtilities = {
    0x758131E3, 0xDA5A, 0x11D4, {0xB1, 0x00, 0xA6, 0x79, 0x11, 0xE7, 0x95, 0x65}};
// {683DC321-E4A2-11D4-B100-CE4D1D22FC7A}
inline constexpr GUID GUID_Tavo_LNITEM_TYPE = {
    0x683DC321, 0xE4A2, 0x11D4, {0xB1, 0x00, 0xCE, 0x4D, 0x1D, 0x22, 0xFC, 0x7A}};

// The class's ProgID: the library's name, a full stop, the coclass's name.
inline constexpr char16_t kNotesUtilitiesProgId[] = u"ComLayer.NotesUtilities";

// The dual interface of NotesUtilities. Every method passes the picker library's result through
// as ReturnValue: 0 chosen (outs filled), 1 cancelled, -1 failed (outs left empty: BSTRs null,
// VARIANTs VT_EMPTY, counts unwritten); the HRESULT is S_OK in all three cases and an error only
// for an unexpected failure, with error information. The caller frees every BSTR and VARIANT it
// receives. Null BSTRs in read as empty texts; an empty server name is the local workstation.
// The methods follow IUnknown and IDispatch in this order, DISPIDs 1 to 6.
struct INotesUtilities : IDispatch {
    // DISPID 1: the combined server-and-database picker.
    virtual HRESULT STDMETHODCALLTYPE TavoComboGetDatabase(BSTR *SelectedServer,
                                                           BSTR *SelectedDatabase, BSTR DialogTitle,
                                                           LONG *ReturnValue) = 0;
    // DISPID 2: the database tree of one server.
    virtual HRESULT STDMETHODCALLTYPE TavoGetDatabase(BSTR ServerName, BSTR *SelectedDatabase,
                                                      BSTR DialogTitle, LONG *ReturnValue) = 0;
    // DISPID 3: the server picker.
    virtual HRESULT STDMETHODCALLTYPE TavoGetServer(BSTR *SelectedServer, BSTR DialogTitle,
                                                    LONG *ReturnValue) = 0;
    // DISPID 4: the form picker; SelectedFormAliasArray is a 1-D BSTR array (bounds 0 to
    // SelectedFormAliasCount - 1) of the chosen form's aliases, trimmed.
    virtual HRESULT STDMETHODCALLTYPE TavoGetDBForm(BSTR ServerName, BSTR DatabaseName,
                                                    BSTR *SelectedFormName,
                                                    VARIANT *SelectedFormAliasArray,
                                                    LONG *SelectedFormAliasCount, BSTR DialogTitle,
                                                    LONG *ReturnValue) = 0;
    // DISPID 5: a form's fields as a 2-D VARIANT array, bounds 0 to FieldCount - 1 and 0 to 1:
    // (i, 0) the field name (VT_BSTR), (i, 1) its Tavo_LNITEM_TYPE (VT_I4).
    virtual HRESULT STDMETHODCALLTYPE TavoGetFormFields(BSTR ServerName, BSTR DatabaseName,
                                                        BSTR FormNameOrAlias, VARIANT *Fields,
                                                        LONG *FieldCount, LONG *ReturnValue) = 0;
    // DISPID 6: a database's forms as a 2-D VARIANT array, bounds 0 to FormCount - 1 and 0 to 2:
    // (i, 0) the form name (VT_BSTR), (i, 1) its alias text, unsplit (VT_BSTR), (i, 2) its note
    // ID (VT_I4, the unsigned ID's bits).
    virtual HRESULT STDMETHODCALLTYPE TavoGetForms(BSTR ServerName, BSTR DatabaseName,
                                                   VARIANT *Forms, LONG *FormCount,
                                                   LONG *ReturnValue) = 0;
};
