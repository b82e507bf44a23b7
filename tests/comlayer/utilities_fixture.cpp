/*
 * Implements the fixture shared by the ComLayer tests. SetUp opens a COM apartment and registers
 * the module through its own DllRegisterServer. TearDown lets COM free unused libraries before
 * closing the apartment. The helpers build Notes databases and forms through the administration
 * API inside the fixture's workstation data folder, create NotesUtilities objects with
 * CoCreateInstance, and call methods through IDispatch with their arguments reversed into
 * DISPPARAMS.
 */
#include "utilities_fixture.h"

#include "test_support/program_folder.h"

namespace comlayer_test {

std::u16string ComLayerPath()
{
    return comtest::wide((test_support::ProgramFolder() / "ComLayer.ocx").string());
}

void UtilitiesTest::SetUp()
{
    // The test asserts S_OK rather than S_FALSE, so each test must be the first to initialise COM
    // on its thread and must own the apartment it closes in TearDown.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(CallRegistrationExport("DllRegisterServer"), S_OK);
}

void UtilitiesTest::TearDown()
{
    // This runs before CoUninitialize so COM can still ask the module's DllCanUnloadNow and unload
    // it while the apartment exists.
    CoFreeUnusedLibraries();
    CoUninitialize();
}

admin::Database UtilitiesTest::CreateDatabase(const std::string &path) const
{
    const std::filesystem::path file = workstation.DataFolder() / path;
    // The path may contain subfolders, and they are created before the database file is made.
    std::filesystem::create_directories(file.parent_path());
    return admin::Database::Create(file, {path, {}, {}}, kUser);
}

NOTEID UtilitiesTest::AddForm(admin::Database &db, const std::string &title,
                              const std::vector<std::pair<std::string, int>> &fields)
{
    std::vector<admin::RichTextElement> body;
    for (const auto &[name, type] : fields)
        body.push_back(admin::RichTextElement::Field(name, type));
    auto note = db.NewDesignNote(admin::NoteKind::Form);
    note.SetItem(admin::Item::Text("$TITLE", title));
    note.SetItem(admin::Item::RichText("$Body", std::move(body)));
    note.Save();
    return note.Id();
}

INotesUtilities *UtilitiesTest::Create()
{
    INotesUtilities *object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_NotesUtilities, nullptr, CLSCTX_INPROC_SERVER,
                               IID_INotesUtilities, reinterpret_cast<void **>(&object)),
              S_OK);
    return object;
}

HRESULT UtilitiesTest::Invoke(INotesUtilities *object, const char16_t *name, DISPID dispid,
                              bool byName, std::vector<VARIANT *> args, VARIANT *result)
{
    // For a lookup by name, the dispid passed in is overwritten with the one GetIDsOfNames
    // returns, so its incoming value is ignored.
    if (byName) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &dispid), S_OK);
    }
    // IDispatch::Invoke takes arguments last first, so call order (a, b, c) becomes rgvarg {c, b,
    // a}. The VARIANT structs are copied bitwise, so the callers still own whatever they point to.
    std::vector<VARIANT> reversed;
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        reversed.push_back(**it);
    // No named arguments are passed: the dispid array is null and its count is zero.
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    return object->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, &params, result, nullptr, nullptr);
}

void SetText(Variant &v, const char *ascii)
{
    VariantClear(&v);
    v.vt = VT_BSTR;
    // An empty text becomes a null BSTR rather than an allocated empty string.
    v.bstrVal = *ascii ? SysAllocString(comtest::wide(ascii).c_str()) : nullptr;
}

void SetReference(Variant &v, VARIANT &target)
{
    VariantClear(&v);
    // v refers to target without owning it, so target must stay alive for as long as v is used.
    v.vt = VT_BYREF | VT_VARIANT;
    v.pvarVal = &target;
}

}  // namespace comlayer_test
