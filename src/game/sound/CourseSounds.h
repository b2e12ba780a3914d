#pragma once
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Types.h"

class Booster;
class FallingObstacleController;
class Glass;
class Lava;
class Pendelum;
class PlayerController;
class Rigidbody;
class SoundBoard;
class WorldChunk;

/// The course as it is heard: once a course is composed it takes note of its obstacles, then each frame
/// plays what changed: a booster throwing a racer, a pane shattering, a hammer or blade swinging past, a
/// falling rock or crate hitting the floor; the lava nearest the camera bubbles on. It only listens; the race
/// never depends on it. Does nothing while no sound plays.
class CourseSounds : public Component {
public:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Pane {
        Ref<Glass> glass;
        bool shattered = false;
    };
    struct Pad {
        Ref<Booster> booster;
        std::vector<bool> holding;  // per racer of the roster
    };
    struct Swing {
        Ref<Pendelum> pendulum;
        Vector3 tip{0, 0, 0}, velocity{0, 0, 0};
    };
    struct Drop {
        Ref<Rigidbody> body;
        bool crate = false;
        float fallSpeed = 0;
    };
    void Take(const std::vector<WorldChunk*>& chunks);
    void ListenToLava(const Vector3& listener);

    const SoundBoard* m_Board = nullptr;
    std::vector<Pane> m_Panes;
    std::vector<Pad> m_Pads;
    std::vector<Swing> m_Swings;
    std::vector<Drop> m_Drops;
    std::vector<Ref<Lava>> m_Lavas;
    SoundHandle m_LavaLoop;
    Subscription m_Generated;
};
