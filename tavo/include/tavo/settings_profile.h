// The settings profile document the wizard's answers go into, and its ten items.
#ifndef OUTFITTER_TAVO_SETTINGS_PROFILE_H
#define OUTFITTER_TAVO_SETTINGS_PROFILE_H

#include <array>

namespace tavo {

inline constexpr const char *kSettingsProfile = "Tavo Nastavitve";

// The items, each a text or a list of texts.
inline constexpr const char *kInfoServerItem = "MSSInfoServer";
inline constexpr const char *kInfoDatabaseItem = "MSSInfoDatabase";
inline constexpr const char *kInfoServerHostItem = "MSSInfoserverHost";
inline constexpr const char *kLanguageItem = "TavoLang";
inline constexpr const char *kDescriptionsItem = "TavoDescs";
inline constexpr const char *kOcrServerItem = "OCRServer";
inline constexpr const char *kOcrServerNameItem = "OCRServerName";
inline constexpr const char *kOcrServerModeItem = "OCRServerMode";
inline constexpr const char *kRdActiveItem = "RDActive";
inline constexpr const char *kRdNameItem = "RDName";

// In the order the wizard writes them.
inline constexpr std::array<const char *, 10> kSettingsItems{
    kInfoServerItem, kInfoDatabaseItem,  kInfoServerHostItem, kLanguageItem, kDescriptionsItem,
    kOcrServerItem,  kOcrServerNameItem, kOcrServerModeItem,  kRdActiveItem, kRdNameItem};

}  // namespace tavo

#endif
