/*
 * Finds which buttons and toggles a press could reach, keeps one of them focused, and turns key
 * and controller input into focus moves and simulated clicks. BeginFrame drives it: it reads the
 * keys, calls Refresh to rebuild the lists, then moves, steps or presses in that order, so an
 * arrow and Enter in one frame press the newly focused control. Refresh fills m_Candidates and
 * m_Focusable in the same order; MoveFocus needs the centres of the first, Step just the order of
 * the second. Each change of focus goes through Focus, which also moves the ring.
 */
#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuild.h"

namespace {
// Controls whose centres differ by less than this many pixels in height read as one row.
constexpr float c_RowTolerance = 24;
// Sideways distance counts this much more than distance along the way the player pushed.
constexpr float c_SidewaysWeight = 2;
// The ring in canvas units: a light strip hugging the control inside a dark one, so it reads on light and dark.
constexpr float c_LightGap = 8, c_LightWidth = 10, c_DarkWidth = 8;
const Color c_Light{1, 1, 1, 1};
const Color c_Dark{0.05f, 0.05f, 0.1f, 0.9f};
constexpr const char* c_RingName = "FocusRing";

// The pointer often hits a child of a control, such as its label, so a hit counts for the control
// when walking up from the hit object reaches it.
bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* object) {
    for (const GameObject* at = object; at; at = at->parent())
        if (at == ancestor) return true;
    return false;
}

/// Four strips framing the parent from `inset` outwards (negative: outside it), `width` thick.
void AddFrame(GameObject& parent, float outside, float width, const Color& color) {
    using UiBuild::AddImage;
    using UiBuild::Stretch;
    // The strip lies between `in` and `outside`, both measured outwards from the parent's edges.
    // With outside 18 and width 10, `in` is 8, so the strip covers 8 to 18 units beyond the edge.
    const float in = outside - width;
    struct Side {
        const char* name;
        Vector2 anchorMin, anchorMax, offsetMin, offsetMax;
    };
    // Top and bottom run the full outer width and so hold the corners; left and right stop at `in`
    // above and below, so the strips meet without overlapping, which would show where the colour
    // is translucent.
    const Side sides[] = {
        {"Top", {0, 1}, {1, 1}, {-outside, in}, {outside, outside}},
        {"Bottom", {0, 0}, {1, 0}, {-outside, -outside}, {outside, -in}},
        {"Left", {0, 0}, {0, 1}, {-outside, -in}, {-in, in}},
        {"Right", {1, 0}, {1, 1}, {in, -in}, {outside, in}},
    };
    for (const Side& side : sides) {
        RectTransform* strip = Stretch(parent, side.name);
        strip->SetAnchorMin(side.anchorMin);
        strip->SetAnchorMax(side.anchorMax);
        strip->SetOffsetMin(side.offsetMin);
        strip->SetOffsetMax(side.offsetMax);
        // The strips reach beyond the control, so as raycast targets they could take hits meant
        // for its neighbours, both from the pointer and from the centre test in Candidates.
        AddImage(strip, color)->SetRaycastTarget(false);
    }
}

// A control that has no rectangle, or is on no enabled screen-space canvas, counts as not filling
// the window.
bool FillsTheWindow(const Selectable& control) {
    const RectTransform* rect = control.GetComponent<RectTransform>();
    std::array<Vector2, 4> corners;
    if (!rect || !Engine::Get().System<CanvasSystem>().GetScreenCorners(*rect, corners)) return false;
    // Taking the extremes of all four corners keeps the test independent of which corner ends up
    // where on screen.
    const auto [xLow, xHigh] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const auto [yLow, yHigh] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    const Vector2Int window = Screen::size();
    // One pixel of slack on each side absorbs rounding: in a 1280 by 720 window a control from 0.5
    // to 1279.4 across still counts as full width.
    return xLow <= 1 && yLow <= 1 && xHigh >= float(window.x) - 1 && yHigh >= float(window.y) - 1;
}

/// A click as the pointer gives one: down, up and click on the control's own handlers.
void Press(Selectable& control) {
    GameObject* object = control.gameObject();
    Ref<GameObject> alive(object);
    PointerEventData data;
    // Both fields name the control itself, so a handler sees the same object as entered and
    // pressed, as it would for a click on it.
    data.pointerEnter = data.pointerPress = object;
    std::vector<PointerHandler*> handlers;
    for (const auto& component : object->components())
        if (auto* handler = dynamic_cast<PointerHandler*>(component.get()); handler && component->isActiveAndEnabled())
            handlers.push_back(handler);
    // The outer loop runs over the steps, so each handler gets the down before any gets the up,
    // and the click comes last.
    for (auto step : {&PointerHandler::OnPointerDown, &PointerHandler::OnPointerUp, &PointerHandler::OnPointerClick})
        for (PointerHandler* handler : handlers) {
            // A handler may destroy the object, for instance by closing its pop-up; the remaining
            // calls are then dropped.
            if (!alive) return;
            (handler->*step)(data);
        }
}
}  // namespace

// Tests every selectable in the scene the way the pointer would, by raycasting at its centre, and
// returns those that pass in reading order. Controls without screen corners are left out, so
// world-space canvases take no part.
std::vector<FocusNavigator::Candidate> FocusNavigator::Candidates() {
    std::vector<Candidate> found;
    CanvasSystem& canvases = Engine::Get().System<CanvasSystem>();
    for (Selectable* selectable : FindObjectsOfType<Selectable>()) {
        // Only what a press works: a slider is dragged, and a progress bar that is one is no control at all.
        const bool pressable = IsA<Button>(*selectable) || IsA<Toggle>(*selectable);
        if (!pressable || !selectable->isActiveAndEnabled() || !selectable->IsInteractable()) continue;
        const RectTransform* rect = selectable->GetComponent<RectTransform>();
        std::array<Vector2, 4> corners;
        if (!rect || !canvases.GetScreenCorners(*rect, corners)) continue;
        // Corners 0 and 2 are bottom left and top right, so their mean is the middle of the
        // rectangle.
        const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
        const Graphic* hit = canvases.Raycast(centre);
        if (!hit || !IsAncestorOrSelf(selectable->gameObject(), hit->gameObject())) continue;
        found.push_back({selectable, centre});
    }
    // Centres (300, 100) and (100, 110) differ by 10 in height, less than the tolerance, so the
    // one at x 100 comes first; at (100, 130) it would come after, as a lower row.
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (std::abs(a.centre.y - b.centre.y) >= c_RowTolerance) return a.centre.y < b.centre.y;
        return a.centre.x < b.centre.x;
    });
    return found;
}

// Resets the frame counter too, so a look caused by a key postpones the next periodic one.
void FocusNavigator::Refresh() {
    m_FramesSinceLook = 0;
    m_Candidates = Candidates();
    m_Focusable.clear();
    for (const Candidate& candidate : m_Candidates) m_Focusable.push_back(candidate.selectable);
    Selectable* current = m_Focused;
    // A focus that is still reachable is kept and its ring is left as it is. Otherwise the first
    // control in reading order with a DefaultFocus wins, then the first control of all; an empty
    // list gives null, which hides the ring.
    if (std::find(m_Focusable.begin(), m_Focusable.end(), current) == m_Focusable.end()) {
        auto preferred = std::find_if(m_Focusable.begin(), m_Focusable.end(),
                                      [](Selectable* s) { return s->GetComponent<DefaultFocus>() != nullptr; });
        Focus(preferred != m_Focusable.end() ? *preferred : m_Focusable.empty() ? nullptr : m_Focusable.front());
    }
    // The input applies this to the keys it latches later, which is why BeginFrame reads the flag
    // before calling Refresh.
    Engine::Get().System<Input>().SetPressKeysActivateFocus(!m_Focusable.empty());
}

void FocusNavigator::Focus(Selectable* selectable) {
    m_Focused = selectable;
    DrawRing();
}

void FocusNavigator::DrawRing() {
    Selectable* focused = m_Focused;
    // Headless runs draw nothing; the ring would only add objects to their scene.
    if (!Application::hasWindow()) return;
    if (!focused) {
        if (GameObject* ring = m_Ring) ring->SetActive(false);
        return;
    }
    // The ring hangs below a control and may be destroyed with it; m_Ring is then null and a new
    // ring is built here. Otherwise the same ring moves from control to control.
    if (!m_Ring) {
        GameObject* ring = UiBuild::Stretch(*focused->gameObject(), c_RingName)->gameObject();
        // The light frame spans 8 to 18 units outside the ring's rectangle and the dark one 18 to
        // 26, so they touch without a gap.
        AddFrame(*ring, c_LightGap + c_LightWidth, c_LightWidth, c_Light);
        AddFrame(*ring, c_LightGap + c_LightWidth + c_DarkWidth, c_DarkWidth, c_Dark);
        m_Ring = ring;
    }
    GameObject* ring = m_Ring;
    ring->transform()->SetParent(focused->transform(), false);
    // Children draw in hierarchy order, so as the last one the ring lies over the control's other
    // children.
    ring->transform()->SetAsLastSibling();
    // Around a control that fills the window (a tap-anywhere area) the ring would lie outside it: it goes inside.
    const float inset = FillsTheWindow(*focused) ? c_LightGap + c_LightWidth + c_DarkWidth : 0;
    if (auto* rect = ring->GetComponent<RectTransform>()) {
        // An inset of 26 equals the ring's full reach, which puts its outer edge exactly on the
        // control's edge; with 0 the ring's rectangle matches the control's.
        rect->SetOffsetMin({inset, inset});
        rect->SetOffsetMax({-inset, -inset});
    }
    ring->SetActive(true);
}

// Scores each control lying in the pushed direction and focuses the lowest score; with none that
// way the focus stays put. The direction must be a unit vector along one axis.
void FocusNavigator::MoveFocus(Vector2 direction) {
    const Selectable* current = m_Focused;
    auto from = std::find_if(m_Candidates.begin(), m_Candidates.end(),
                             [&](const Candidate& c) { return c.selectable == current; });
    if (from == m_Candidates.end()) return;
    const Candidate* best = nullptr;
    float bestScore = 0;
    for (const Candidate& candidate : m_Candidates) {
        const Vector2 offset = candidate.centre - from->centre;
        const float along = offset.x * direction.x + offset.y * direction.y;
        // Drops what lies behind or level with the focus, and the focused control itself, whose
        // offset is zero.
        if (along <= 0) continue;
        const float sideways = std::abs(offset.x * direction.y - offset.y * direction.x);
        // Pushing right, an offset of (100, 30) scores 100 + 2 * 30 = 160 and loses to (150, 0)
        // with 150. On a tie the earlier control in reading order stays.
        const float score = along + c_SidewaysWeight * sideways;
        if (!best || score < bestScore) {
            best = &candidate;
            bestScore = score;
        }
    }
    if (best) Focus(best->selectable);
}

void FocusNavigator::Step(int by) {
    if (m_Focusable.empty()) return;
    auto at = std::find(m_Focusable.begin(), m_Focusable.end(), m_Focused.get());
    const int count = int(m_Focusable.size());
    const int index = at == m_Focusable.end() ? 0 : int(at - m_Focusable.begin());
    // Adding count before the second remainder wraps negative steps: from index 0 of 4, a step of
    // -1 gives (-1 + 4) % 4 = 3, the last control.
    Focus(m_Focusable[size_t(((index + by) % count + count) % count)]);
}

void FocusNavigator::BeginFrame() {
    const Input& input = Engine::Get().System<Input>();
    // The press keys of this frame were latched for the focus, or for the pointer, by the last look.
    const bool pressKeysAreMine = input.pressKeysActivateFocus();
    using B = GamepadButton;
    const bool up = input.GetKeyDown(KeyCode::Up) || input.GetButtonDown(B::DpadUp);
    const bool down = input.GetKeyDown(KeyCode::Down) || input.GetButtonDown(B::DpadDown);
    const bool left = input.GetKeyDown(KeyCode::Left) || input.GetButtonDown(B::DpadLeft);
    const bool right = input.GetKeyDown(KeyCode::Right) || input.GetButtonDown(B::DpadRight);
    const bool tab = input.GetKeyDown(KeyCode::Tab);
    const bool activate = input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::KeypadEnter) ||
                          input.GetKeyDown(KeyCode::Space) || input.GetButtonDown(B::A);
    const bool back = input.GetKeyDown(KeyCode::Escape) || input.GetButtonDown(B::B);
    // Any of these keys forces a look at once, so it acts on what is on screen now and not on a
    // list up to several frames old.
    const bool asked = up || down || left || right || tab || activate || back;
    // Headless runs without keys (the bot, tests of other things) never look: they have no focus to show.
    if (!asked && (!Application::hasWindow() || ++m_FramesSinceLook < c_LookEveryFrames)) return;
    Refresh();

    // Window pixels grow downwards.
    if (up) MoveFocus({0, -1});
    if (down) MoveFocus({0, 1});
    if (left) MoveFocus({-1, 0});
    if (right) MoveFocus({1, 0});
    if (tab) Step(input.GetKey(KeyCode::Shift) ? -1 : 1);
    if (activate && pressKeysAreMine)
        if (Selectable* focused = m_Focused) Press(*focused);
    // If several controls carry a BackAction, the first in reading order answers.
    if (back) {
        auto answer = std::find_if(m_Focusable.begin(), m_Focusable.end(),
                                   [](Selectable* s) { return s->GetComponent<BackAction>() != nullptr; });
        if (answer != m_Focusable.end())
            Press(**answer);
        else
            onBackUnanswered.Invoke();
    }
}

// Both components are bare markers without behaviour; the navigator finds them with GetComponent
// on the focusable controls.
REGISTER_COMPONENT(DefaultFocus)
REGISTER_COMPONENT(BackAction)
