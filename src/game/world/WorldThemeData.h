#pragma once
#include <string>

#include "platform/core/Archive.h"
#include "platform/core/Resources.h"
#include "platform/core/ScriptableObject.h"

class Material;
class Sprite;
class Transform;

/// One visual theme: the materials the level's shared materials take, and the scenery laid around the course.
class WorldThemeData : public ScriptableObject {
public:
    /// Name of the theme's icon in the sprite registry; painted from the theme's colours when no sprite has it.
    std::string m_Icon;
    /// Templates of the shared level materials, copied onto them when the theme is applied.
    Ref<Material> m_MainFloor;
    Ref<Material> m_SideFloor;
    Ref<Material> m_StripsFloor;
    Ref<Material> m_FloorTexture;
    Ref<Material> m_FloorTextureShader;
    /// A gradient from "_BottomColor" to "_TopColor".
    Ref<Material> m_Background;
    /// Build border strips along the outer edges of the outer lanes.
    bool m_UseLanesBorders = false;
    float m_BorderWidth = 0;
    float m_BorderHeightOffset = 0;
    /// Border materials, given to the border strips themselves: straight pieces, curved pieces, sides.
    Ref<Material> m_BorderMain;
    Ref<Material> m_BorderMainCurve;
    Ref<Material> m_BorderSide;
    /// Lay pylons beside the course, m_PylonDistance metres apart along z.
    bool m_UsePylons = false;
    float m_PylonDistance = 0;
    LazyRef<Transform> m_PylonPrefab;
    /// Lay the repeating floor decor.
    bool m_UseFloor = false;
    float m_FloorParralaxMovement = 0;
    LazyRef<Transform> m_FloorPrefab;
    float m_FloorStepSize = 250;
    int m_FloorPrefabNumber = 4;
    /// Lay the repeating background element.
    bool m_UseBackgroundElement = false;
    float m_BackgroundElementParallaxMovement = 0;
    LazyRef<Transform> m_BackgroundElementPrefab;
    float m_BackgroundElementStepSize = 400;
    int m_BackgroundElementNumber = 4;

    /// The icon in the zoning progression; painted from the theme's colours, and registered under m_Icon, the
    /// first time no sprite has that name.
    const Sprite* Icon() const;
    /// The asset's name.
    const std::string& m_ID() const { return name(); }

    void Visit(Archive& archive) override;
};
