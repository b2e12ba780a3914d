/*
 * Drives the race pause through the running flow scene, with key presses, focus changes and direct
 * calls, and checks what it does to the clock, the menu, the sound and the phase. Each test first
 * calls StartRace, which builds the scene, hangs a pause on it and enters the GAME phase. Time and
 * the pause event are global, so the tests read their effect from Time, the engine's clock and a
 * flag set by a subscriber.
 */
#include "game/flow/RacePause.h"

#include "game/flow/FlowScene.h"
#include "game/flow/SaveManager.h"
#include "game/ui/PopUpSettings.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusNavigator.h"

namespace {

using QuilloPackages::Tech::SettingsMenu::PopUpSettings;

/// The flow scene with the pause and its menu (a bare panel).
class RacePauseTest : public FlowScene {
protected:
    // The holder stays inactive until m_Menu is assigned, so the pause never runs active without a
    // menu. One frame passes before the phase changes to GAME, and a test that wants another phase
    // changes it afterwards.
    void StartRace() {
        Build();
        GameObject* holder = GameObject::Create("RacePause");
        holder->SetActive(false);
        m_Pause = holder->AddComponent<RacePause>();
        m_Pause->m_Menu = GameObject::Create("PauseMenu");
        holder->SetActive(true);
        m_Sound = RacePause::onPauseChanged.Subscribe([this](bool paused) { m_SoundPaused = paused; });
        m_Engine->RunFrames(1);
        Fsm().ChangePhase(GamePhase::GAME);
    }

    // Holds the key for one frame and leaves it up for one, so every call costs two frames. The
    // release frame matters: without it a second press of the same key would not be a new press.
    void Key(KeyCode key) {
        Input& input = m_Engine->System<Input>();
        input.FeedKey(key, true);
        m_Engine->RunFrames(1);
        input.FeedKey(key, false);
        m_Engine->RunFrames(1);
    }

    bool MenuShown() const { return m_Pause->m_Menu->activeSelf(); }

    Ref<RacePause> m_Pause;
    Subscription m_Sound;
    bool m_SoundPaused = false;
};

TEST_F(RacePauseTest, PauseStopsGameTimeUnderTheMenuAndResumeGoesOnFromThere) {
    StartRace();
    const float before = Time::time();
    EXPECT_FALSE(MenuShown());
    Key(KeyCode::Escape);  // nothing on screen takes Esc in a race: it pauses
    ASSERT_TRUE(m_Pause->IsPaused());
    EXPECT_TRUE(MenuShown());
    EXPECT_TRUE(m_SoundPaused) << "the sound pauses with the race";
    // Read after Key has run its release frame too, so the pause is already in force and the 120
    // frames below must leave this value exactly as it is.
    const float paused = Time::time();
    const std::int64_t fixedSteps = m_Engine->clock().fixedStepCount;
    m_Engine->RunFrames(120);
    EXPECT_EQ(Time::time(), paused) << "no game time passes";
    EXPECT_EQ(m_Engine->clock().fixedStepCount, fixedSteps) << "no physics step runs";
    EXPECT_GT(paused, before);

    Key(KeyCode::P);
    EXPECT_FALSE(m_Pause->IsPaused());
    EXPECT_FALSE(MenuShown());
    EXPECT_FALSE(m_SoundPaused);
    m_Engine->RunFrames(60);
    // The P key's two frames and the 60 after it make 62 frames, or 1 + 2/60 s. The tolerance of
    // 0.05 s is three frames wide, which leaves room for the frame on which the resume takes hold.
    EXPECT_NEAR(Time::time() - paused, 1.0f + 2.0f / 60, 0.05f) << "time goes on from where it stood";
    EXPECT_EQ(Fsm().CurrentPhase(), GamePhase::GAME);
}

TEST_F(RacePauseTest, OnlyARaceIsPausedAndFocusLossPausesItUnlessTheBotPlays) {
    StartRace();
    Fsm().ChangePhase(GamePhase::RESET);
    Key(KeyCode::P);
    EXPECT_FALSE(m_Pause->IsPaused()) << "the main menu is no race";
    Fsm().ChangePhase(GamePhase::GAME);
    m_Engine->SendApplicationFocus(false);
    EXPECT_TRUE(m_Pause->IsPaused());
    m_Pause->Resume();
    // The switch is static and outlives this fixture, so the test sets it back to true at its end
    // for the tests that follow.
    RacePause::s_PauseOnFocusLoss = false;
    m_Engine->SendApplicationFocus(false);
    EXPECT_FALSE(m_Pause->IsPaused());
    RacePause::s_PauseOnFocusLoss = true;
}

TEST_F(RacePauseTest, TheSettingsPopUpOpensOverThePauseAtOnceAndGivesTheMenuBackWhenItCloses) {
    StartRace();
    GameObject* popUpObject = GameObject::Create("PopUp");
    popUpObject->AddComponent<CanvasGroup>();
    auto* popUp = popUpObject->AddComponent<PopUpSettings>();
    m_Pause->Pause();
    m_Pause->OpenSettings();
    EXPECT_FALSE(MenuShown());
    m_Engine->RunFrames(1);
    // One frame is enough to reach full alpha while the game clock stands still, so the showing
    // can't wait for a fade that runs on game time.
    EXPECT_EQ(popUp->m_Group->alpha(), 1) << "shown although no game time passes";
    EXPECT_TRUE(popUp->m_Group->interactable());
    // No frame runs between Hide and the check: the menu has to come back within the call itself.
    popUp->Hide();
    EXPECT_TRUE(MenuShown());

    m_Pause->OpenSettings();
    m_Engine->RunFrames(1);
    Key(KeyCode::P);  // resumes from over the pop-up
    EXPECT_FALSE(m_Pause->IsPaused());
    EXPECT_FALSE(popUp->Visible()) << "the pop-up goes with the pause";
    EXPECT_FALSE(MenuShown());
    // Opening over the pause shows the pop-up at once, but that must not stick to the component.
    // Here the pop-up is closed by resuming and not by Hide, and the duration must be back on this
    // path as well.
    EXPECT_FLOAT_EQ(popUp->m_FadeInDuration, 0.3f) << "its own fades are back for the menus";
}

TEST_F(RacePauseTest, MainMenuEndsTheRaceAsADefeatWithoutReward) {
    StartRace();
    m_Pause->Pause();
    // Drops the phase changes made while the race was set up, so the comparison below sees just
    // those made by quitting.
    m_Log.clear();
    m_Pause->QuitToMainMenu();
    EXPECT_FALSE(m_Pause->IsPaused());
    EXPECT_EQ(Time::timeScale(), 1);
    // The way out goes through RESET and enters no other phase before MAIN_MENU; the defeat shows
    // up in the analytics alone.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"GAME>RESET", "RESET>MAIN_MENU"}));
    EXPECT_EQ(SaveManager::GetLevel(), 1) << "no level up";
    const std::vector<nlohmann::json> records = Analytics();
    ASSERT_FALSE(records.empty());
    const nlohmann::json& last = records.back();
    EXPECT_EQ(last["name"], "level001_failure");
    // The failure event has to be the last record, while the lost game_finished record may stand
    // anywhere in the list.
    EXPECT_NE(std::find_if(records.begin(), records.end(),
                           [](const nlohmann::json& r) { return r["kind"] == "game_finished" && r["win"] == false; }),
              records.end());
}

}  // namespace
