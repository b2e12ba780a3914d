#pragma once
#include "platform/core/Archive.h"
#include "platform/core/Component.h"

/// Removes an optional piece of a chunk by chance when the chunk is created.
class SpawnChances : public Component {
public:
    /// The chance of removal (not of presence): 0 always keeps the object.
    float m_Chances = 0;

    void Awake() override;
    void Visit(Archive& archive) override { archive.Field("m_Chances", m_Chances); }
};
