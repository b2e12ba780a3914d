#pragma once
#include <vector>

#include "platform/core/Object.h"

class Camera;
class GameObject;
class ShopPreviewModelTransformer;

/// The shop's pictures of the skins: each skin's racer, made from its model far from the course and left a few
/// frames to take its paint and stand on its legs, is drawn once by a camera of its own into the sprite the
/// shop's tiles look for. Needs a window to draw with; without one the tiles keep their drawn icon.
class SkinPortraitStudio {
public:
    /// Frames the models stand before their pictures are taken.
    static constexpr int c_SettleFrames = 5;

    /// Sets every skin's model up, made still as the showroom's by `inert`.
    void Begin(ShopPreviewModelTransformer& inert);
    /// Call once a frame after Begin; takes the pictures when the models have settled, then clears the studio.
    /// True once done.
    bool Step();

private:
    void TakePictures();

    struct Sitter {
        Ref<GameObject> model;
        std::string skinName;
    };
    std::vector<Sitter> m_Sitters;
    Ref<GameObject> m_Camera;
    int m_Frames = 0;
};
