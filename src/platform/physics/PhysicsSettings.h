#pragma once
#include <string>
#include <vector>

#include "platform/core/ScriptableObject.h"
#include "platform/math/Types.h"

class PhysicsWorld;

/// Two layers, by name, that do not collide.
struct LayerPair {
    std::string m_LayerA;
    std::string m_LayerB;
    void Visit(Archive& archive);
};

/// The project's physics settings, the "Settings/Physics" asset; the world applies it when the game asks at start-up.
class PhysicsSettings : public ScriptableObject {
public:
    static constexpr const char* c_ResourcePath = "Settings/Physics";

    Vector3 m_Gravity{0, -9.81f, 0};
    bool m_QueriesHitTriggers = true;
    /// The collision matrix: every pair of layers collides except these.
    std::vector<LayerPair> m_IgnoredLayerPairs;

    void Visit(Archive& archive) override;
    /// Writes the settings into the world; a layer name no layer has is logged and its pair skipped.
    void Apply(PhysicsWorld& world) const;
};
