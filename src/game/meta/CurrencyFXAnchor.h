#pragma once
#include "framework/collectible/CollectibleFxService.h"
#include "framework/structure/View.h"
#include "platform/core/Object.h"

/// Marks where coin collect effects start: any active anchor serves.
class CurrencyFXAnchor : public QuilloPackages::Tech::Structure::View,
                         public QuilloPackages::Tool::Collectible::IFxComponent {
public:
    /// Where the effects start; the anchor's own transform when unset.
    Ref<Transform> m_FXRoot;
    int m_TagObserved = -1;
    int m_CollectibleObserved = -1;

    Transform* Root() const override;
    int TagObserved() const override { return m_TagObserved; }
    int CollectibleObserved() const override { return m_CollectibleObserved; }
    /// Any collectible, while the anchor is active in the scene.
    bool IsCandidateForCollectible(const QuilloPackages::Tool::Collectible::ICollectible& target) const override;

    void Visit(Archive& archive) override;

protected:
    void OnInitialization(QuilloPackages::Tech::Structure::FabricRetailer& retailer) override;
    void DisposeManaged() override;

private:
    QuilloPackages::Tool::Collectible::CollectibleFxService* m_Service = nullptr;
};
