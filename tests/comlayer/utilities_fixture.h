// A test with a private registry, a private Notes workstation, an initialised apartment and
// ComLayer.ocx registered through its own DllRegisterServer; databases and forms are made with
// the administration API.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "../com/server_fixture.h"
#include "comlayer/ComLayer_TLB.h"
#include "comlayer_test_support.h"
#include "notes/admin.h"
#include "test_support/temp_workstation.h"

namespace comlayer_test {

namespace admin = notes::admin;

constexpr const char *kUser = "CN=Ana Admin/O=Acme";

// The module file next to the test program.
std::u16string ComLayerPath();

// Loads the module, calls one of its registration exports and frees it again, as regsvr does.
inline HRESULT CallRegistrationExport(const char *name,
                                      const std::u16string &module = ComLayerPath())
{
    return comtest::callServerExport(module, name);
}

class UtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    admin::Database CreateDatabase(const std::string &path) const;
    // A form titled `title` ("Name|alias|alias") whose body holds `fields` (name, Notes type).
    static NOTEID AddForm(admin::Database &db, const std::string &title,
                          const std::vector<std::pair<std::string, int>> &fields = {});

    // A new NotesUtilities object through COM; released by the caller.
    INotesUtilities *Create();

    // Calls a method through IDispatch: `args` in call order (Invoke gets them reversed);
    // outs are passed as VT_BYREF | VT_VARIANT. The method is named by `name` or, when
    // `byName` is false, by `dispid`.
    HRESULT Invoke(INotesUtilities *object, const char16_t *name, DISPID dispid, bool byName,
                   std::vector<VARIANT *> args, VARIANT *result);

    comtest::TempRegistry registry;
    test_support::TempWorkstation workstation{kUser};
};

// A VARIANT holding a text (null BSTR for an empty one), or a reference to another VARIANT.
void SetText(Variant &v, const char *ascii);
void SetReference(Variant &v, VARIANT &target);

}  // namespace comlayer_test
