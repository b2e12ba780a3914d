#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

class Archive;
class Graphic;

/// The tints of a selectable's states.
struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1;

    void Visit(Archive& archive);
};

/// Base of the controls the pointer works (buttons, toggles, sliders): an interactable flag that canvas
/// groups above can veto, and a colour tint on a target graphic (by default the graphic on the same
/// object) for the normal, highlighted, pressed and disabled states. The tint changes at once.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable) { m_Interactable = interactable; }
    /// The own flag, and every canvas group above is interactable.
    bool IsInteractable() const;
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& colors() const { return m_Colors; }
    void SetColors(const ColorBlock& colors) { m_Colors = colors; }
    /// The tint of the current state, multiplier applied.
    Color CurrentTint() const;
    /// The pointer went down on it and has not come up yet.
    bool isPressed() const { return m_PointerDown; }

    void OnPointerEnter(const PointerEventData&) override { m_PointerInside = true; }
    void OnPointerExit(const PointerEventData&) override { m_PointerInside = false; }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override { m_PointerDown = false; }

    void OnEnable() override;
    void OnDisable() override;
    void Visit(Archive& archive) override;

private:
    void Attach(Graphic* graphic);
    bool m_Interactable = true;
    Ref<Graphic> m_TargetGraphic;
    ColorBlock m_Colors;
    bool m_PointerDown = false;
    bool m_PointerInside = false;
};
