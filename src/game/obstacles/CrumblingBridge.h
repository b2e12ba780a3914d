#pragma once
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/Component.h"

class Rigidbody;

/// A bridge whose parts, held in place by joints and without gravity, fall one after another.
class CrumblingBridge : public Component {
public:
    /// Seconds between two parts.
    float m_Delay = 0.3f;
    /// The parts in falling order.
    std::vector<Ref<Rigidbody>> m_BridgeParts;

    /// Lets the parts fall in order; a second call starts another run over the same parts.
    void Crumble();

    void Visit(Archive& archive) override;

private:
    Coroutine CrumbleRoutine();
};
