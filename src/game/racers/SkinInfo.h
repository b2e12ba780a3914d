#pragma once
#include <array>
#include <string_view>

#include "platform/core/Archive.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class PlayerController;

/// How rare a skin is.
enum class SkinRarity { Common = 0, Rare = 1, Legendary = 2 };

template <> struct EnumNames<SkinRarity> {
    static constexpr std::array<std::string_view, 3> names{"Common", "Rare", "Legendary"};
};

/// Which skin a racer template wears.
class SkinInfo : public Component {
public:
    /// The skin's collectible id.
    int m_CollectibleId = 0;
    /// The racer template of the skin.
    Ref<PlayerController> m_PlayerController;
    SkinRarity m_SkinRarity = SkinRarity::Common;

    void Visit(Archive& archive) override;
};
