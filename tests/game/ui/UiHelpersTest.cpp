/*
 * Covers three small interface parts: the vibration switch, the fading list of settings buttons,
 * and the binding between the game's phases and its screens. The first two are put together by
 * hand on a sleeping object, activated and then driven by presses or frames. The binding test runs
 * over the shipped screens instead, because it needs the real views to hide and to remove.
 */
#include <gtest/gtest.h>

#include "game/flow/SaveManager.h"
#include "game/ui/RewardedVideoView.h"
#include "game/ui/ScreenScene.h"
#include "game/ui/SettingsButtonsList.h"
#include "game/ui/ToggleButton.h"
#include "game/ui/UIBinding.h"
#include "platform/core/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiBuild.h"

namespace {
TEST(ToggleButtonTest, TheVibrationSwitchFlipsTheSavedSettingAndTheHaptics) {
    Engine engine;
    GameObject* object = GameObject::Create("Vibration");
    // The switch picks its button and its sprite when it wakes, so the sprites, the image and the
    // child button must all be there before activation.
    object->SetActive(false);
    auto* toggle = object->AddComponent<VibrationButton>();
    toggle->m_TrueSprite = Sprites::Find("Tick");
    toggle->m_FalseSprite = Sprites::Find("Cross");
    toggle->m_TargetImage = UiBuild::AddImage(UiBuild::AddRect(*object, "Icon"), Color::white);
    Button* button = UiBuild::AddButton(UiBuild::AddRect(*object, "Button"), "", 10, Color::white, [] {});
    object->SetActive(true);
    EXPECT_EQ(toggle->m_Button.get(), button) << "the first button among the children";
    EXPECT_EQ(toggle->m_TargetImage->sprite(), Sprites::Find("Tick"));
    // The button's own handler does nothing, so the changes below come from the switch listening
    // to onClick.
    button->onClick.Invoke();
    EXPECT_FALSE(SaveManager::GetVibration());
    EXPECT_FALSE(Haptics::active());
    EXPECT_EQ(toggle->m_TargetImage->sprite(), Sprites::Find("Cross"));
    button->onClick.Invoke();
    EXPECT_TRUE(SaveManager::GetVibration());
    EXPECT_TRUE(Haptics::active());

    // Without a button it only shows the state.
    auto* bare = GameObject::Create("Bare")->AddComponent<VibrationButton>();
    EXPECT_FALSE(bare->m_Button);
}

TEST(SettingsButtonsListTest, ANewStateJumpsTheRunningFadeToItsEndFirst) {
    Engine engine;
    GameObject* object = GameObject::Create("List");
    object->SetActive(false);
    auto* list = object->AddComponent<SettingsButtonsList>();
    auto* group = object->AddComponent<CanvasGroup>();
    list->m_CanvasGroup = group;
    list->m_SettingsButton = UiBuild::AddRect(*object, "Settings")->gameObject();
    object->SetActive(true);
    EXPECT_FALSE(list->m_SettingsButton->activeSelf()) << "only on an iPhone";
    // Half a second is enough for any opening fade to settle at 0 before the toggle starts a new
    // one.
    engine.RunFrames(30);
    EXPECT_EQ(group->alpha(), 0);
    list->OnListToggle();
    EXPECT_TRUE(group->interactable()) << "at once";
    // Six frames land in the middle of the fade-in. The two assertions insist on that, because a
    // finished fade would have nothing to jump.
    engine.RunFrames(6);
    ASSERT_GT(group->alpha(), 0);
    ASSERT_LT(group->alpha(), 1);
    list->SetVisible(false);
    // Alpha reads 1 although the list is closing: the interrupted fade is completed first, and the
    // fade-out then starts from there on later frames.
    EXPECT_EQ(group->alpha(), 1) << "the fade-in ended before the fade-out began";
    EXPECT_FALSE(group->interactable());
    engine.RunFrames(30);
    EXPECT_EQ(group->alpha(), 0);
}

class UIBindingTest : public ScreenScene {};

TEST_F(UIBindingTest, ResetHidesTheEndScreensAndAnOfferWithoutItsPanelIsSkipped) {
    StartWithScreens();
    EndRace(2);
    // Second place leads to the failure screen; waiting until it is visible gives the reset
    // something to hide.
    SecondsUntil([] { return FailureView::Instance()->Visible(); });
    Fsm().ChangePhase(GamePhase::RESET);
    EXPECT_FALSE(FailureView::Instance()->Visible());
    EXPECT_FALSE(SuccessView::Instance()->Visible());

    Object::DestroyImmediate(RewardedVideoView::Instance()->gameObject());
    int skipped = 0;
    // No frame runs before the check, so the skip callback has to be called within this call when
    // the panel is gone.
    UIBinding::Instance()->OfferRewardedVideo([] {}, [&] { ++skipped; }, 0);
    EXPECT_EQ(skipped, 1);
}
}  // namespace
