#pragma once
#include <vector>

#include "game/meta/IncrementalMetaData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class IncrementalButton;
class Image;
class Label;

/// The upgrade panel: the chosen upgrade's title, description and colour, and its buy button.
class IncrementalUI : public Component {
public:
    EIncrementalCategory Category = EIncrementalCategory::LEGS;
    Ref<Label> m_StatTitle;
    Ref<Label> m_StatDescription;
    /// The step reached of the steps there are ("Step 2 of 10").
    Ref<Label> m_StepText;
    Ref<IncrementalButton> m_BuyButton;
    /// Tinted in the upgrade's colour.
    std::vector<Ref<Image>> m_ColoringImages;
    std::vector<Ref<Label>> m_ColoringTexts;

    /// Shows the current category's upgrade and re-targets the buy button at it.
    void Refresh();
    void ClickCategory(EIncrementalCategory value);
    void ClickLegsCategory() { ClickCategory(EIncrementalCategory::LEGS); }
    void ClickParachuteCategory() { ClickCategory(EIncrementalCategory::PARACHUTE); }

    /// Also refreshed on every return to the main menu: the wallet has changed during the race.
    void Awake() override;
    void Start() override { Refresh(); }
    void OnDestroy() override {
        m_PhaseSubscription.Reset();
        m_StepSubscription.Reset();
    }
    void Visit(Archive& archive) override;

private:
    Subscription m_PhaseSubscription;
    Subscription m_StepSubscription;
};
