/*
 * Finds the upgrade record behind a category and merges the step events of both records into the
 * single OnLevelIncremented. Awake makes the subscriptions, so step changes before it are not
 * passed on.
 */
#include "game/meta/IncrementalManager.h"

#include "platform/core/Archive.h"

IncrementalMetaData* IncrementalManager::DataFor(EIncrementalCategory category) const {
    // Every category other than PARACHUTE falls to the legs data.
    return category == EIncrementalCategory::PARACHUTE ? m_ParachuteData.get() : m_LegsData.get();
}

int IncrementalManager::StepOf(EIncrementalCategory category) const {
    const IncrementalMetaData* meta = DataFor(category);
    // Either link may be missing, the display data or the record inside it.
    const IncrementalFramework::IncrementalData* data = meta ? meta->m_Data.get() : nullptr;
    return data ? data->GetStep() : 0;
}

void IncrementalManager::Awake() {
    auto subscribe = [this](const Ref<IncrementalMetaData>& meta) {
        IncrementalFramework::IncrementalData* data = meta ? meta->m_Data.get() : nullptr;
        // A missing record yields an empty Subscription, so a scene may offer just one of the
        // upgrades.
        return data ? data->onIncremented.Subscribe([this](auto* sender) { OnIncremented(sender); }) : Subscription();
    };
    m_ParachuteIncremented = subscribe(m_ParachuteData);
    m_LegsIncremented = subscribe(m_LegsData);
}

void IncrementalManager::OnIncremented(IncrementalFramework::IncrementalData*) { OnLevelIncremented.Invoke(); }

void IncrementalManager::Visit(Archive& archive) {
    archive.Field("m_EffectData", m_EffectData);
    archive.Field("m_ParachuteData", m_ParachuteData);
    archive.Field("m_LegsData", m_LegsData);
}

REGISTER_COMPONENT(IncrementalManager)
