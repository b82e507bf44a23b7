/*
 * Writes the wizard's answers into the settings profile document of a database. SettingsOf gathers
 * the step fields into one WizardSettings. WriteSettingsProfile opens the profile document,
 * replaces one item per setting with a text or a text list, and saves the document. Numbers are
 * stored as decimal text. A failing COM call throws through CheckCom with a message naming the
 * step, and the save is then never reached.
 */
#include "outfitter/settings_profile.h"

#include "outfitter/com_objects.h"
#include "outfitter/globals.h"
#include "outfitter/post_install_step1.h"
#include "outfitter/post_install_step2.h"
#include "outfitter/post_install_step3.h"
#include "outfitter/post_install_step4.h"
#include "tavo/local_server.h"
#include "tavo/settings_profile.h"

namespace outfitter {

namespace {

void ReplaceItem(IDocument &document, const char *name, VARIANT &value)
{
    OwnedBstr itemName(name);
    ComRef<IItem> item;
    // The returned item is not used; it is received only so that the call has somewhere to put it.
    CheckCom(document.ReplaceItemValue(itemName.Get(), value, item.Receive()),
             std::string("Writing the item ") + name);
}

void ReplaceText(IDocument &document, const char *name, const std::string &text)
{
    // value owns the BSTR and the VARIANT only borrows it, so the VARIANT is not cleared here and
    // the string lives until ReplaceItem returns.
    OwnedBstr value(text);
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_BSTR;
    variant.bstrVal = value.Get();
    ReplaceItem(document, name, variant);
}

void ReplaceTextList(IDocument &document, const char *name, const std::vector<std::string> &texts)
{
    OwnedVariant list;
    // A vector of zero length is allowed, so an empty description list writes an empty text list.
    SAFEARRAY *array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size()));
    if (array == nullptr) {
        throw std::bad_alloc();
    }
    list.Get().vt = VT_ARRAY | VT_BSTR;
    list.Get().parray = array;
    // SafeArrayPutElement copies each BSTR into the array, so the temporary element can be freed
    // at the end of each pass.
    for (LONG index = 0; index < static_cast<LONG>(texts.size()); ++index) {
        OwnedBstr element(texts[static_cast<std::size_t>(index)]);
        CheckCom(SafeArrayPutElement(array, &index, element.Get()),
                 std::string("Writing the item ") + name);
    }
    ReplaceItem(document, name, list.Get());
}

}  // namespace

WizardSettings SettingsOf(const TStep1Dlg &step1, const TStep2Dlg &step2, const TStep3Dlg &step3,
                          const TStep4Dlg &step4)
{
    // The order follows the WizardSettings fields; step 1 gives its server, file name and address,
    // but not its title or replica ID.
    return WizardSettings{step1.DbServer,    step1.DbFileName,      step1.ServerAddress,
                          step2.Language,    step2.DescriptionList, step3.OcrEnabled,
                          step3.OcrIdentity, step3.OcrMode,         step4.RdEnabled,
                          step4.RdMailInDb};
}

void WriteSettingsProfile(IDatabase *database, const WizardSettings &settings)
{
    // Null comes from the main window when no target database was selected.
    if (database == nullptr) {
        throw EOutfitterError("No target database selected. The settings cannot be written.");
    }
    OwnedBstr profileName(tavo::kSettingsProfile);
    ComRef<IDocument> document;
    CheckCom(database->GetProfileDocument(profileName.Get(), nullptr, document.Receive()),
             "Opening the profile document");
    // A successful call can still give no document, so both cases are checked.
    if (!document) {
        throw EOutfitterError(std::string("The profile document '") + tavo::kSettingsProfile +
                              "' could not be opened.");
    }
    IDocument &profile = *document.Get();
    // The server goes through tavo::ServerForNotes before it is stored, unlike the other texts.
    ReplaceText(profile, tavo::kInfoServerItem, tavo::ServerForNotes(settings.dbServer));
    ReplaceText(profile, tavo::kInfoDatabaseItem, settings.dbFileName);
    ReplaceText(profile, tavo::kInfoServerHostItem, settings.serverAddress);
    ReplaceText(profile, tavo::kLanguageItem, std::to_string(settings.language));
    ReplaceTextList(profile, tavo::kDescriptionsItem, settings.descriptions);
    ReplaceText(profile, tavo::kOcrServerItem, std::to_string(settings.ocrEnabled));
    ReplaceText(profile, tavo::kOcrServerNameItem, settings.ocrIdentity);
    ReplaceText(profile, tavo::kOcrServerModeItem, std::to_string(settings.ocrMode));
    ReplaceText(profile, tavo::kRdActiveItem, std::to_string(settings.rdEnabled));
    ReplaceText(profile, tavo::kRdNameItem, settings.rdMailInDb);
    VARIANT_BOOL saved = VARIANT_FALSE;
    // The save comes after every item is replaced, so a failure partway through leaves the
    // document unsaved by this code.
    CheckCom(profile.Save(TRUE, FALSE, TRUE, &saved), "Saving the profile document");
}

}  // namespace outfitter
