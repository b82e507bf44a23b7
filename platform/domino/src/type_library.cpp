/*
 * Embeds the module's type library as text and gives each object the type information of its
 * interface. The library is built once, into loaded, when the module's statics are constructed.
 * typeInfoOf looks an interface up there by its GUID, or returns the loading failure if the
 * library could not be built. moduleUsage is the one counter of living objects, shared by every
 * object and by DllCanUnloadNow.
 */
#include "type_library.h"

#include "com/typelib_resource.h"
#include "notesapi/domino.h"

// Read-only attributes are properties; objects come back as interface pointers, so that
// late-bound clients can call on them too.
OUTFITTER_TYPELIB_RESOURCE(kDominoObjectsTypeLib, R"(library Domino
  uuid {7D3B5A40-1C9E-4F60-A8D2-3E5F6B7C8D91}
  version 1.0
  lcid 1033
  helpstring "Domino objects over the Notes client"
  importlib stdole2.tlb
interface ISession : IDispatch
  uuid {29131578-2EED-1069-BF5D-00DD011186B7}
  version 1.0
  flags dual oleautomation dispatchable
  helpstring "The Notes session"
  method 1 Initialize
    param in BSTR Password
  method 2 GetDatabase
    param in BSTR Server
    param in BSTR Path
    param in VARIANT_BOOL CreateOnFail
    param out,retval IDatabase** Database
  propget 3 UserName
    param out,retval BSTR* UserName
  propget 4 CommonUserName
    param out,retval BSTR* CommonUserName
interface IDatabase : IDispatch
  uuid {29131563-2EED-1069-BF5D-00DD011186B7}
  version 1.0
  flags dual oleautomation dispatchable
  helpstring "A Notes database, open while the object lives"
  propget 1 Title
    param out,retval BSTR* Title
  propget 2 CurrentAccessLevel
    param out,retval long* CurrentAccessLevel
  propget 3 FileName
    param out,retval BSTR* FileName
  propget 4 FilePath
    param out,retval BSTR* FilePath
  propget 5 Server
    param out,retval BSTR* Server
  propget 6 ReplicaID
    param out,retval BSTR* ReplicaID
  propget 7 IsOpen
    param out,retval VARIANT_BOOL* IsOpen
  method 8 GetProfileDocument
    param in BSTR ProfileName
    param in BSTR UniqueKey
    param out,retval IDocument** Document
interface IDocument : IDispatch
  uuid {7D3B5A42-1C9E-4F60-A8D2-3E5F6B7C8D91}
  version 1.0
  flags dual oleautomation dispatchable
  helpstring "A document of a Notes database"
  method 1 ReplaceItemValue
    param in BSTR ItemName
    param in VARIANT Value
    param out,retval IItem** Item
  method 2 GetItemValue
    param in BSTR ItemName
    param out,retval VARIANT* Values
  method 3 HasItem
    param in BSTR ItemName
    param out,retval VARIANT_BOOL* Result
  method 4 Save
    param in long Force
    param in long CreateResponse
    param in long MarkRead
    param out,retval VARIANT_BOOL* Saved
interface IItem : IDispatch
  uuid {2913156B-2EED-1069-BF5D-00DD011186B7}
  version 1.0
  flags dual oleautomation dispatchable
  helpstring "An item of a document"
  propget 1 Name
    param out,retval BSTR* Name
  propget 2 Text
    param out,retval BSTR* Text
  propget 3 Values
    param out,retval VARIANT* Values
coclass NotesSession
  uuid {29131539-2EED-1069-BF5D-00DD011186B7}
  version 1.0
  flags cancreate
  helpstring "Notes Session"
  implements default ISession
)")

namespace domino {

// Reported as the source of every error that fail raises, whichever object raised it.
const char16_t kSource[] = u"Lotus.NotesSession";

// A function-local static is constructed on its first call, so the counter exists whatever order
// the module's other statics start in.
com::ModuleUsage &moduleUsage()
{
    static com::ModuleUsage usage;
    return usage;
}

namespace {

// Loaded once for the module's lifetime; every typeInfoOf call reuses it instead of parsing the
// text again.
const com::ModuleTypeLib loaded(kDominoObjectsTypeLib);

}  // namespace

// Every object creation in createDescribedObject passes through here. GetTypeInfoOfGuid fails for
// a GUID the library does not describe, such as one outside the four interfaces and the coclass
// above.
HRESULT typeInfoOf(REFIID iid, ITypeInfo **info)
{
    // When loading failed, library() is null and the stored HRESULT is returned, so every object
    // creation fails the same way.
    if (!loaded.library()) return loaded.result();
    return loaded.library()->GetTypeInfoOfGuid(iid, info);
}

}  // namespace domino
