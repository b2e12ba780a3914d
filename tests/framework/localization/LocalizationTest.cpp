#include "framework/localization/Localization.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

using QuilloPackages::Tool::Localization;
using QuilloPackages::Tool::LocalizationTable;

namespace {
/// A pool of English, French and German tables, each saying hello in its language.
class LocalizationTest : public ::testing::Test {
protected:
    void TearDown() override { Application::SetSystemLanguage(""); }

    static std::unique_ptr<LocalizationTable> Table(const std::string& language, const std::string& hello) {
        auto table = std::make_unique<LocalizationTable>();
        table->m_Language = language;
        table->m_Entries = {{"Hello", hello}};
        return table;
    }

    /// A scene table over the given tables, created with the system in that language.
    Localization* Create(const std::string& systemLanguage, const std::string& forced,
                         const std::vector<LocalizationTable*>& pool) {
        Application::SetSystemLanguage(systemLanguage);
        GameObject* object = GameObject::Create("Localization");
        object->SetActive(false);
        auto* loca = object->AddComponent<Localization>();
        for (LocalizationTable* table : pool) loca->m_Pool.emplace_back(table);
        loca->m_ForcedLanguage = forced;
        object->SetActive(true);
        return loca;
    }

    Engine m_Engine;
    std::unique_ptr<LocalizationTable> m_English = Table("en", "Hello"), m_French = Table("fr", "Bonjour"),
                                       m_German = Table("de", "Hallo");
};

TEST_F(LocalizationTest, TheLanguageInUseIsTheForcedOneElseTheSystemsElseEnglishElseTheFirst) {
    struct Case {
        const char* system;
        const char* forced;
        bool withEnglish;
        const char* hello;
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", "", true, "Bonjour"},  // the system's, from a locale
        {"FR-ca", "", true, "Bonjour"},        // any case, any region
        {"fr", "de", true, "Hallo"},           // the forced language wins
        {"fr", "it", true, "Bonjour"},         // a forced language without a table is ignored
        {"ja", "", true, "Hello"},             // no table: English
        {"ja", "", false, "Bonjour"},          // no English either: the pool's first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " forced " + c.forced);
        std::vector<LocalizationTable*> pool{m_French.get(), m_German.get()};
        if (c.withEnglish) pool.push_back(m_English.get());
        Localization* loca = Create(c.system, c.forced, pool);
        EXPECT_EQ(Localization::instance(), loca);
        EXPECT_EQ(loca->GetTranslation("Hello"), c.hello);
        Object::DestroyImmediate(loca->gameObject());
    }
    EXPECT_EQ(Localization::instance(), nullptr) << "a destroyed table is no longer the scene's";
}

TEST_F(LocalizationTest, AMissingKeyReadsAsItselfWithAWarning) {
    Localization* loca = Create("en", "", {m_English.get()});
    LogCapture capture;
    EXPECT_EQ(loca->GetTranslation("UI_Nothing"), "UI_Nothing");
    EXPECT_EQ(capture.Count(LogLevel::Warning, "UI_Nothing"), 1);
    Localization* empty = Create("en", "", {});
    EXPECT_EQ(empty->GetTranslation("Hello"), "Hello");
    EXPECT_EQ(empty->CurrentLanguage(), "");
}
}  // namespace
