#pragma once
#include <vector>

#include "game/meta/IncrementalMetaData.h"
#include "platform/core/Component.h"

class IncrementalButton;
class Image;
class Label;

/// The upgrade panel: the chosen upgrade's title, description and colour, and its buy button.
class IncrementalUI : public Component {
public:
    EIncrementalCategory Category = EIncrementalCategory::LEGS;
    Ref<Label> m_StatTitle;
    Ref<Label> m_StatDescription;
    Ref<IncrementalButton> m_BuyButton;
    /// Tinted in the upgrade's colour.
    std::vector<Ref<Image>> m_ColoringImages;
    std::vector<Ref<Label>> m_ColoringTexts;

    /// Shows the current category's upgrade and re-targets the buy button at it.
    void Refresh();
    void ClickCategory(EIncrementalCategory value);
    void ClickLegsCategory() { ClickCategory(EIncrementalCategory::LEGS); }
    void ClickParachuteCategory() { ClickCategory(EIncrementalCategory::PARACHUTE); }

    void Start() override { Refresh(); }
    void Visit(Archive& archive) override;
};
