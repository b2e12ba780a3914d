/*
 * Measures the texts and buttons of the overlay canvases in window pixels and reports what
 * collides or sticks out. AuditScreen walks the elements in drawing order and turns each visible
 * label or active button into an Item. A full-window element that blocks touches discards what was
 * gathered before it. The items left at the end are checked against the window's edges and then
 * against one another.
 */
#include "app/ScreenAudit.h"

#include <algorithm>
#include <regex>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

namespace {
// Text lines carry a little air above and below their glyphs: boxes that touch by this much do not overlap.
constexpr float c_OverlapTolerancePixels = 2;
// Rounding of the layout: this far past the window's edge still counts as on it.
constexpr float c_EdgeTolerancePixels = 1;
// Fainter than this is not seen.
constexpr float c_VisibleAlpha = 0.02f;
constexpr size_t c_NameLength = 48;

// A text or button found on the walk, with its upright box in window pixels. The object pointer is
// not owned and serves to tell whether one item sits inside another.
struct Item {
    std::string name;
    Rect pixels;
    const GameObject* object;
    bool hidden = false;
};

// Transforms all four corners, because after a rotation or a flip any of them can be the lowest or
// highest. The result is the upright box around them: a 10 by 10 square turned by 45 degrees gives
// about 14.1 by 14.1.
Rect PixelBounds(const Matrix4x4& toOutput, const Rect& rect) {
    const Vector2 corners[4] = {rect.min(), {rect.xMin(), rect.yMax()}, rect.max(), {rect.xMax(), rect.yMin()}};
    Vector2 low(1e30f), high(-1e30f);
    for (const Vector2& corner : corners) {
        const Vector2 point(toOutput * Vector4(corner, 0, 1));
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    return Rect::MinMax(low, high);
}

// Makes a one-line name for the report: tags go, line breaks become spaces, the ends are trimmed.
// A text of only tags or blanks gives an empty name, which the caller skips. A plain text of 60
// bytes keeps its first 48 and gets three dots.
std::string Plain(const std::string& text) {
    static const std::regex tags("<[^>]*>");
    std::string plain = std::regex_replace(text, tags, "");
    std::replace(plain.begin(), plain.end(), '\n', ' ');
    const size_t first = plain.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    plain = plain.substr(first, plain.find_last_not_of(' ') - first + 1);
    return plain.size() > c_NameLength ? plain.substr(0, c_NameLength) + "..." : plain;
}

// Climbs the parents starting with the object itself, so an object counts as inside itself.
bool Inside(const GameObject* object, const GameObject* ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}

// Boxes that are apart give a negative width or height. Spans 0 to 100 and 99 to 200 share 1 pixel
// and do not overlap; with 97 to 200 they share 3 and do, if the height also exceeds the
// tolerance.
bool Overlap(const Rect& a, const Rect& b) {
    const float width = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
    const float height = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
    return width > c_OverlapTolerancePixels && height > c_OverlapTolerancePixels;
}
}  // namespace

ScreenAudit AuditScreen() {
    CanvasSystem& canvases = Engine::Get().System<CanvasSystem>();
    const Rect window{0, 0, float(Screen::width()), float(Screen::height())};
    std::vector<Item> items;
    ScreenAudit audit;
    std::vector<size_t> textItems;
    for (Canvas* canvas : canvases.RootCanvases()) {
        if (canvas->renderMode() != RenderMode::ScreenSpaceOverlay) continue;
        for (const CanvasElement& element : canvases.Walk(*canvas)) {
            const Graphic& graphic = *element.graphic;
            // The three factors multiply: a group at 0.1, a fade at 0.5 and a colour at 0.3 give
            // 0.015, which is below c_VisibleAlpha.
            const float alpha = element.group.alpha * graphic.crossFadeAlpha() * graphic.color().a;
            const GameObject* object = graphic.gameObject();
            const Rect pixels = PixelBounds(element.localToOutput, element.rect);
            const bool coversWindow = pixels.xMin() <= window.xMin() + c_EdgeTolerancePixels &&
                                      pixels.yMin() <= window.yMin() + c_EdgeTolerancePixels &&
                                      pixels.xMax() >= window.xMax() - c_EdgeTolerancePixels &&
                                      pixels.yMax() >= window.yMax() - c_EdgeTolerancePixels;
            // Tested before the alpha check, so a fully transparent touch blocker clears the list
            // too. A full-window picture that lets touches through hides nothing.
            if (coversWindow && graphic.raycastTarget() && element.group.blocksRaycasts) {
                // A modal layer: what was drawn before it is behind it.
                for (Item& item : items) item.hidden = true;
                audit.texts.clear();
                continue;
            }
            if (alpha < c_VisibleAlpha) continue;
            if (const auto* label = dynamic_cast<const Label*>(&graphic)) {
                const std::string name = Plain(label->text());
                if (name.empty() || label->textBounds().width <= 0) continue;
                // Uses the extent of the laid-out text, not the element's rectangle, so the empty
                // part of a wide label collides with nothing.
                items.push_back({name, PixelBounds(element.localToOutput, label->textBounds()), object});
                audit.texts.push_back(label->text());
            } else if (const Button* button = object->GetComponent<Button>(); button && button->isActiveAndEnabled()) {
                // Reached only when the button sits on the same object as the graphic; the
                // brackets tell buttons from texts in the report.
                items.push_back({"[" + object->name() + " button]", pixels, object});
            }
        }
    }
    std::erase_if(items, [](const Item& item) { return item.hidden; });
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& a = items[i];
        const Rect& p = a.pixels;
        if (p.xMin() < -c_EdgeTolerancePixels || p.yMin() < -c_EdgeTolerancePixels ||
            p.xMax() > window.xMax() + c_EdgeTolerancePixels || p.yMax() > window.yMax() + c_EdgeTolerancePixels)
            audit.offscreen.push_back(a.name);
        // Starting at i + 1 takes each pair once, with the item drawn earlier named first.
        for (size_t j = i + 1; j < items.size(); ++j) {
            const Item& b = items[j];
            // Asked both ways, since the order in the list does not say which of the two is the
            // ancestor.
            if (Inside(a.object, b.object) || Inside(b.object, a.object)) continue;
            if (Overlap(a.pixels, b.pixels)) audit.overlaps.emplace_back(a.name, b.name);
        }
    }
    return audit;
}
