/*
 * Runs the localization component against small in-memory tables, then runs the checker that
 * compares tables and on-screen texts. The fixture builds a table per language, sets the
 * platform's system language and activates a Localization over a chosen pool; the tests then read
 * translations, labels, preferences and the change event. The system language and the player
 * preferences are static state, so they have to be put back for later tests. The checker tests
 * need no scene: they fill tables by hand, except the last, which loads the shipped ones from the
 * assets folder.
 */
#include "framework/localization/Localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/localization/LocalizationCheck.h"
#include "framework/localization/LocalizedText.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Label.h"

using QuilloPackages::Tool::Localization;
using QuilloPackages::Tool::LocalizationTable;

namespace {
/// A pool of English, French and German tables, each saying hello in its language.
class LocalizationTest : public ::testing::Test {
protected:
    // The system language is set on Application, not on the fixture, so it would otherwise carry
    // over into the next test.
    void TearDown() override { Application::SetSystemLanguage(""); }

    // The single key "Hello" has a different text in each language, so one lookup is enough to
    // tell which table answered.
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
        // The object stays inactive until the pool and the forced language are filled in, so the
        // component does not wake with empty fields.
        object->SetActive(false);
        auto* loca = object->AddComponent<Localization>();
        for (LocalizationTable* table : pool) loca->m_Pool.emplace_back(table);
        loca->m_ForcedLanguage = forced;
        object->SetActive(true);
        return loca;
    }

    // Declared before the tables, so it is built first and destroyed after them.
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
        // French comes first and English last. "Hello" for a Japanese system therefore proves that
        // English is looked for by language, since falling back on the first table would give
        // "Bonjour".
        std::vector<LocalizationTable*> pool{m_French.get(), m_German.get()};
        if (c.withEnglish) pool.push_back(m_English.get());
        Localization* loca = Create(c.system, c.forced, pool);
        EXPECT_EQ(Localization::instance(), loca);
        EXPECT_EQ(loca->GetTranslation("Hello"), c.hello);
        // Destroyed at once rather than at the end of a frame, so the next round starts with no
        // scene table and the check after the loop can expect null.
        Object::DestroyImmediate(loca->gameObject());
    }
    EXPECT_EQ(Localization::instance(), nullptr) << "a destroyed table is no longer the scene's";
}

TEST_F(LocalizationTest, AMissingKeyReadsAsItselfWithAWarning) {
    Localization* loca = Create("en", "", {m_English.get()});
    LogCapture capture;
    EXPECT_EQ(loca->GetTranslation("UI_Nothing"), "UI_Nothing");
    EXPECT_EQ(capture.Count(LogLevel::Warning, "UI_Nothing"), 1);
    // The first table is still in the scene, so both are read through the pointers Create returned
    // and not through instance(). With an empty pool there is no first table to fall back on: the
    // key comes back unchanged and the language is empty.
    Localization* empty = Create("en", "", {});
    EXPECT_EQ(empty->GetTranslation("Hello"), "Hello");
    EXPECT_EQ(empty->CurrentLanguage(), "");
}
}  // namespace

namespace {
using QuilloPackages::Tool::LocalizedText;
using QuilloPackages::Tool::MissingKeys;
using QuilloPackages::Tool::TableTexts;

// One SetLanguage call must do three things: refresh labels tied to a key, store the choice in the
// preferences and raise languageChanged once. A language without a table must do none of them.
TEST_F(LocalizationTest, ThePlayersChoiceIsUsedKeptAndAnnouncedAndKeyedLabelsFollowIt) {
    Localization* loca = Create("en", "", {m_English.get(), m_French.get()});
    GameObject* object = GameObject::Create("Greeting");
    auto* label = object->AddComponent<Label>();
    QuilloPackages::Tool::Localize(label, "Hello");
    EXPECT_EQ(label->text(), "Hello");
    // Counting starts after the table is created and the label filled, so only the SetLanguage
    // calls below can raise it.
    int announced = 0;
    Subscription heard = loca->languageChanged.Subscribe([&] { ++announced; });

    loca->SetLanguage("fr");
    EXPECT_EQ(label->text(), "Bonjour");
    EXPECT_EQ(PlayerPrefs::GetString(Localization::c_LanguageKey), "fr");
    EXPECT_EQ(announced, 1);

    loca->SetLanguage("it");  // no such table: nothing changes
    EXPECT_EQ(loca->CurrentLanguage(), "fr");
    EXPECT_EQ(announced, 1);
    // The stored "fr" is static state too; left behind, it could decide the language of a later
    // test.
    PlayerPrefs::Reset();
}

TEST(LocalizationCheckTest, TextsOnScreenComeFromTheTableOrNeedNoKey) {
    LocalizationTable table;
    table.m_Language = "en";
    // Entries are patterns as well as plain texts: {0} is a hole for a value, and a text may carry
    // markup or span several lines.
    table.m_Entries = {{"Level", "Level"},
                       {"Rank", "{0}st"},
                       {"Round", "<size=250%>{0}</size>\nround"},
                       {"Coins", "<sprite=\"Coin\" index=0>{0}"}};
    const TableTexts known(table, {"Ziggy"});
    struct Case {
        const char* shown;
        bool covered;
    };
    // "21st" fits "{0}st" with 21 in the hole. "Level 12" passes because what is left beside
    // "Level" is a number, while the "up" of "Level up" is a word that no entry holds. In
    // "1st\nCONTINUE" the first line fits and the second does not, which fails the whole text.
    const Case cases[] = {
        {"Level", true},
        {"Level 12", true},                         // a count beside a text
        {"21st", true},                             // a hole filled
        {"<size=250%>2</size>\nround", true},       // tags left out, line by line
        {"<sprite=\"Coin\" index=0> 1.50k", true},  // a number and a sprite only: no key needed
        {"✕", true},                                // a symbol
        {"Ziggy", true},                            // a racer's name
        {"Sound", false},
        {"Level up", false},
        {"Réglages", false},       // a word of another table
        {"1st\nCONTINUE", false},  // one line from nowhere is enough
    };
    for (const Case& c : cases) EXPECT_EQ(known.Covers(c.shown), c.covered) << c.shown;
}

// Entries form a list, so a key can appear twice. French repeats "Play" and lacks "Shop", giving
// two faults, the duplicate reported before the gap; English has both keys once and gives none.
TEST(LocalizationCheckTest, AKeyAnyTableLacksIsReported) {
    LocalizationTable english, french;
    english.m_Language = "en";
    english.m_Entries = {{"Play", "PLAY"}, {"Shop", "Shop"}};
    french.m_Language = "fr";
    french.m_Entries = {{"Play", "JOUER"}, {"Play", "JOUE"}};
    const std::vector<std::string> faults = MissingKeys({&english, &french});
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "localisation \"fr\": \"Play\" has two texts");
    EXPECT_EQ(faults[1], "localisation \"fr\": no text for \"Shop\"");
}

TEST(LocalizationCheckTest, TheShippedTablesHoldEveryKeyInEveryLanguage) {
    Resources::SetRoot(std::filesystem::path(TUMBLELEG_SOURCE_DIR) / "assets");
    std::vector<const LocalizationTable*> tables;
    for (const LocalizationTable* table : Resources::LoadAll<LocalizationTable>("Localization"))
        tables.push_back(table);
    // With nothing loaded there would be nothing to compare and the next check would prove little,
    // so the count comes first. It has to change when a language is added to the assets.
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(MissingKeys(tables), std::vector<std::string>{});
}
}  // namespace
