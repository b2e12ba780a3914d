#pragma once
#include <vector>

#include "game/world/FollowingDecor.h"

/// The repeating floor decor under the course, sliding back with the human racer's progress.
class Floors : public FollowingDecor<Floors> {
public:
    /// Lays the theme's floor pieces one step apart along the floor's forward axis, when it uses them.
    void SpawnFloor(const WorldThemeData& data);
    void Clear() override;
    void FixedUpdate() override;

private:
    std::vector<Ref<GameObject>> m_Floors;
};
