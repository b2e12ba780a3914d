#pragma once
#include <functional>
#include <vector>

#include "platform/core/EngineSystem.h"

/// Delivers the publisher's callbacks from the main loop, after Update, so that an ad or a settings screen
/// never calls back into the stack of the code that opened it. A callback posted while others run waits for the
/// next frame. Reached as an engine-owned system.
class PublisherCallbacks final : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Publisher; }
    /// Queues callback for the next delivery; posting during a delivery defers it to the next frame.
    static void Post(std::function<void()> callback);

    void AfterUpdate() override;

private:
    std::vector<std::function<void()>> m_Pending;
};
