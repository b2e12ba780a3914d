#pragma once
#include <vector>

#include "framework/structure/SingletonMB.h"
#include "game/flow/GamePhase.h"
#include "game/flow/StartMode.h"
#include "platform/core/Archive.h"
#include "platform/core/Event.h"

class Pinball;
class PlayerController;

/// Chooses the special race start once per scene life and runs the pinball start: one launcher behind
/// every racer from the main menu on, pulled back while the start screen shows, pushed on the player's
/// tap; the race begins (GAME) when the human racer's launcher fires.
class StartManager : public SingletonMB<StartManager> {
public:
    StartMode m_DefaultStartMode = StartMode::None;
    /// The launcher template.
    Ref<Pinball> m_PinBallPrefab;
    /// Metres behind its racer at which a launcher stands.
    float m_PinballOffset = 5;
    /// The human racer's launch speed after a rewarded video.
    float m_RVStartVelocity = 50;

    /// At the main menu, after the racers are spawned: chooses the start mode on the first call (the
    /// default, or the pinball start in "PinballStart") and, with the pinball start, places the launchers.
    void Setup();
    /// The start mode of this scene life.
    StartMode CurrentStartMode() const { return m_CurrentStartMode; }
    /// Launches every racer: the tier of the player's tap (0 for a watched video), and whether the video
    /// was watched, which gives the human racer m_RVStartVelocity. Reports "PinballPush".
    void PushPinballs(int tier, bool rv);
    /// Pulls the launchers back, as entering START does.
    void OnStart();

    /// The launchers of the current race.
    const std::vector<Ref<Pinball>>& SpawnedPinballs() const { return m_SpawnedPinballs; }

    void Awake() override;
    void OnDestroySpecific() override;
    void Visit(Archive& archive) override;

private:
    void OnGamePhaseChanged(GamePhase newPhase);
    void OnPushed(PlayerController* player);
    void ClearPinballs();

    StartMode m_CurrentStartMode = StartMode::None;
    bool m_IsInit = false;
    std::vector<Ref<Pinball>> m_SpawnedPinballs;
    Subscription m_PhaseSubscription;
};
