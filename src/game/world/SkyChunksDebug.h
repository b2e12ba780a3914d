#pragma once
#include <memory>

#include "platform/core/Archive.h"
#include "platform/core/Component.h"
#include "platform/math/Types.h"

class Material;

/// An authoring aid for sky runs: a cyan wire box of m_Size around m_Center, in its own space, shown when asked
/// for while its chunk is looked at on its own (`tumbleleg view --sky-guide`, where no level composer runs).
/// It does nothing in the game.
class SkyChunksDebug : public Component {
public:
    Vector3 m_Center{0, 0, 0};
    Vector3 m_Size{1, 1, 1};
    /// Draw the boxes; off unless an author asks for them.
    static inline bool s_ShowGuides = false;
    /// Thickness of the box's edges in metres.
    static constexpr float c_EdgeWidth = 0.12f;

    SkyChunksDebug();
    ~SkyChunksDebug() override;
    void Start() override;
    void Visit(Archive& archive) override;

private:
    std::unique_ptr<Material> m_Material;
};
