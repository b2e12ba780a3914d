#pragma once
#include <string>
#include <vector>

#include <fmt/format.h>

#include "framework/localization/LocalizationTable.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace QuilloPackages::Tool {

/// The scene's translated texts: a pool of one table per language, of which one is in use — the forced
/// language when set, else the system's (`--lang`, else the one the player chose, else the locale), else
/// English, else the pool's first.
class Localization : public Component {
public:
    /// The preference that keeps the language the player chose in the settings.
    static constexpr const char* c_LanguageKey = "Language";

    /// The scene's table, or null when the scene holds none (callers then show untranslated text).
    static Localization* instance() { return s_Instance.get(); }
    /// The key's text in the language in use; without a localisation in the scene the English text, else the key.
    static std::string Translate(const std::string& key);

    /// The key's text with its "{0}", "{1}"… filled in; a text whose holes do not fit the values shows as it is.
    template <class... Args> static std::string Format(const std::string& key, const Args&... values) {
        const std::string text = Translate(key);
        try {
            return fmt::format(fmt::runtime(text), values...);
        } catch (const fmt::format_error&) {
            return text;
        }
    }

    /// Raised after the player switched languages: shown texts read their keys again.
    Event<> languageChanged;

    std::vector<Ref<LocalizationTable>> m_Pool;
    /// A language code that wins over the system's; empty for none.
    std::string m_ForcedLanguage;

    /// The key's text in the language in use; the key itself, with a warning, when that table lacks it.
    std::string GetTranslation(const std::string& key) const;
    /// Code of the language in use; empty when the pool is empty.
    std::string CurrentLanguage() const;
    /// The table in use, or null when the pool is empty.
    const LocalizationTable* CurrentTable() const;
    /// The codes of the pool's languages, in pool order.
    std::vector<std::string> Languages() const;
    /// The player's choice: used from now on, kept for the next starts, and announced. A code the pool lacks
    /// changes nothing.
    void SetLanguage(const std::string& language);

    void Awake() override;
    void OnDestroy() override;
    void Visit(Archive& archive) override;

private:
    /// Picks the table in use from the forced and the system language.
    void SelectLanguage();
    int IndexOf(const std::string& language) const;

    static inline Ref<Localization> s_Instance;
    std::string m_DeviceLanguage;
    int m_LanguageIndex = -1;
};

}  // namespace QuilloPackages::Tool
