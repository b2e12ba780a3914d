#pragma once
#include <functional>
#include <string>

#include "platform/core/Color.h"
#include "platform/math/Types.h"

class Button;
class GameObject;
class Image;
class Label;
class RectTransform;

/// Shortcuts for building user interfaces in code: each makes a child with a RectTransform under the
/// parent and returns it (or the component it added). Sizes and positions are in canvas units.
namespace UiBuild {
/// A child rectangle with default anchors.
RectTransform* AddRect(GameObject& parent, const std::string& name);
/// Fills the parent, inset by the offsets.
RectTransform* Stretch(GameObject& parent, const std::string& name, Vector2 offsetMin = {0, 0},
                       Vector2 offsetMax = {0, 0});
/// A box of that size whose pivot sits on the anchor (fractions of the parent), moved by position.
RectTransform* Place(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size);
/// A centred label that lets taps through.
Label* AddText(RectTransform* rect, const std::string& text, float fontSize, const Color& color = Color::white);
Image* AddImage(RectTransform* rect, const Color& color);
/// A coloured button with a centred caption.
Button* AddButton(RectTransform* rect, const std::string& caption, float fontSize, const Color& color,
                  std::function<void()> onClick);
}  // namespace UiBuild
