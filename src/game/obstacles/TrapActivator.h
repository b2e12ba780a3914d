#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/obstacles/ATriggerElement.h"
#include "platform/core/Archive.h"
#include "platform/core/BoundActions.h"
#include "platform/core/Event.h"

class WorldChunk;

/// Links the copies of one trap across the parallel lanes: a racer that sets off its lane's copy runs that
/// copy's entry actions and the activation actions of the other lanes' copies, either once for the first
/// racer of all (FirstOnly) or once for each lane (OncePerLane). Copies are paired after each generation
/// by their path in the lane's object tree.
class TrapActivator : public ATriggerElement {
public:
    enum class ActivationMode { FirstOnly = 0, OncePerLane = 1 };

    /// Gathers the activators created since the last generation and pairs the copies of each trap.
    class TrapActivatorRegistery {
    public:
        TrapActivatorRegistery();
        /// Activators registered since the last pairing, in creation order.
        static inline std::vector<Ref<TrapActivator>> m_Traps;
        /// The copies of each trap, by path, in creation order.
        static inline std::map<std::string, std::vector<Ref<TrapActivator>>> m_Map;
        /// Pairs the registered activators of a freshly built level.
        static void OnWorldGenerated(const std::vector<WorldChunk*>& chunks);

    private:
        Subscription m_WorldGenerated;
    };

    ActivationMode m_ActivationMode = ActivationMode::FirstOnly;
    /// Run on this copy when another lane's copy fires.
    BoundActions m_OnActivated;
    /// Run on this copy when it fires itself.
    BoundActions m_OnEnterTrigger;

    /// Created by the first activator; lives for the whole game.
    static inline std::unique_ptr<TrapActivatorRegistery> m_TrapActivatorRegistery;

    void RaiseFlag(int bit) { m_ActivationFlags |= std::uint32_t(1) << bit; }
    bool CheckFlag(int bit) const { return (m_ActivationFlags >> bit) & 1u; }
    /// The bit this copy's firing uses: its rank in OncePerLane, else 0.
    int GetBitToCheck() const { return m_ActivationMode == ActivationMode::OncePerLane ? m_Id : 0; }
    /// Called by a partner that fired: runs the activation actions unless bit was used already.
    void Activate(int bit);
    /// "Name(siblingIndex)/" for every object from this one up to, not including, the lane.
    std::string GetPath() const;

    /// 1-based rank of this copy within its group; set by the pairing.
    int id() const { return m_Id; }
    /// The other lanes' copies; empty until paired, slots null where a lane lacks its copy.
    const std::vector<Ref<TrapActivator>>& otherLaneTraps() const { return m_OtherLaneTraps; }

    void Awake() override;
    void Apply(PlayerController* player) override;
    void ApplyOnStay(PlayerController*) override {}
    void ApplyOnExit(PlayerController*) override {}
    void Visit(Archive& archive) override;

private:
    std::vector<Ref<TrapActivator>> m_OtherLaneTraps;
    bool m_Paired = false;
    std::string m_Path;
    std::uint32_t m_ActivationFlags = 0;
    int m_Id = 0;
};

template <> struct EnumNames<TrapActivator::ActivationMode> {
    static constexpr std::array<std::string_view, 2> names{"FirstOnly", "OncePerLane"};
};
