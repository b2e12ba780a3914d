#pragma once
#include <vector>

#include "game/world/FollowingDecor.h"

/// The repeating background elements behind the course, sliding back with the human racer's progress.
class BackgroundAdditions : public FollowingDecor<BackgroundAdditions> {
public:
    /// Lays the theme's background elements one step apart, when it uses them.
    void SpawnBackgrounds(const WorldThemeData& data);
    void Clear() override;
    void FixedUpdate() override;

private:
    std::vector<Ref<GameObject>> m_BackgroundAdditions;
};
