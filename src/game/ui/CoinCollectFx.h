#pragma once
#include <vector>

#include "framework/collectible/CollectibleFxService.h"
#include "framework/structure/View.h"
#include "platform/core/Object.h"
#include "platform/math/Types.h"

class RectTransform;

/// The coins' collect effect inside the coin counter: when the wallet grows, a few coins fly from the collect
/// source on show (an end screen's earnings) to the counter, then the effect reports its end.
class CoinCollectFx : public QuilloPackages::Tech::Structure::View,
                      public QuilloPackages::Tool::Collectible::ICollectFx {
public:
    /// Config id of the coins' collectible.
    int m_CurrencyCollectibleId = 1;
    /// Coins flying per collection, seconds each flies and seconds between their starts.
    int m_CoinCount = 8;
    float m_FlightSeconds = 0.5f;
    float m_Stagger = 0.05f;
    float m_CoinSize = 90;

    bool Accepts(const QuilloPackages::Tool::Collectible::ICollectible& collectible) const override;
    void Play(QuilloPackages::Tool::Collectible::ICollectible& collectible, double delta) override;
    /// Registered with the collect-effect service, so that a growing wallet plays it.
    bool Attached() const { return m_Service != nullptr; }

    void Update() override;
    void Visit(Archive& archive) override;

protected:
    void OnInitialization(QuilloPackages::Tech::Structure::FabricRetailer& retailer) override;
    void DisposeManaged() override;

private:
    struct Flight {
        Ref<RectTransform> coin;
        Vector2 from;
        float start;
    };
    /// Where the source is, in this effect's canvas units from its own pivot.
    Vector2 SourcePoint(const QuilloPackages::Tool::Collectible::ICollectible& collectible) const;
    void Finish();

    QuilloPackages::Tool::Collectible::CollectibleFxService* m_Service = nullptr;
    std::vector<Flight> m_Flights;
    float m_Elapsed = 0;
    bool m_Playing = false;
};
