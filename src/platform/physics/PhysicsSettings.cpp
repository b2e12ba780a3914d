/*
 * Names the fields of the physics settings to an archive and pushes their values into a physics
 * world. Layer pairs are kept by name and turned into layer numbers only when they are applied.
 */
#include "platform/physics/PhysicsSettings.h"

#include <fmt/format.h>

#include "platform/core/Archive.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

void LayerPair::Visit(Archive& archive) {
    archive.Field("m_LayerA", m_LayerA);
    archive.Field("m_LayerB", m_LayerB);
}

void PhysicsSettings::Visit(Archive& archive) {
    archive.Field("m_Gravity", m_Gravity);
    archive.Field("m_QueriesHitTriggers", m_QueriesHitTriggers);
    archive.Field("m_IgnoredLayerPairs", m_IgnoredLayerPairs);
}

void PhysicsSettings::Apply(PhysicsWorld& world) const {
    world.SetGravity(m_Gravity);
    world.SetQueriesHitTriggers(m_QueriesHitTriggers);
    for (size_t i = 0; i < m_IgnoredLayerPairs.size(); ++i) {
        const LayerPair& pair = m_IgnoredLayerPairs[i];
        int a = LayerMask::NameToLayer(pair.m_LayerA);
        int b = LayerMask::NameToLayer(pair.m_LayerB);
        // Both names are checked, so a pair with two unknown names logs two errors under the same
        // index.
        for (const std::string* unknown : {a < 0 ? &pair.m_LayerA : nullptr, b < 0 ? &pair.m_LayerB : nullptr})
            if (unknown)
                Debug::LogError(
                    fmt::format("{}: m_IgnoredLayerPairs[{}]: no layer is named \"{}\"", c_ResourcePath, i, *unknown),
                    this);
        // Pairs are only added here; an ignore already set in the world stays set.
        if (a >= 0 && b >= 0) world.IgnoreLayerCollision(a, b, true);
    }
}

REGISTER_ASSET(PhysicsSettings)
