#pragma once
#include <string>

#include "platform/core/Color.h"

class GameObject;
class Label;
class RectTransform;

/// Pieces every screen panel is built from, for the 1080×1920 reference canvas.
namespace ScreenParts {
/// The dark rim that keeps white text readable over the bright courses.
inline const Color c_Outline{0.02f, 0.02f, 0.08f, 1};
inline constexpr float c_OutlineWidth = 5;
/// Buttons: go on (continue, play), hold back (skip, settings), and watch a video.
inline const Color c_ContinueColor{0.18f, 0.74f, 0.36f, 1};
inline const Color c_SkipColor{0.35f, 0.37f, 0.45f, 1};
inline const Color c_VideoColor{0.98f, 0.62f, 0.10f, 1};

/// A bold label with the dark rim.
Label* OutlinedText(RectTransform* rect, const std::string& text, float size, const Color& color = Color::white);
/// The panel's object, inactive until it is fully built so that its components wake with every part set.
GameObject* PanelObject(GameObject& canvas, const std::string& name);
}  // namespace ScreenParts
