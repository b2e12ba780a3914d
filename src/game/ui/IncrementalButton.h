#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class IncrementalMetaData;
class Label;
class Image;
class Button;

/// The upgrade panel's buy button: the next step's price in coins, or "Level Max", and an overlay that
/// greys it out while the step cannot be bought. A press pays the price from the coin wallet.
class IncrementalButton : public Component {
public:
    /// "Level Max" in English.
    static constexpr const char* c_MaxTextKey = "UI_LevelMax";
    static constexpr const char* c_PriceFormat = "<sprite=\"Coin\" index=0> {0}";

    /// The price or "Level Max".
    Ref<Label> m_MoneyCount;
    /// Shown while the next step cannot be bought.
    Ref<Image> m_UninteractableOverlay;
    /// The button that calls OnClick.
    Ref<Button> m_Button;
    /// The upgrade on sale; shared.
    Ref<IncrementalMetaData> m_Data;

    void Init(IncrementalMetaData* data);
    /// The label and the overlay for the wallet's balance now.
    void Refresh();
    /// Buys the next step when the wallet covers it: the coins leave the wallet only once the step has advanced.
    void OnClick();

    void Awake() override;
    void Visit(Archive& archive) override;

private:
    Subscription m_Clicked;
    Subscription m_BalanceChanged;
};
