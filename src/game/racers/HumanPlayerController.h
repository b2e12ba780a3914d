#pragma once
#include <vector>

#include "framework/utilities/IPositionController.h"
#include "game/flow/GamePhase.h"
#include "game/racers/PlayerController.h"

class WorldChunk;

/// The racer the player steers with one finger, through the PositionController on its object: while the
/// finger is down it walks (a press on the ground also jumps), when it is up it rolls. It counts the
/// chunks it has passed, respawns at the next one, and ends its own race, handing its rank to the game mode.
class HumanPlayerController : public PlayerController, public QuilloPackages::Tech::IPositionController {
public:
    /// Swaps the meaning of press and release.
    static inline bool s_InvertInput = false;
    /// Raised every frame of the race, while the course has a finish line, with the metres covered and the
    /// finish line's distance.
    static inline Event<float, float> OnProgress;

    /// Fever activations in this race.
    int FeverActivated() const { return m_FeverActivated; }
    /// Index of the last chunk whose start the racer has passed.
    int PassedChunkCount() const { return m_CurrentChunkIndex; }
    /// The parachute ending is on for every player.
    bool IsParachuteEndABTest() const { return m_IsParachuteEndABTest; }
    bool IsHuman() const override { return true; }

    /// Press: walk (roll when inverted), then jump when grounded.
    void OnStartMove(const Vector3& position) override;
    /// Drag: the racer's motion ignores it.
    void OnMove(const Vector3& offset) override;
    /// Release: roll (walk and jump when inverted).
    void OnEndMove(const Vector3& position) override;

    /// Back on the course at the start of the chunk after the one last entered, kinematic until the next press.
    void Respawn();
    /// A heavy haptic (a vibration without haptics) and one more fever activation.
    void OnFeverActivated();
    /// A medium haptic.
    void OnFeverEffectActivated();

    /// Ends the race once the racer is dead, or past the line and on a coin zone: resolves the roster's
    /// final ranking and hands the rank to the game mode.
    void CheckGameEnd() override;
    void HandleCollisionEnterEvent(const Collision& other) override;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void TryToJump();
    void OnGamePhaseChanged(GamePhase newPhase);
    /// The upgrade steps become the racer's levels (upgrade cohort only), and its stats follow.
    void OnIncrementalLevelChanged();

    int m_FeverActivated = 0;
    std::vector<WorldChunk*> m_Chunks;
    int m_CurrentChunkIndex = 0;
    bool m_IsParachuteEndABTest = false;
    Subscription m_PhaseSubscription;
    Subscription m_FeverSubscription;
    Subscription m_FeverEffectSubscription;
    Subscription m_LevelIncremented;
};
