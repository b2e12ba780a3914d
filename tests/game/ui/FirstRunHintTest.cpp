/*
 * Checks when the first-run hint shows over a race and when it goes for good. The fixture builds
 * the flow scene with a hint in it; the tests then change the phase, set the human racer's move
 * mode by hand and feed the space key, running a few frames so the hint can notice. That the
 * lesson is done is kept in PlayerPrefs.
 */
#include "game/ui/FirstRunHint.h"

#include "game/flow/FlowScene.h"
#include "game/flow/SaveManager.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

/// The hint over a race, and the human racer's move mode the test sets as walking and rolling would.
class FirstRunHintTest : public FlowScene {
protected:
    void StartWithHint() {
        Build();
        GameObject* holder = GameObject::Create("FirstRunHint");
        // The holder stays inactive until m_Panel is set, so the component does not wake up
        // without its panel.
        holder->SetActive(false);
        m_Hint = holder->AddComponent<FirstRunHint>();
        m_Hint->m_Panel = GameObject::Create("HintPanel");
        holder->SetActive(true);
        m_Engine->RunFrames(1);
    }
    PlayerController& Human() { return *PlayerManager::Instance()->HumanPlayer(); }
    void Hold(bool held) {
        m_Engine->System<Input>().FeedKey(KeyCode::Space, held);
        m_Engine->RunFrames(2);
    }
    Ref<FirstRunHint> m_Hint;
};

TEST_F(FirstRunHintTest, ShowsOnANewSavesRacesUntilThePlayerWalkedAndRolledThenNeverAgain) {
    StartWithHint();
    EXPECT_FALSE(m_Hint->Showing()) << "not on the main menu";
    Fsm().ChangePhase(GamePhase::GAME);
    EXPECT_TRUE(m_Hint->Showing());
    Human().m_MoveMode = PlayerController::EPlayerMoveMode::ROLL;
    m_Engine->RunFrames(2);
    EXPECT_TRUE(m_Hint->Showing()) << "rolling before ever walking teaches nothing yet";
    Fsm().ChangePhase(GamePhase::RESET);
    EXPECT_FALSE(m_Hint->Showing());

    Fsm().ChangePhase(GamePhase::GAME);
    EXPECT_TRUE(m_Hint->Showing()) << "the next race of the new save still shows it";
    // Walking with the key held and then rolling as it is released completes the lesson; the roll
    // before the reset did not, as no walk came first.
    Human().m_MoveMode = PlayerController::EPlayerMoveMode::WALK;
    Hold(true);
    EXPECT_TRUE(m_Hint->Showing());
    Human().m_MoveMode = PlayerController::EPlayerMoveMode::ROLL;
    Hold(false);
    EXPECT_FALSE(m_Hint->Showing());
    EXPECT_EQ(PlayerPrefs::GetInt(FirstRunHint::c_DoneSaveKey), 1);

    Fsm().ChangePhase(GamePhase::RESET);
    Fsm().ChangePhase(GamePhase::GAME);
    EXPECT_FALSE(m_Hint->Showing()) << "never again";
}

TEST_F(FirstRunHintTest, AnOlderSaveFarAlongNeverSeesIt) {
    // Stored before the scene is built, so the hint finds the level already in the save when it
    // starts.
    PlayerPrefs::SetInt(SaveManager::c_LevelSaveKey, 7);
    StartWithHint();
    Fsm().ChangePhase(GamePhase::GAME);
    EXPECT_FALSE(m_Hint->Showing());
}

}  // namespace
