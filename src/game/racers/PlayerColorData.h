#pragma once
#include <array>
#include <string_view>

#include "platform/core/Archive.h"
#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/core/ScriptableObject.h"

class GameObject;
class Material;

/// Which material of a colour set a renderer's slot takes; NONE keeps the authored one.
enum class EPlayerColorType { NONE = -1, MAIN = 0, DETAIL = 1, DETAIL2 = 2, LEGS = 3 };
/// Assets name the types from MAIN on; NONE is written as -1.
template <> struct EnumNames<EPlayerColorType> {
    static constexpr std::array<std::string_view, 4> names{"MAIN", "DETAIL", "DETAIL2", "LEGS"};
};

/// One colour set of the racers: the materials that paint body, details and legs, and the racer's
/// colour in the user interface.
class PlayerColorData : public ScriptableObject {
public:
    Color m_UIColor = Color::white;
    Ref<Material> m_MainColor;
    Ref<Material> m_DetailColor;
    Ref<Material> m_Detail2Color;
    Ref<Material> m_LegsColor;

    /// Paints every PlayerColorChanger under root (inactive ones included) and gives the racer on root
    /// its UI colour. A slot whose material the set lacks keeps its own.
    void ChangeColor(GameObject* root) const;
    /// The set's material for a colour type; null for NONE or a missing one.
    Material* MaterialFor(EPlayerColorType type) const;

    void Visit(Archive& archive) override;
};
