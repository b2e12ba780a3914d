/*
 * Builds interface objects in code. AddRect creates the child, Stretch and Place set its anchors
 * and size, and the remaining helpers add components to a rectangle made that way.
 */
#include "platform/ui/UiBuild.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace UiBuild {

RectTransform* AddRect(GameObject& parent, const std::string& name) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetParent(parent.transform(), false);
    return RequireRectTransform(*object);
}

RectTransform* Stretch(GameObject& parent, const std::string& name, Vector2 offsetMin, Vector2 offsetMax) {
    RectTransform* rect = AddRect(parent, name);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin(offsetMin);
    rect->SetOffsetMax(offsetMax);
    return rect;
}

// Anchor and pivot are the same point, so with anchor {1, 1} and position {0, 0} the box's own {1,
// 1} corner lies on the parent's.
RectTransform* Place(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform* rect = AddRect(parent, name);
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetPivot(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

Label* AddText(RectTransform* rect, const std::string& text, float fontSize, const Color& color) {
    auto* label = rect->gameObject()->AddComponent<Label>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(TextAlignment::Center);
    label->SetColor(color);
    // Lets a button's image beneath its caption receive the tap.
    label->SetRaycastTarget(false);
    return label;
}

Image* AddImage(RectTransform* rect, const Color& color) {
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

Button* AddButton(RectTransform* rect, const std::string& caption, float fontSize, const Color& color,
                  std::function<void()> onClick) {
    AddImage(rect, color);
    auto* button = rect->gameObject()->AddComponent<Button>();
    // No subscription handle is kept, so whatever the callback captures must stay valid for as
    // long as the button can be clicked.
    button->onClick.SubscribeForever(std::move(onClick));
    // The caption gets a child object of its own, filling the button.
    AddText(Stretch(*rect->gameObject(), "Caption"), caption, fontSize);
    return button;
}

}  // namespace UiBuild
