/*
 * Embeds the ComLayer type library as a text description in a resource built by
 * OUTFITTER_TYPELIB_RESOURCE. A module-level ModuleTypeLib is constructed from it, and two
 * accessors return its ITypeLib and HRESULT. The description repeats the identities of
 * ComLayer_TLB.h: the uuids, the method DISPIDs 1 to 6 with their parameter order and directions,
 * and the Tavo_LNITEM_TYPE values 0 to 10. These must stay matched to the C++ interface, whose
 * vtable clients call. Each method's last parameter is out,retval, so automation clients see
 * ReturnValue as the call's value.
 */
#include "type_library.h"

#include "com/typelib_resource.h"

// The library's help string holds ")\"", hence the raw string's own delimiter.
OUTFITTER_TYPELIB_RESOURCE(kComLayerTypeLib, R"tlb(library ComLayer
  uuid {758131E0-DA5A-11D4-B100-A67911E79565}
  version 1.0
  lcid 1033
  helpstring "Tavo - Notes/Domino Utilities (database)"
  importlib stdole2.tlb
interface INotesUtilities : IDispatch
  uuid {758131E1-DA5A-11D4-B100-A67911E79565}
  version 1.0
  flags dual oleautomation dispatchable
  helpstring "Dispatch interface for NotesUtilities Object"
  method 1 TavoComboGetDatabase
    param out BSTR* SelectedServer
    param out BSTR* SelectedDatabase
    param in BSTR DialogTitle
    param out,retval long* ReturnValue
  method 2 TavoGetDatabase
    param in BSTR ServerName
    param out BSTR* SelectedDatabase
    param in BSTR DialogTitle
    param out,retval long* ReturnValue
  method 3 TavoGetServer
    param out BSTR* SelectedServer
    param in BSTR DialogTitle
    param out,retval long* ReturnValue
  method 4 TavoGetDBForm
    param in BSTR ServerName
    param in BSTR DatabaseName
    param out BSTR* SelectedFormName
    param out VARIANT* SelectedFormAliasArray
    param out long* SelectedFormAliasCount
    param in BSTR DialogTitle
    param out,retval long* ReturnValue
  method 5 TavoGetFormFields
    param in BSTR ServerName
    param in BSTR DatabaseName
    param in BSTR FormNameOrAlias
    param out VARIANT* Fields
    param out long* FieldCount
    param out,retval long* ReturnValue
  method 6 TavoGetForms
    param in BSTR ServerName
    param in BSTR DatabaseName
    param out VARIANT* Forms
    param out long* FormCount
    param out,retval long* ReturnValue
coclass NotesUtilities
  uuid {758131E3-DA5A-11D4-B100-A67911E79565}
  version 1.0
  flags cancreate
  helpstring "NotesUtilities Object"
  implements default INotesUtilities
enum Tavo_LNITEM_TYPE
  uuid {683DC321-E4A2-11D4-B100-CE4D1D22FC7A}
  version 1.0
  const TAVO_LNFIELDTYPE_UNKNOWN = 0
  const TAVO_LNFIELDTYPE_FORMULA = 1
  const TAVO_LNFIELDTYPE_KEYWORDS = 2
  const TAVO_LNFIELDTYPE_NAMES = 3
  const TAVO_LNFIELDTYPE_AUTHORS = 4
  const TAVO_LNFIELDTYPE_READERS = 5
  const TAVO_LNFIELDTYPE_NUMBER = 6
  const TAVO_LNFIELDTYPE_PASSWORD = 7
  const TAVO_LNFIELDTYPE_RICH_TEXT = 8
  const TAVO_LNFIELDTYPE_TEXT = 9
  const TAVO_LNFIELDTYPE_TIME = 10
)tlb")

namespace comlayer {

namespace {

// Constructed when the module's statics are initialized, so every export reads the same instance.
const com::ModuleTypeLib loaded(kComLayerTypeLib);

}  // namespace

// May be null; the server's exports then return ComLayerTypeLibResult or E_FAIL.
ITypeLib *ComLayerTypeLib() { return loaded.library(); }
// The HRESULT from building the library, which class creation returns when the library is null.
HRESULT ComLayerTypeLibResult() { return loaded.result(); }

}  // namespace comlayer
