#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/math/Types.h"
#include "platform/ui/Rect.h"

struct Texture2D;

/// A region of a picture, drawn by images and by rich text. Sprites may share one texture (an atlas).
class Sprite final : public Object {
public:
    /// `pixelRect` is in pixels of the texture, x and y counted from its top left corner.
    Sprite(std::string name, std::shared_ptr<Texture2D> texture, Rect pixelRect);

    /// The shared picture, painted first if its painting was put off (see PaintPending); never null. Only
    /// what draws the sprite asks for it.
    const std::shared_ptr<Texture2D>& texture() const;
    /// The region in pixels, from the texture's top left.
    const Rect& rect() const { return m_Rect; }
    /// Texture coordinates of the region: u0, v0 (top left) and u1, v1 (bottom right).
    Vector4 uv() const;
    /// Width over height of the region (1 for an empty one).
    float aspect() const { return m_Rect.height > 0 ? m_Rect.width / m_Rect.height : 1.0f; }

private:
    std::shared_ptr<Texture2D> m_Texture;
    Rect m_Rect;
};

/// Sprites known by name, for rich text (`<sprite="Coin" index=0>`) and for assets. The registry lives
/// for the whole run; the program-drawn icons "Coin", "Tick", "Cross", "Badge", "Arrow", "Square", "Skin"
/// (a racer's face) and "Lock" are painted and registered on the first look-up.
namespace Sprites {
/// The sprite of that name, or null.
Sprite* Find(std::string_view name);
/// Entry `index` of the named sprite asset (a list of sprites), or null. A sprite registered without an
/// asset name is an asset of its own name holding only itself.
Sprite* Find(std::string_view asset, int index);
/// Takes the sprite, registers it under its name (replacing an earlier one of that name) and appends it to
/// the asset's list (`asset` empty: an asset of the sprite's own name). Returns the sprite.
Sprite* Register(std::unique_ptr<Sprite> sprite, std::string_view asset = {});
}  // namespace Sprites
