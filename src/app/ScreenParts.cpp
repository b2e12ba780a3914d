/*
 * Builds the two pieces the screens share: outlined labels, and full-canvas panels handed over
 * inactive. A panel's caller adds and wires its components first and must then activate it, or it
 * stays hidden.
 */
#include "app/ScreenParts.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"

namespace ScreenParts {

Label* OutlinedText(RectTransform* rect, const std::string& text, float size, const Color& color) {
    Label* label = UiBuild::AddText(rect, text, size, color);
    label->SetBold(true);
    label->SetOutline(c_Outline, c_OutlineWidth);
    return label;
}

GameObject* PanelObject(GameObject& canvas, const std::string& name) {
    RectTransform* rect = UiBuild::Stretch(canvas, name);
    rect->gameObject()->SetActive(false);
    return rect->gameObject();
}

}  // namespace ScreenParts
