#pragma once
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class PlayerController;
class SoundBoard;

/// The racers as they are heard: each frame it compares every racer with the last frame and plays what
/// changed: a foot planted, a jump, a landing, a roll, the parachute opening (and the wind while the human
/// racer glides), the finish line, each multiplier gate and the coin zone, the fever gauge filling and the
/// fever firing. It only listens; the race never depends on it. Does nothing while no sound plays.
class RacerSounds : public Component {
public:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    /// What a racer looked like last frame.
    struct Heard {
        Ref<PlayerController> racer;
        /// Not seen yet: the first look only takes note, so a racer met mid-jump or mid-fever is not heard starting it.
        bool fresh = true;
        std::vector<bool> planted;
        float lastStep = -1;
        float lastRoll = -1;
        bool grounded = true;
        float airTime = 0;
        float verticalSpeed = 0;
        bool rolling = false;
        bool gliding = false;
        bool crossed = false;
        int multiplier = 1;
        bool inCoinZone = false;
        int feverStep = 0;
        bool fever = false;
    };
    void Listen(Heard& heard);
    /// Keeps one record per racer of the roster, in its order; a new roster starts afresh.
    void Follow(const std::vector<Ref<PlayerController>>& racers);

    const SoundBoard* m_Board = nullptr;
    std::vector<Heard> m_Racers;
    SoundHandle m_Wind;
};
