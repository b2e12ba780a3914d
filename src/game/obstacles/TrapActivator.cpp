#include "game/obstacles/TrapActivator.h"

#include <fmt/format.h>

#include "game/world/WorldGenerator.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessReset.h"
#include "platform/core/Transform.h"

namespace {
// The registry's subscription to the generator's static event ends with a process reset, so the registry
// goes with it: the next game's first activator makes a new one that listens again.
[[maybe_unused]] const bool c_RegistryReset = ProcessReset::Register(ProcessReset::Layer::Game, [] {
    TrapActivator::m_TrapActivatorRegistery.reset();
    TrapActivator::TrapActivatorRegistery::m_Traps.clear();
    TrapActivator::TrapActivatorRegistery::m_Map.clear();
});
}  // namespace

TrapActivator::TrapActivatorRegistery::TrapActivatorRegistery()
    : m_WorldGenerated(WorldGenerator::OnWorldGenerated.Subscribe(&TrapActivatorRegistery::OnWorldGenerated)) {}

void TrapActivator::TrapActivatorRegistery::OnWorldGenerated(const std::vector<WorldChunk*>&) {
    const WorldGenerator* generator = WorldGenerator::Instance();
    int laneCount = generator ? generator->CurrentLaneCount() : 1;
    std::vector<Ref<TrapActivator>> traps = std::move(m_Traps);
    m_Traps.clear();
    if (laneCount - 1 <= 0) return;
    m_Map.clear();
    // Activators of chunks cleared before this generation read as null and take no part.
    std::erase_if(traps, [](const Ref<TrapActivator>& trap) { return !trap; });
    for (const Ref<TrapActivator>& trap : traps) {
        trap->m_Path = trap->GetPath();
        std::vector<Ref<TrapActivator>>& group = m_Map[trap->m_Path];
        group.push_back(trap);
        trap->m_Id = int(group.size());
    }
    for (const Ref<TrapActivator>& trap : traps) {
        trap->m_OtherLaneTraps.assign(size_t(laneCount - 1), Ref<TrapActivator>());
        trap->m_Paired = true;
        size_t slot = 0;
        for (const Ref<TrapActivator>& other : m_Map[trap->m_Path]) {
            if (slot == trap->m_OtherLaneTraps.size()) break;
            if (other != trap) trap->m_OtherLaneTraps[slot++] = other;
        }
    }
}

void TrapActivator::Awake() {
    if (!m_TrapActivatorRegistery) m_TrapActivatorRegistery = std::make_unique<TrapActivatorRegistery>();
    TrapActivatorRegistery::m_Traps.emplace_back(this);
}

void TrapActivator::Activate(int bit) {
    if (CheckFlag(bit)) return;
    RaiseFlag(bit);
    InvokeAll(m_OnActivated);
}

std::string TrapActivator::GetPath() const {
    std::string path;
    for (const Transform* level = transform(); level->parent(); level = level->parent())
        path = fmt::format("{0}({1})/", level->gameObject()->name(), level->GetSiblingIndex()) + path;
    return path;
}

void TrapActivator::Apply(PlayerController*) {
    if (!m_Paired) return;
    int bit = GetBitToCheck();
    if (CheckFlag(bit)) return;
    RaiseFlag(bit);
    // A lane that lacks its copy has an empty slot: the other lanes still fire.
    for (const Ref<TrapActivator>& partner : m_OtherLaneTraps)
        if (partner) partner->Activate(bit);
    InvokeAll(m_OnEnterTrigger);
}

void TrapActivator::Visit(Archive& archive) {
    archive.Field("m_ActivationMode", m_ActivationMode);
    archive.Field("m_OnActivated", m_OnActivated);
    archive.Field("m_OnEnterTrigger", m_OnEnterTrigger);
}

REGISTER_COMPONENT(TrapActivator)
