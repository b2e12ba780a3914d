#pragma once
#include <vector>

#include "game/racers/PlayerColorData.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Renderer;

/// Marks a renderer of a racer to be painted by its colour set: one colour type per material slot.
class PlayerColorChanger : public Component {
public:
    std::vector<EPlayerColorType> m_Colors;

    /// The renderer on the same object, looked up once.
    Renderer* renderer();
    void Visit(Archive& archive) override;

private:
    Ref<Renderer> m_Renderer;
    bool m_LookedUp = false;
};
