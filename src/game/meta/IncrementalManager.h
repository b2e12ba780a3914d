#pragma once
#include "framework/structure/SingletonMB.h"
#include "game/meta/IncrementalEffectData.h"

/// The racer upgrades of the scene: what each level of the legs and the parachute does.
class IncrementalManager : public SingletonMB<IncrementalManager> {
public:
    /// The effects the racers read; an asset, shared.
    Ref<IncrementalEffectData> m_EffectData;

    void Visit(Archive& archive) override;
};
