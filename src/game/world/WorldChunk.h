#pragma once
#include "platform/core/Archive.h"
#include "platform/core/Component.h"

/// The root of every chunk template: where the chunk is entered and left.
class WorldChunk : public Component {
public:
    Ref<Transform> m_StartPoint;
    Ref<Transform> m_EndPoint;

    void Visit(Archive& archive) override;
};
