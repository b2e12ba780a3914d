/*
 * Draws one collectible as a tile and turns a press into a selection event. Init stores the
 * collectible and the colour, then Refresh paints them. SetSelected goes through the virtual
 * UpdateSelection, which sets the look before RaiseSelection tells the listeners.
 */
#include "framework/shop/CollectibleTile.h"

#include "framework/collectible/ICollectible.h"
#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace QuilloPackages::Meta::Shop {

namespace {
// A selected tile stands out by this much.
constexpr float c_SelectedScale = 1.08f;
}  // namespace

void CollectibleTile::Awake() {
    if (Button* press = toggle) m_Pressed = press->onClick.Subscribe([this] { SetSelected(true); });
}

int CollectibleTile::Id() const { return m_Collectible ? m_Collectible->Id() : 0; }

void CollectibleTile::Init(ICollectible* collectible, const Color& background) {
    m_Collectible = collectible;
    color = background;
    Refresh();
}

void CollectibleTile::Refresh() {
    if (Image* background = backgroundImage) background->SetColor(color);
    if (Image* icon = collectibleIcon; icon && m_Collectible) {
        // Before Init there is no collectible, so the icon is left as it was while the background
        // still gets its colour.
        icon->SetSprite(Sprites::Find(m_Collectible->Icon()));
        icon->SetColor(m_Collectible->GetColor());
    }
}

void CollectibleTile::SetSelected(bool selected, bool notify) {
    m_IsSelected = selected;
    // UpdateSelection takes no arguments, so this field carries notify to RaiseSelection. It is
    // true again afterwards, so a direct call to UpdateSelection on a selected tile notifies.
    m_Notify = notify;
    UpdateSelection();
    m_Notify = true;
}

void CollectibleTile::RaiseSelection() {
    if (m_IsSelected && DisplayPreview && m_Notify) onCollectibleSelected.Invoke(m_Collectible);
}

void CollectibleTile::UpdateSelection() {
    if (Image* frame = outline) frame->SetEnabled(m_IsSelected);
    // The scale is set from 1, not multiplied onto the current one, so selecting twice still gives
    // 1.08.
    transform()->SetLocalScale(Vector3(1, 1, 1) * (m_IsSelected ? c_SelectedScale : 1.0f));
    RaiseSelection();
}

void CollectibleTile::Visit(Archive& archive) {
    archive.Field("backgroundImage", backgroundImage);
    archive.Field("collectibleIcon", collectibleIcon);
    archive.Field("outline", outline);
    archive.Field("toggle", toggle);
    archive.Field("color", color);
    archive.Field("DisplayPreview", DisplayPreview);
}

}  // namespace QuilloPackages::Meta::Shop

using QuilloPackages::Meta::Shop::CollectibleTile;
REGISTER_COMPONENT(CollectibleTile)
