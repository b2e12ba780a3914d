/*
 * Exercises the settings pop-up, its rows, the buttons that open it and the volume rows. SetUp
 * builds a pop-up template under an inactive root; menu buttons and Instantiate make live copies
 * of it, and Find looks up controls in the copy on show. What the player chooses lives outside
 * these objects, in the preferences and the haptics switch, so the tests compare the control with
 * the stored value. Whether the consent row applies is answered by the publisher backend, which
 * SetConsent installs before a pop-up is made.
 */
#include <gtest/gtest.h>

#include "framework/settings/VolumeSlider.h"
#include "game/flow/SaveManager.h"
#include "game/ui/PopUpSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Transform.h"
#include "platform/haptics/Haptics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "publisher/LocalPublisherBackend.h"
#include "publisher/PublisherSdk.h"

using namespace QuilloPackages::Tech::SettingsMenu;

namespace {
/// A settings pop-up template (sound, haptics and consent rows in one list) and the menu's settings buttons.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Templates = GameObject::Create("Templates");
        // The inactive root keeps the template's components asleep; a copy made without this
        // parent can wake.
        m_Templates->SetActive(false);
        GameObject* popUp = Child(m_Templates, "PopUp");
        popUp->AddComponent<PopUpSettings>();
        GameObject* list = Child(popUp, "List");
        list->AddComponent<ListElement>();
        // The order of the rows matters: the consent test reaches its row by index 2.
        Row<SoundToggle, Toggle>(list, "Sound");
        Row<HapticToggle, Toggle>(list, "Haptic");
        Row<WithdrawConsentButton, Button>(list, "Consent");
        m_Template = popUp;
    }
    static GameObject* Child(GameObject* parent, const char* name) {
        GameObject* child = GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }
    // The control and its handler share one object exactly one level below the named row. Find
    // depends on that depth, because it matches the name of the control's parent.
    template <class Handler, class Control> static void Row(GameObject* list, const char* name) {
        GameObject* row = Child(list, name);
        row->AddComponent<ListSubElement>();
        GameObject* control = Child(row, "Control");
        control->AddComponent<Control>();
        control->AddComponent<Handler>();
    }
    SettingsButton* MenuButton(const char* name) {
        GameObject* row = GameObject::Create(name);
        row->SetActive(false);
        row->AddComponent<ListSubElement>();
        row->AddComponent<Button>();
        auto* button = row->AddComponent<SettingsButton>();
        // The template has to be set before the row is activated, since waking the button already
        // makes the pop-up: the test with two buttons finds it before either is clicked.
        button->m_SettingsCanvasPrefab = m_Template;
        row->SetActive(true);
        return button;
    }
    void SetConsent(bool applies) {
        // Each call replaces the whole backend, so settings from an earlier call do not carry
        // over.
        LocalPublisherSettings settings;
        settings.consentApplies = applies;
        PublisherSdk::SetBackend(std::make_unique<LocalPublisherBackend>(settings));
    }
    /// The control of that row in the pop-up on show.
    template <class T> static T* Find(const char* row) {
        // The template's rows bear the same names, but its inactive objects are not among those
        // found, so a match comes from the live copy. The result is null when no such row is on
        // show.
        for (T* found : FindObjectsOfType<T>())
            if (found->transform()->parent()->gameObject()->name() == row) return found;
        return nullptr;
    }

    // Built before SetUp runs, so the objects created there have an engine to live in. The two
    // pointers below do not own what they point to.
    Engine m_Engine;
    GameObject* m_Templates = nullptr;
    GameObject* m_Template = nullptr;
};

TEST_F(SettingsTest, TogglesStartOnAndKeepWhatThePlayerChose) {
    SetConsent(false);
    MenuButton("Menu")->OnButtonClicked();
    Toggle* sound = Find<Toggle>("Sound");
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isOn());
    EXPECT_TRUE(Find<Toggle>("Haptic")->isOn());
    sound->SetIsOn(false);
    // The fallback passed here is 1, so reading 0 proves that the toggle really stored its value.
    EXPECT_EQ(PlayerPrefs::GetInt(SoundToggle::c_Key, 1), 0);
    // Reopening reads the preference again.
    sound->gameObject()->SetActive(false);
    // Turning the control on without notifying makes it disagree with the stored 0 and leaves the
    // preference alone. Only a fresh read on activation can bring it back to off.
    sound->SetIsOnWithoutNotify(true);
    sound->gameObject()->SetActive(true);
    EXPECT_FALSE(sound->isOn());
}

TEST_F(SettingsTest, TheHapticsSwitchIsTheGamesVibrationSettingAndStopsEveryHaptic) {
    SetConsent(false);
    MenuButton("Menu")->OnButtonClicked();
    Toggle* haptics = Find<Toggle>("Haptic");
    ASSERT_NE(haptics, nullptr);
    haptics->SetIsOn(false);
    // One switch has to reach two places, the saved setting and the haptics' own flag, so both are
    // checked in both directions.
    EXPECT_FALSE(SaveManager::GetVibration());
    EXPECT_FALSE(Haptics::active());
    haptics->SetIsOn(true);
    EXPECT_TRUE(SaveManager::GetVibration());
    EXPECT_TRUE(Haptics::active());
}

TEST_F(SettingsTest, TheConsentRowShowsOnlyWhereConsentApplies) {
    for (bool applies : {false, true}) {
        SCOPED_TRACE(applies);
        SetConsent(applies);
        GameObject* made = Instantiate(m_Template);
        made->SetActive(true);
        m_Engine.RunFrames(1);  // the publisher answers on the next frame
        // Child 0 of the pop-up is the list, and child 2 of the list is the consent row, the third
        // one built in SetUp.
        GameObject* consentRow = made->transform()->GetChild(0)->GetChild(2)->gameObject();
        EXPECT_EQ(consentRow->activeSelf(), applies);
        // Removed at once so that the second pass does not run with two pop-ups alive.
        Object::DestroyImmediate(made);
    }
}

TEST_F(SettingsTest, AListWhoseRowsAllDoNotApplyHidesItself) {
    SetConsent(false);
    // This list holds nothing but the consent row, so with consent not applying no row is left to
    // show.
    GameObject* list = Child(Child(m_Templates, "Other"), "List");
    list->AddComponent<ListElement>();
    Row<WithdrawConsentButton, Button>(list, "Consent");
    GameObject* made = Instantiate(list->transform()->parent()->gameObject());
    made->SetActive(true);
    m_Engine.RunFrames(1);
    GameObject* copy = made->transform()->GetChild(0)->gameObject();
    // The handler learns that consent does not apply; the list sees it the next time it is shown.
    copy->SetActive(false);
    // The list switches itself off while it is being activated, which is why activeSelf reads
    // false right after this call.
    copy->SetActive(true);
    EXPECT_FALSE(copy->activeSelf());
}

TEST_F(SettingsTest, EveryMenuButtonShowsTheOnePopUp) {
    SetConsent(false);
    SettingsButton* first = MenuButton("MainMenu");
    SettingsButton* second = MenuButton("UpgradeMenu");
    EXPECT_EQ(FindObjectsOfType<PopUpSettings>().size(), 1u) << "the second button makes none";
    PopUpSettings* popUp = PopUpSettings::Instance();
    ASSERT_NE(popUp, nullptr);
    // The pop-up made for the first button must open from the second one too; it is hidden in
    // between so that the first has to show it again.
    second->OnButtonClicked();
    EXPECT_TRUE(popUp->Visible());
    popUp->Hide();
    first->OnButtonClicked();
    EXPECT_TRUE(popUp->Visible());
}
TEST_F(SettingsTest, VolumeRowsStepTheStoredVolumeAndShowIt) {
    GameObject* row = Child(Child(m_Templates, "Volumes"), "Music");
    row->AddComponent<ListSubElement>();
    auto* volume = row->AddComponent<VolumeSlider>();
    volume->m_Key = VolumeSlider::c_MusicKey;
    // These references point into the template. Instantiate has to redirect them to the copied
    // children, or pressing the copy's buttons would act on the template's.
    volume->m_Lower = Child(row, "Lower")->AddComponent<Button>();
    volume->m_Raise = Child(row, "Raise")->AddComponent<Button>();
    volume->m_Slider = Child(row, "Level")->AddComponent<Slider>();
    // Stored before the copy wakes, and deliberately between two tenths: one raise must give 0.6,
    // not 0.65.
    PlayerPrefs::SetFloat(VolumeSlider::c_MusicKey, 0.55f);

    GameObject* made = Instantiate(row->transform()->parent()->gameObject());
    made->SetActive(true);
    auto* copy = made->GetComponentInChildren<VolumeSlider>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->m_Lower.get(), volume->m_Lower.get()) << "the copy's buttons are its own";
    EXPECT_FLOAT_EQ(copy->m_Slider->value(), 0.55f) << "shows the stored volume";
    copy->m_Raise->onClick.Invoke();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(VolumeSlider::c_MusicKey), 0.6f) << "steps land on whole tenths";
    EXPECT_FLOAT_EQ(copy->m_Slider->value(), 0.6f);
    // Eight steps of a tenth from 0.6 would come to 1.4 without the upper limit, and twelve down
    // from 1 would come to -0.2 without the lower one.
    for (int press = 0; press < 8; ++press) copy->m_Raise->onClick.Invoke();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(VolumeSlider::c_MusicKey), 1.f) << "never beyond full";
    for (int press = 0; press < 12; ++press) copy->m_Lower->onClick.Invoke();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(VolumeSlider::c_MusicKey), 0.f) << "and down to silence";
    EXPECT_FLOAT_EQ(VolumeSlider::Stored(VolumeSlider::c_EffectsKey), 1.f) << "an absent volume reads as full";
    // Written straight to the preferences, because the buttons stop at 1 and could not produce
    // such a value.
    PlayerPrefs::SetFloat(VolumeSlider::c_EffectsKey, 7.f);
    EXPECT_FLOAT_EQ(VolumeSlider::Stored(VolumeSlider::c_EffectsKey), 1.f) << "a hand-edited one is kept in range";
    Object::DestroyImmediate(made);
}
}  // namespace
