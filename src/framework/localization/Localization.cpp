/*
 * Chooses one table from the component's pool and looks texts up in it by key. Awake publishes the
 * component as the shared instance and selects a language; the static Translate goes through that
 * instance, or through a fallback resource when there is none. SelectLanguage and SetLanguage set
 * m_LanguageIndex, and lookups read it through CurrentTable.
 */
#include "framework/localization/Localization.h"

#include "platform/core/Application.h"
#include "platform/core/Archive.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/prefs/PlayerPrefs.h"

namespace QuilloPackages::Tool {

namespace {
constexpr const char* c_FallbackLanguage = "en";
// Read when a scene has no localisation of its own (a tool's, a test's), so that it still shows words, not keys.
constexpr const char* c_FallbackTable = "Localization/English";
}  // namespace

void Localization::Awake() {
    s_Instance = this;
    SelectLanguage();
}

void Localization::OnDestroy() {
    // If another component's Awake has already taken over the instance, destroying this one must
    // not clear it.
    if (s_Instance.get() == this) s_Instance = nullptr;
}

void Localization::Visit(Archive& archive) {
    archive.Field("m_Pool", m_Pool);
    archive.Field("m_ForcedLanguage", m_ForcedLanguage);
}

void Localization::SelectLanguage() {
    m_DeviceLanguage = Application::systemLanguage();
    m_LanguageIndex = m_ForcedLanguage.empty() ? -1 : IndexOf(m_ForcedLanguage);
    // Each step runs only while no index has been found, so a forced language missing from the
    // pool falls back to the system's. With a pool of "de" and "en" and the system set to "fr",
    // the result is 1, for "en". An empty pool leaves -1.
    if (m_LanguageIndex < 0) m_LanguageIndex = IndexOf(m_DeviceLanguage);
    if (m_LanguageIndex < 0) m_LanguageIndex = IndexOf(c_FallbackLanguage);
    if (m_LanguageIndex < 0 && !m_Pool.empty()) m_LanguageIndex = 0;
}

int Localization::IndexOf(const std::string& language) const {
    // Empty slots are skipped, the code must match exactly, and the first of two tables with the
    // same language wins.
    for (size_t i = 0; i < m_Pool.size(); ++i)
        if (const LocalizationTable* table = m_Pool[i]; table && table->m_Language == language) return int(i);
    return -1;
}

std::string Localization::Translate(const std::string& key) {
    if (const Localization* loca = instance()) return loca->GetTranslation(key);
    const auto* english = Resources::Load<LocalizationTable>(c_FallbackTable);
    const std::string* text = english ? english->Find(key) : nullptr;
    return text ? *text : key;
}

std::vector<std::string> Localization::Languages() const {
    std::vector<std::string> languages;
    // Empty slots are left out, so a position in the result can differ from the index in m_Pool.
    for (const Ref<LocalizationTable>& table : m_Pool)
        if (const LocalizationTable* loaded = table) languages.push_back(loaded->m_Language);
    return languages;
}

void Localization::SetLanguage(const std::string& language) {
    const int index = IndexOf(language);
    if (index < 0) return;
    m_LanguageIndex = index;
    // Rank suffixes and the fonts follow the system language.
    Application::SetSystemLanguage(language);
    PlayerPrefs::SetString(c_LanguageKey, language);
    // Raised last, so that handlers asking for texts already get them from the new table.
    languageChanged.Invoke();
}

const LocalizationTable* Localization::CurrentTable() const {
    return m_LanguageIndex >= 0 ? m_Pool[size_t(m_LanguageIndex)].get() : nullptr;
}

std::string Localization::CurrentLanguage() const {
    const LocalizationTable* table = CurrentTable();
    return table ? table->m_Language : std::string();
}

std::string Localization::GetTranslation(const std::string& key) const {
    const LocalizationTable* table = CurrentTable();
    if (const std::string* text = table ? table->Find(key) : nullptr) return *text;
    Debug::LogWarning("Localization: no text for \"" + key + "\" in \"" + CurrentLanguage() + "\"", this);
    return key;
}

}  // namespace QuilloPackages::Tool

using QuilloPackages::Tool::Localization;
REGISTER_COMPONENT(Localization)
