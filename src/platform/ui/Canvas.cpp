/*
 * Ties a canvas to the canvas system while it is enabled, passes its settings through an archive,
 * and works out the scale between canvas units and window pixels. Only a screen-space root is
 * scaled, so scaleFactor first climbs the parents through rootCanvas, and canvasSize divides the
 * window size by the result.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Archive.h"
#include "platform/core/Engine.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

template <> struct EnumNames<RenderMode> {
    static constexpr std::array<std::string_view, 2> names{"ScreenSpaceOverlay", "WorldSpace"};
};
template <> struct EnumNames<ScreenMatchMode> {
    static constexpr std::array<std::string_view, 2> names{"MatchWidthOrHeight", "Expand"};
};

void Canvas::Awake() {
    RequireRectTransform(*gameObject());
    EventSystem::current();
}

void Canvas::OnEnable() { Engine::Get().System<CanvasSystem>().Register(this); }

void Canvas::OnDisable() { Engine::Get().System<CanvasSystem>().Unregister(this); }

void Canvas::Visit(Archive& archive) {
    archive.Field("m_RenderMode", m_RenderMode);
    archive.Field("m_SortingOrder", m_SortingOrder);
    archive.Field("m_ReferenceResolution", m_ReferenceResolution);
    archive.Field("m_MatchWidthOrHeight", m_MatchWidthOrHeight);
    archive.Field("m_DrawOverScene", m_DrawOverScene);
    archive.Field("m_ScreenMatchMode", m_ScreenMatchMode);
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

// Climbs to the very top instead of stopping at the first match, so the last enabled canvas found
// wins; disabled ones on the way are passed over.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (GameObject* object = gameObject()->parent(); object; object = object->parent())
        if (auto* canvas = object->GetComponent<Canvas>(); canvas && canvas->enabled()) root = canvas;
    return const_cast<Canvas*>(root);
}

float Canvas::scaleFactor() const {
    if (m_RenderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return 1.0f;
    Vector2 screen(Engine::Get().System<CanvasSystem>().screenSize());
    // A window side of zero would make the logarithm infinite and the scale 0, by which canvasSize
    // would then divide.
    if (screen.x <= 0 || screen.y <= 0 || m_ReferenceResolution.x <= 0 || m_ReferenceResolution.y <= 0) return 1.0f;
    // A 540×1920 window on a 1080×1920 reference gives -1 and 0: Expand yields 2^-1 = 0.5, a match
    // of 0.5 yields 2^-0.5, about 0.71.
    float byWidth = std::log2(screen.x / m_ReferenceResolution.x);
    float byHeight = std::log2(screen.y / m_ReferenceResolution.y);
    if (m_ScreenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(byWidth, byHeight));
    return std::exp2(byWidth + (byHeight - byWidth) * m_MatchWidthOrHeight);
}

Vector2 Canvas::canvasSize() const {
    return Vector2(Engine::Get().System<CanvasSystem>().screenSize()) / scaleFactor();
}

REGISTER_COMPONENT(Canvas)
