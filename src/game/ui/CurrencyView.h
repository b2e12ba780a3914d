#pragma once
#include <string>

#include "game/ui/View.h"

class Label;

/// The coin counter: the wallet's balance, updated on every change (a reward, an upgrade, a shop payment).
class CurrencyView : public View<CurrencyView> {
public:
    Ref<Label> display;
    /// "{0}" is the balance, with thousands separated.
    std::string formatting = "<sprite=\"Coin\" index=0> {0}";

    /// Fades in showing the balance of now.
    void Show() override;
    void OnCurrencyModified(int newAmount, int diff);
    /// "1,250" for 1250.
    static std::string GroupThousands(int amount);

    void Start() override;
    void OnDestroySpecific() override;
    void Visit(Archive& archive) override;

private:
    Subscription m_CurrencyModified;
};
