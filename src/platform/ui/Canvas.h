#pragma once
#include "platform/core/Component.h"
#include "platform/math/Types.h"

/// How a root canvas is placed.
enum class RenderMode {
    /// Over the whole window, scaled from the reference resolution.
    ScreenSpaceOverlay,
    /// In the scene, placed by its Transform; drawn with the scene by the camera.
    WorldSpace,
};

/// How a screen-space root canvas fits its reference resolution to the window.
enum class ScreenMatchMode {
    /// Blends scaling by the width and by the height (`matchWidthOrHeight`).
    MatchWidthOrHeight,
    /// Scales so that the whole reference resolution fits: by the width on windows narrower than it, by the
    /// height on wider ones. A layout made for the reference then never leaves the window; the extra room
    /// lies beyond the reference on one axis.
    Expand,
};

/// The root of a user-interface tree: everything below it is laid out, drawn and hit-tested as one. A
/// canvas below another canvas is part of that one. Needs a RectTransform (added when missing).
class Canvas final : public Component {
public:
    RenderMode renderMode() const { return m_RenderMode; }
    void SetRenderMode(RenderMode mode) { m_RenderMode = mode; }
    /// Canvases draw in ascending order (ties: the order in which they were enabled), world-space ones with the
    /// scene and screen-space ones over it.
    int sortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    /// The screen size the layout was made for, in canvas units (1080×1920 by default).
    Vector2 referenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { m_ReferenceResolution = resolution; }
    /// 0 scales with the width, 1 with the height, between blends the two (logarithmically).
    float matchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { m_MatchWidthOrHeight = match; }
    /// A world-space canvas drawn after the scene and over it, whatever stands in front (labels that float
    /// over moving things); otherwise the scene in front hides it.
    bool drawOverScene() const { return m_DrawOverScene; }
    void SetDrawOverScene(bool over) { m_DrawOverScene = over; }
    ScreenMatchMode screenMatchMode() const { return m_ScreenMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { m_ScreenMatchMode = mode; }
    /// The camera that renders a world-space canvas (a Camera component), or null.
    Component* worldCamera() const { return m_WorldCamera; }
    void SetWorldCamera(Component* camera) { m_WorldCamera = camera; }

    /// No enabled canvas above it.
    bool isRootCanvas() const;
    /// The topmost enabled canvas this one belongs to (itself at the root).
    Canvas* rootCanvas() const;
    /// Window pixels per canvas unit on a screen-space root canvas; 1 otherwise.
    float scaleFactor() const;
    /// The window size in canvas units on a screen-space root canvas.
    Vector2 canvasSize() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Visit(Archive& archive) override;

private:
    RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
    int m_SortingOrder = 0;
    Vector2 m_ReferenceResolution{1080, 1920};
    float m_MatchWidthOrHeight = 0.5f;
    bool m_DrawOverScene = false;
    ScreenMatchMode m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    Ref<Component> m_WorldCamera;
};
