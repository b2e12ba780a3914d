#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

/// Runs every tween of the engine, once per frame after Update and the sequences, in the order the tweens were
/// started. Reached as Engine::Get().System<TweenSystem>(); game code normally goes through DOTween and the
/// transform shortcuts. Main thread only.
///
/// Callbacks and setters may start and kill tweens freely: a tween started during the update first moves in the
/// next frame, a tween killed during it is skipped. A killed tween lets go of its action and callback at the end of
/// the next update.
class TweenSystem final : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Tweens; }
    TweenSystem() = default;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// Starts a tween of duration seconds (0 ends at the first update) driven by action, which may be null for a
    /// pure wait. With a target, the tween dies with it. caller names the public call in error messages.
    Tween Start(std::string_view caller, std::unique_ptr<TweenAction> action, float duration, Object* target);
    /// Kills every running tween whose target is this object, in start order; returns how many.
    int Kill(const Object* target, bool complete);
    /// Keeps room for this many tweens at once, so that starting them allocates no records.
    void SetCapacity(int tweeners, int sequences);

    void AfterUpdate() override;

private:
    friend class Tween;
    struct Record {
        std::uint32_t serial = 0;  // 0: free, or killed and waiting to be recycled
        std::unique_ptr<TweenAction> action;
        std::function<void()> onComplete;
        Ref<Object> target;
        bool hasTarget = false;
        bool begun = false;
        bool unscaled = false;
        Ease ease = Ease::OutQuad;
        float duration = 0;
        float delay = 0;
        double elapsed = 0;  // seconds since the start, delay included
    };

    Record* Find(const Tween& tween);
    /// Moves a tween on by dt seconds and completes it at its end.
    void Step(std::uint32_t index, float dt);
    /// Begins the tween if it has not; false when that killed it.
    bool EnsureBegun(std::uint32_t index);
    void Complete(std::uint32_t index);
    void Discard(std::uint32_t index);
    void Recycle();

    // A deque, so a record stays put while a callback starts tweens.
    std::deque<Record> m_Records;
    std::vector<std::uint32_t> m_Active;  // in start order; killed ones stay until Recycle
    std::vector<std::uint32_t> m_Free;
};
