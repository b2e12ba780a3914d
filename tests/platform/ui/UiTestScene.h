/*
 * Gives UI tests a canvas in a window of known size, so that layout results can be checked in
 * pixels. The fixture's engine is constructed before SetUp runs, which then fixes the window size
 * and creates the canvas; tests hang rectangles under it, read their bounds back through
 * ScreenRect and compare them with ExpectRectNear. The window size is static and outlives the
 * fixture, so TearDown sets 540 x 960 again.
 */
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"

/// An engine with one screen-space canvas at a chosen window size, and helpers to hang rectangles under it.
class UiTestScene : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize({1080, 1920});
        m_Canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    }
    void TearDown() override { Screen::SetSize({540, 960}); }

    CanvasSystem& canvases() { return m_Engine.System<CanvasSystem>(); }
    Canvas* canvas() const { return m_Canvas; }

    /// A child with a RectTransform: anchored at the parent's centre, `size` canvas units, pivot centred.
    static RectTransform* AddRect(GameObject* parent, const std::string& name, Vector2 position = {0, 0},
                                  Vector2 size = {100, 100}) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetParent(parent->transform(), false);
        RectTransform* rect = RequireRectTransform(*object);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }
    RectTransform* AddRect(const std::string& name, Vector2 position = {0, 0}, Vector2 size = {100, 100}) {
        return AddRect(m_Canvas->gameObject(), name, position, size);
    }

    /// The rectangle's window-pixel bounds (top left origin).
    Rect ScreenRect(const RectTransform& rect) {
        std::array<Vector2, 4> corners{};
        EXPECT_TRUE(canvases().GetScreenCorners(rect, corners));
        // Starting from a real corner keeps the origin out of the bounds: corners spanning (490,
        // 910) to (590, 1010) give exactly that, while a low of zero would never rise to 490.
        Vector2 low = corners[0], high = corners[0];
        for (const Vector2& corner : corners) {
            low = glm::min(low, corner);
            high = glm::max(high, corner);
        }
        return Rect::MinMax(low, high);
    }

    Engine m_Engine;
    Canvas* m_Canvas = nullptr;
};

// Edges are compared one by one, so a rectangle of the right size in the wrong place fails too.
inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.xMin(), expected.xMin(), tolerance) << what;
    EXPECT_NEAR(actual.yMin(), expected.yMin(), tolerance) << what;
    EXPECT_NEAR(actual.xMax(), expected.xMax(), tolerance) << what;
    EXPECT_NEAR(actual.yMax(), expected.yMax(), tolerance) << what;
}
