/*
 * Provides a world theme's badge sprite and the list of its fields that pass through an archive.
 * Icon() looks in the sprite registry first and, on a miss, registers a sprite whose texture
 * carries a painter closure. That closure holds its own copies of five colours, so painting needs
 * neither the theme nor its materials. Visit pairs each field with its key.
 */
#include "game/world/WorldThemeData.h"

#include <array>
#include <memory>

#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/IconPainter.h"
#include "platform/ui/Sprite.h"

namespace {
// Side of the square badge in pixels; the pixel buffer, the painter's area and the sprite's
// rectangle all have to agree on it.
constexpr int c_IconSize = 128;

// Yields the fallback both when no material is assigned and when the material lacks the property,
// so a theme without materials still gets a complete badge.
Color ColorOf(const Ref<Material>& material, std::string_view property, const Color& fallback) {
    const Material* found = material;
    return found && found->HasProperty(property) ? found->GetColor(property) : fallback;
}
}  // namespace

const Sprite* WorldThemeData::Icon() const {
    if (m_Icon.empty()) return nullptr;
    if (const Sprite* sprite = Sprites::Find(m_Icon)) return sprite;

    // A badge of the theme: its sky behind a lane running into the distance, edged in the side colour.
    // The colours are the theme's as it is now; the picture is painted when first drawn.
    auto texture = std::make_shared<Texture2D>();
    texture->width = texture->height = c_IconSize;
    texture->painter = [bottom = ColorOf(m_Background, "_BottomColor", Color::white),
                        top = ColorOf(m_Background, "_TopColor", Color::cyan),
                        main = ColorOf(m_MainFloor, "_Color", Color::yellow),
                        strips = ColorOf(m_StripsFloor, "_Color", Color::white),
                        side = ColorOf(m_SideFloor, "_Color", Color::gray)](Texture2D& picture) {
        // Four values per pixel, 128 * 128 * 4 = 65536 in all. Starting from zero leaves the
        // corners outside the disc empty.
        picture.pixels.assign(size_t(c_IconSize) * c_IconSize * 4, 0);
        IconPainter painter(picture, Rect{0, 0, float(c_IconSize), float(c_IconSize)});
        const Vector2 middle{0.5f, 0.5f};
        painter.Disc(middle, 0.48f, bottom);
        painter.Disc({0.5f, 0.62f}, 0.3f, top);
        // The lane narrows from 0.8 - 0.2 = 0.6 at its near end to 0.58 - 0.42 = 0.16 at its far
        // end, which gives the perspective.
        const std::array<Vector2, 4> lane{Vector2{0.2f, 0.12f}, Vector2{0.42f, 0.7f}, Vector2{0.58f, 0.7f},
                                          Vector2{0.8f, 0.12f}};
        painter.Polygon(lane, main);
        painter.Stroke({0.5f, 0.16f}, {0.5f, 0.66f}, 0.035f, strips);
        // Drawn last because the lane's lower corners lie about 0.48 from the middle and so run
        // through this band.
        painter.Ring(middle, 0.42f, 0.48f, side);
    };
    // The registry takes over the sprite, and callers get a plain pointer they must not delete.
    // Later calls find it by name and skip the painting setup.
    return Sprites::Register(
        std::make_unique<Sprite>(m_Icon, texture, Rect{0, 0, float(c_IconSize), float(c_IconSize)}));
}

void WorldThemeData::Visit(Archive& archive) {
    archive.Field("m_Icon", m_Icon);
    archive.Field("m_MainFloor", m_MainFloor);
    archive.Field("m_SideFloor", m_SideFloor);
    archive.Field("m_StripsFloor", m_StripsFloor);
    archive.Field("m_FloorTexture", m_FloorTexture);
    archive.Field("m_FloorTextureShader", m_FloorTextureShader);
    archive.Field("m_Background", m_Background);
    archive.Field("m_UseLanesBorders", m_UseLanesBorders);
    archive.Field("m_BorderWidth", m_BorderWidth);
    archive.Field("m_BorderHeightOffset", m_BorderHeightOffset);
    archive.Field("m_BorderMain", m_BorderMain);
    archive.Field("m_BorderMainCurve", m_BorderMainCurve);
    archive.Field("m_BorderSide", m_BorderSide);
    archive.Field("m_UsePylons", m_UsePylons);
    archive.Field("m_PylonDistance", m_PylonDistance);
    // Only the path string of a lazily referenced prefab is visited, here and for the two prefabs
    // below, not the Transform itself.
    archive.Field("m_PylonPrefab", m_PylonPrefab.path);
    archive.Field("m_UseFloor", m_UseFloor);
    archive.Field("m_FloorParralaxMovement", m_FloorParralaxMovement);
    archive.Field("m_FloorPrefab", m_FloorPrefab.path);
    archive.Field("m_FloorStepSize", m_FloorStepSize);
    archive.Field("m_FloorPrefabNumber", m_FloorPrefabNumber);
    archive.Field("m_UseBackgroundElement", m_UseBackgroundElement);
    archive.Field("m_BackgroundElementParallaxMovement", m_BackgroundElementParallaxMovement);
    archive.Field("m_BackgroundElementPrefab", m_BackgroundElementPrefab.path);
    archive.Field("m_BackgroundElementStepSize", m_BackgroundElementStepSize);
    archive.Field("m_BackgroundElementNumber", m_BackgroundElementNumber);
}

REGISTER_ASSET(WorldThemeData)
