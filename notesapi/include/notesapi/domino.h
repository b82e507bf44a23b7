// The Domino objects the suite relies on: the session, databases, documents and items as dual
// interfaces, so that a client calls them through the function table once it has created the
// session with CoCreateInstance, without linking the module that implements them
// (DominoObjects.dll). Every method is also reachable by name through IDispatch, read-only
// attributes as properties.
//
// Conventions of every method: a null BSTR reads as the empty text; texts handed out are new
// BSTRs (or VARIANTs, arrays) that the caller frees; objects handed out carry one reference
// for the caller. A failing call returns a failure HRESULT and sets the thread's error
// information, whose description names the database and what went wrong as one sentence.
#ifndef OUTFITTER_NOTESAPI_DOMINO_H
#define OUTFITTER_NOTESAPI_DOMINO_H

#include "com/oaidl.h"

// {29131539-2EED-1069-BF5D-00DD011186B7}, ProgID "Lotus.NotesSession"
inline constexpr CLSID CLSID_NotesSession = {
    0x29131539, 0x2EED, 0x1069, {0xBF, 0x5D, 0x00, 0xDD, 0x01, 0x11, 0x86, 0xB7}};
// {29131578-2EED-1069-BF5D-00DD011186B7}
inline constexpr IID IID_ISession = {
    0x29131578, 0x2EED, 0x1069, {0xBF, 0x5D, 0x00, 0xDD, 0x01, 0x11, 0x86, 0xB7}};
// {29131563-2EED-1069-BF5D-00DD011186B7}
inline constexpr IID IID_IDatabase = {
    0x29131563, 0x2EED, 0x1069, {0xBF, 0x5D, 0x00, 0xDD, 0x01, 0x11, 0x86, 0xB7}};
// {2913156B-2EED-1069-BF5D-00DD011186B7}
inline constexpr IID IID_IItem = {
    0x2913156B, 0x2EED, 0x1069, {0xBF, 0x5D, 0x00, 0xDD, 0x01, 0x11, 0x86, 0xB7}};
// {7D3B5A42-1C9E-4F60-A8D2-3E5F6B7C8D91}
inline constexpr IID IID_IDocument = {
    0x7D3B5A42, 0x1C9E, 0x4F60, {0xA8, 0xD2, 0x3E, 0x5F, 0x6B, 0x7C, 0x8D, 0x91}};
// {7D3B5A40-1C9E-4F60-A8D2-3E5F6B7C8D91}: the type library of the module
inline constexpr GUID LIBID_DominoObjects = {
    0x7D3B5A40, 0x1C9E, 0x4F60, {0xA8, 0xD2, 0x3E, 0x5F, 0x6B, 0x7C, 0x8D, 0x91}};

inline constexpr char16_t kNotesSessionProgId[] = u"Lotus.NotesSession";
inline constexpr char kDominoObjectsFile[] = "DominoObjects.dll";

struct IDatabase;
struct IDocument;
struct IItem;

// Access levels of IDatabase::get_CurrentAccessLevel.
enum DominoAccessLevel : LONG {
    ACLLEVEL_NOACCESS = 0,
    ACLLEVEL_DEPOSITOR = 1,
    ACLLEVEL_READER = 2,
    ACLLEVEL_AUTHOR = 3,
    ACLLEVEL_EDITOR = 4,
    ACLLEVEL_DESIGNER = 5,
    ACLLEVEL_MANAGER = 6,
};

// The session: one per creation, over the workstation named by NOTES_INI.
struct ISession : IDispatch {
    // DISPID 1. Starts the session; the password is not asked for (null is fine).
    virtual HRESULT STDMETHODCALLTYPE Initialize(BSTR Password) = 0;
    // DISPID 2. The database at Path on Server ("" = the local data directory), opened for the
    // object's whole life. CreateOnFail is accepted and ignored: a missing database fails.
    virtual HRESULT STDMETHODCALLTYPE GetDatabase(BSTR Server, BSTR Path, VARIANT_BOOL CreateOnFail,
                                                  IDatabase **Database) = 0;
    // DISPID 3, property: the current user's canonical name ("CN=Ana Admin/O=Acme").
    virtual HRESULT STDMETHODCALLTYPE get_UserName(BSTR *UserName) = 0;
    // DISPID 4, property: its common name ("Ana Admin").
    virtual HRESULT STDMETHODCALLTYPE get_CommonUserName(BSTR *CommonUserName) = 0;
};

// An open database; it stays open until the last reference is released.
struct IDatabase : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Title(BSTR *Title) = 0;  // DISPID 1
    virtual HRESULT STDMETHODCALLTYPE
    get_CurrentAccessLevel(LONG *CurrentAccessLevel) = 0;                    // DISPID 2
    virtual HRESULT STDMETHODCALLTYPE get_FileName(BSTR *FileName) = 0;      // DISPID 3
    virtual HRESULT STDMETHODCALLTYPE get_FilePath(BSTR *FilePath) = 0;      // DISPID 4
    virtual HRESULT STDMETHODCALLTYPE get_Server(BSTR *Server) = 0;          // DISPID 5
    virtual HRESULT STDMETHODCALLTYPE get_ReplicaID(BSTR *ReplicaID) = 0;    // DISPID 6
    virtual HRESULT STDMETHODCALLTYPE get_IsOpen(VARIANT_BOOL *IsOpen) = 0;  // DISPID 7
    // DISPID 8. The profile document of that name and user key (null: none); the same
    // document object for the same name and key while this database object lives.
    virtual HRESULT STDMETHODCALLTYPE GetProfileDocument(BSTR ProfileName, BSTR UniqueKey,
                                                         IDocument **Document) = 0;
};

// A document of a database; changes are kept in memory until Save.
struct IDocument : IDispatch {
    // DISPID 1. Replaces (or adds) the item: Value is a BSTR or a SAFEARRAY of BSTR (an empty
    // array included), given directly or by reference.
    virtual HRESULT STDMETHODCALLTYPE ReplaceItemValue(BSTR ItemName, VARIANT Value,
                                                       IItem **Item) = 0;
    // DISPID 2. The item's values as a one-dimensional SAFEARRAY of BSTR (lower bound 0);
    // an absent item gives an array with one empty text.
    virtual HRESULT STDMETHODCALLTYPE GetItemValue(BSTR ItemName, VARIANT *Values) = 0;
    // DISPID 3.
    virtual HRESULT STDMETHODCALLTYPE HasItem(BSTR ItemName, VARIANT_BOOL *Result) = 0;
    // DISPID 4. Stores the document in one transaction; a failed save leaves the stored
    // document as it was. The three flags are 4-byte booleans; Saved tells the outcome.
    virtual HRESULT STDMETHODCALLTYPE Save(BOOL Force, BOOL CreateResponse, BOOL MarkRead,
                                           VARIANT_BOOL *Saved) = 0;
};

// One item of a document, as it was when the item object was handed out.
struct IItem : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Name(BSTR *Name) = 0;         // DISPID 1
    virtual HRESULT STDMETHODCALLTYPE get_Text(BSTR *Text) = 0;         // DISPID 2, joined by ";"
    virtual HRESULT STDMETHODCALLTYPE get_Values(VARIANT *Values) = 0;  // DISPID 3, as GetItemValue
};

#endif
