#pragma once
#include "framework/structure/SingletonMB.h"
#include "game/meta/IncrementalEffectData.h"
#include "game/meta/IncrementalMetaData.h"

/// The racer upgrades of the scene: the legs and parachute records with their display data, what each
/// level does, and one event for any step change. The racers look it up every step, so the scene keeps one.
class IncrementalManager : public SingletonMB<IncrementalManager> {
public:
    /// Any upgrade's step changed.
    static inline Event<> OnLevelIncremented;

    /// The effects the racers read; an asset, shared.
    Ref<IncrementalEffectData> m_EffectData;
    Ref<IncrementalMetaData> m_ParachuteData;
    Ref<IncrementalMetaData> m_LegsData;

    /// The display data of a category; null when the scene lacks it.
    IncrementalMetaData* DataFor(EIncrementalCategory category) const;
    /// The current step of a category's upgrade; 0 without its record.
    int StepOf(EIncrementalCategory category) const;

    void Awake() override;
    void Visit(Archive& archive) override;

private:
    void OnIncremented(IncrementalFramework::IncrementalData* sender);

    Subscription m_ParachuteIncremented;
    Subscription m_LegsIncremented;
};
