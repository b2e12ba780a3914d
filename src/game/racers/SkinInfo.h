#pragma once
#include "platform/core/Archive.h"
#include "platform/core/Component.h"

/// Which skin a racer template wears.
class SkinInfo : public Component {
public:
    /// The skin's collectible id.
    int m_CollectibleId = 0;

    void Visit(Archive& archive) override { archive.Field("m_CollectibleId", m_CollectibleId); }
};
