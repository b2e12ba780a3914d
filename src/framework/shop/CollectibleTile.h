#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class Button;
class Image;
namespace QuilloPackages::Tool::Collectible {
class ICollectible;
}

namespace QuilloPackages::Meta::Shop {

/// One collectible on a shop page: its icon on a background, an outline while selected, and a press that
/// selects it.
class CollectibleTile : public Component {
public:
    using ICollectible = Tool::Collectible::ICollectible;

    Ref<Image> backgroundImage;
    Ref<Image> collectibleIcon;
    Ref<Image> outline;
    /// The press; interactive only while the tile can be selected.
    Ref<Button> toggle;
    /// The background's colour.
    Color color = Color::white;
    /// Selecting shows the collectible's preview.
    bool DisplayPreview = true;

    /// The tile was selected (with its collectible).
    Event<ICollectible*> onCollectibleSelected;

    ICollectible* Collectible() const { return m_Collectible; }
    int Id() const;
    bool IsActive() const { return m_IsActive; }
    bool IsSelected() const { return m_IsSelected; }

    /// Shows that collectible.
    void Init(ICollectible* collectible, const Color& background);
    virtual void Refresh();
    /// With notify, a selected tile whose preview is on raises onCollectibleSelected.
    void SetSelected(bool selected, bool notify = true);
    /// The selection's look, then the selection event (see SetSelected).
    virtual void UpdateSelection();

    void Awake() override;
    void Visit(Archive& archive) override;

protected:
    /// Raises onCollectibleSelected when selected, shown with its preview and notifying.
    void RaiseSelection();

    ICollectible* m_Collectible = nullptr;
    bool m_IsActive = true;
    bool m_IsSelected = false;

private:
    bool m_Notify = true;
    Subscription m_Pressed;
};

}  // namespace QuilloPackages::Meta::Shop
