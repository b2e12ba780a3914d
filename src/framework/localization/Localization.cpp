#include "framework/localization/Localization.h"

#include "platform/core/Application.h"
#include "platform/core/Archive.h"
#include "platform/core/Log.h"

namespace QuilloPackages::Tool {

namespace {
constexpr const char* c_FallbackLanguage = "en";
}  // namespace

void Localization::Awake() {
    s_Instance = this;
    SelectLanguage();
}

void Localization::OnDestroy() {
    if (s_Instance.get() == this) s_Instance = nullptr;
}

void Localization::Visit(Archive& archive) {
    archive.Field("m_Pool", m_Pool);
    archive.Field("m_ForcedLanguage", m_ForcedLanguage);
}

void Localization::SelectLanguage() {
    m_DeviceLanguage = Application::systemLanguage();
    m_LanguageIndex = m_ForcedLanguage.empty() ? -1 : IndexOf(m_ForcedLanguage);
    if (m_LanguageIndex < 0) m_LanguageIndex = IndexOf(m_DeviceLanguage);
    if (m_LanguageIndex < 0) m_LanguageIndex = IndexOf(c_FallbackLanguage);
    if (m_LanguageIndex < 0 && !m_Pool.empty()) m_LanguageIndex = 0;
}

int Localization::IndexOf(const std::string& language) const {
    for (size_t i = 0; i < m_Pool.size(); ++i)
        if (const LocalizationTable* table = m_Pool[i]; table && table->m_Language == language) return int(i);
    return -1;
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
