#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Screen.h"
#include "platform/math/Types.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiDrawData.h"

class Canvas;
class Graphic;
class RectTransform;

/// One graphic met in a canvas walk, in drawing order.
struct CanvasElement {
    Graphic* graphic = nullptr;
    /// From the graphic's own space to the canvas output: window pixels (top left, y down) on a screen-space
    /// canvas, the root's own units on a world-space one.
    Matrix4x4 localToOutput{1.0f};
    Rect rect;
    CanvasGroupState group;
};

/// The engine's canvases: lays them out, draws them for the renderer and hit-tests them for the event
/// system, all without a graphics context. Reached with `Engine::Get().System<CanvasSystem>()`.
/// Drawing order: world-space canvases first (in the order they were enabled), then screen-space ones
/// by sorting order; inside a canvas, depth first in hierarchy order, parents before children.
class CanvasSystem final : public EngineSystem, public UiDrawSource {
public:
    SystemPhase phase() const override { return SystemPhase::Interface; }
    /// Hands itself to the engine's render world, which draws the canvases over the scene.
    CanvasSystem();
    ~CanvasSystem() override;

    /// The window size the screen-space canvases fit: the Screen's.
    Vector2Int screenSize() const { return Screen::size(); }

    /// The data holds until the next call.
    const UiDrawData& BuildDrawData() override;

    /// The topmost graphic under a window point (pixels from the top left) on a screen-space canvas that
    /// is a raycast target below groups that block raycasts; null when there is none.
    Graphic* Raycast(Vector2 screenPoint);
    /// Lays out every canvas now (drawing and hit-testing do this themselves).
    void ForceUpdateCanvases();
    /// The corners of a rectangle on a screen-space canvas in window pixels (bottom left, top left, top
    /// right, bottom right); false when it is on no enabled screen-space canvas.
    bool GetScreenCorners(const RectTransform& rect, std::array<Vector2, 4>& corners);

    /// The root canvases in drawing order.
    std::vector<Canvas*> RootCanvases() const;
    /// The graphics of one root canvas in drawing order, laid out for the current screen size.
    std::vector<CanvasElement> Walk(Canvas& canvas);

    /// The glyph atlas, with the fonts loaded on first use (from the paths given before then).
    FontAtlas& fonts();
    /// Font files to use instead of DejaVu Sans from fonts-dejavu-core; before the first label draws.
    void SetFontPaths(std::string regular, std::string bold);

    /// Called by canvases when they are enabled and disabled.
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

private:
    Matrix4x4 RootToOutput(const Canvas& canvas, const Rect& rootRect) const;

    std::vector<Canvas*> m_Canvases;
    UiDrawData m_DrawData;
    FontAtlas m_Fonts;
    bool m_FontsLoaded = false;
    std::string m_RegularFont = FontAtlas::c_RegularPath;
    std::string m_BoldFont = FontAtlas::c_BoldPath;
};
