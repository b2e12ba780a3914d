/*
 * Turns the enabled canvases into draw data and answers pointer hits and screen positions.
 * Everything rests on one walk of a root canvas's tree, which lays out the rectangles and flattens
 * the graphics into a list in drawing order. Drawing reads that list forwards and hit-testing
 * reads it backwards, so the graphic drawn last is hit first. Since layout happens during the
 * walk, code that needs current rectangles walks first, even if it drops the list.
 */
#include "platform/ui/CanvasSystem.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiMeshBuilder.h"

namespace {
// A world-space canvas is seen at any distance; its text is rasterised at least this big and scaled.
constexpr int c_MinimumWorldTextPixels = 48;

Matrix4x4 LocalMatrix(const Transform& transform) {
    return glm::translate(Matrix4x4(1.0f), transform.localPosition()) * glm::mat4_cast(transform.localRotation()) *
           glm::scale(Matrix4x4(1.0f), transform.localScale());
}

bool IsScreenSpace(const Canvas& canvas) { return canvas.renderMode() == RenderMode::ScreenSpaceOverlay; }

// Parents are laid out before their children, so each rectangle is made from its parent's in one pass.
void VisitObject(GameObject& object, const Matrix4x4& toOutput, const Rect& rect, const CanvasGroupState& group,
                 std::vector<CanvasElement>& elements) {
    // An object's own graphics go in before those of its children, so children draw over their
    // parent and later siblings over earlier ones.
    for (const auto& component : object.components())
        if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->enabled())
            elements.push_back({graphic, toOutput, rect, group});
    for (size_t i = 0; i < object.children().size(); ++i) {
        GameObject& child = *object.children()[i];
        if (!child.activeInHierarchy()) continue;
        // A disabled nested canvas hides its whole subtree, while an enabled one is walked as part
        // of this root.
        if (auto* nested = child.GetComponent<Canvas>(); nested && !nested->enabled()) continue;
        Rect childRect = rect;
        // A child without a RectTransform hands its parent's rectangle on. Layout is applied
        // before LocalMatrix reads the child's transform below, so the matrix includes what layout
        // changed there.
        if (auto* layout = child.GetComponent<RectTransform>()) {
            layout->ApplyLayout(rect);
            childRect = layout->RectFor(rect.size());
        }
        // Copied for each child, so a group on one sibling does not affect the next.
        CanvasGroupState childGroup = group;
        for (const CanvasGroup* canvasGroup : child.GetComponents<CanvasGroup>())
            if (canvasGroup->enabled()) childGroup = canvasGroup->Combine(childGroup);
        VisitObject(child, toOutput * LocalMatrix(*child.transform()), childRect, childGroup, elements);
    }
}

bool QuadContains(const Matrix4x4& toOutput, const Rect& rect, Vector2 point) {
    const Vector2 local[4] = {rect.min(), {rect.xMin(), rect.yMax()}, rect.max(), {rect.xMax(), rect.yMin()}};
    Vector2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = Vector2(toOutput * Vector4(local[i], 0, 1));
    // Inside a convex quad the point is on the same side of every edge, whichever way the quad winds.
    float sign = 0;
    for (int i = 0; i < 4; ++i) {
        Vector2 edge = corners[(i + 1) % 4] - corners[i];
        Vector2 toPoint = point - corners[i];
        float cross = edge.x * toPoint.y - edge.y * toPoint.x;
        // Zero means the point lies on the line through this edge, which decides nothing; a border
        // point still counts as inside if the other edges agree.
        if (cross == 0) continue;
        if (sign == 0)
            sign = cross;
        else if ((cross > 0) != (sign > 0))
            return false;
    }
    // The sign stays 0 if no edge decided, as when all the corners fall on one point; such a quad
    // contains nothing.
    return sign != 0;
}
}  // namespace

// Registering twice keeps the first position, which matters because list order breaks ties in
// sorting order.
void CanvasSystem::Register(Canvas* canvas) {
    if (std::find(m_Canvases.begin(), m_Canvases.end(), canvas) == m_Canvases.end()) m_Canvases.push_back(canvas);
}

void CanvasSystem::Unregister(Canvas* canvas) { std::erase(m_Canvases, canvas); }

// World-space roots come first and screen-space ones after. The two ranges are sorted apart, so a
// world canvas of order 5 still precedes a screen canvas of order 0; the stable sort keeps
// registration order among equals.
std::vector<Canvas*> CanvasSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : m_Canvases)
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas() && !IsScreenSpace(*canvas)) roots.push_back(canvas);
    size_t worldCount = roots.size();
    for (Canvas* canvas : m_Canvases)
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas() && IsScreenSpace(*canvas)) roots.push_back(canvas);
    auto bySortingOrder = [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); };
    std::stable_sort(roots.begin(), roots.begin() + std::ptrdiff_t(worldCount), bySortingOrder);
    std::stable_sort(roots.begin() + std::ptrdiff_t(worldCount), roots.end(), bySortingOrder);
    return roots;
}

Matrix4x4 CanvasSystem::RootToOutput(const Canvas& canvas, const Rect& rootRect) const {
    // World-space output stays in the canvas's own units; BuildDrawData supplies the matrix to the
    // world separately.
    if (!IsScreenSpace(canvas)) return Matrix4x4(1.0f);
    // Canvas units (y up, origin at the root's pivot) to window pixels (y down, origin top left).
    float scale = canvas.scaleFactor();
    Matrix4x4 toPixels(1.0f);
    toPixels[0][0] = scale;
    toPixels[1][1] = -scale;
    toPixels[3][0] = -rootRect.x * scale;
    // With a window height of 1920, scale 1 and a root rectangle starting at y = -960, the top
    // edge y = 960 maps to -960 + 1920 - 960 = 0 and the bottom edge to 1920.
    toPixels[3][1] = float(Screen::height()) + rootRect.y * scale;
    return toPixels;
}

// The root's own groups and those above it are folded in here, as VisitObject combines only the
// groups of children. The root's transform is left out too: matrices start in root space.
std::vector<CanvasElement> CanvasSystem::Walk(Canvas& canvas) {
    std::vector<CanvasElement> elements;
    GameObject& root = *canvas.gameObject();
    const RectTransform* layout = root.GetComponent<RectTransform>();
    Rect rootRect = layout ? layout->rect() : Rect{};
    VisitObject(root, RootToOutput(canvas, rootRect), rootRect, CanvasGroupStateOf(root), elements);
    return elements;
}

// The lists are dropped; the walk is made for the layout it applies.
void CanvasSystem::ForceUpdateCanvases() {
    for (Canvas* canvas : RootCanvases()) Walk(*canvas);
}

CanvasSystem::CanvasSystem() { Engine::Get().System<RenderWorld>().SetUiDrawSource(this); }

CanvasSystem::~CanvasSystem() {
    RenderWorld& world = Engine::Get().System<RenderWorld>();
    // Clears the draw source only while it is still this one, so a replacement set later is kept.
    if (world.uiDrawSource() == this) world.SetUiDrawSource(nullptr);
}

// The returned reference is to a member that the next call refills.
const UiDrawData& CanvasSystem::BuildDrawData() {
    // A label that fills the glyph atlas clears it, which spoils the glyphs drawn before it: draw again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::uint64_t generation = m_Fonts.generation();
        m_DrawData.canvases.clear();
        for (Canvas* canvas : RootCanvases()) {
            UiCanvasDrawData data;
            data.worldSpace = !IsScreenSpace(*canvas);
            if (data.worldSpace) data.canvasToWorld = canvas->transform()->localToWorldMatrix();
            data.overScene = data.worldSpace && canvas->drawOverScene();
            float pixelsPerUnit = canvas->scaleFactor();
            int minimumTextPixels = data.worldSpace ? c_MinimumWorldTextPixels : 1;
            for (const CanvasElement& element : Walk(*canvas)) {
                float alpha = element.group.alpha * element.graphic->crossFadeAlpha();
                // Skipped graphics have already been laid out by the walk; they just add no mesh.
                if (alpha <= 0 || element.graphic->color().a <= 0) continue;
                UiMeshBuilder builder(data, element.localToOutput, alpha, pixelsPerUnit, minimumTextPixels);
                element.graphic->PopulateMesh(builder, element.rect);
            }
            m_DrawData.canvases.push_back(std::move(data));
        }
        // An unchanged generation means the atlas was not cleared during this pass, so the meshes
        // stand. The loop is limited to two passes.
        if (m_Fonts.generation() == generation) break;
    }
    return m_DrawData;
}

// Goes from the topmost canvas and element down and returns the first hit. World-space canvases
// are skipped, and alpha plays no part, so a fully faded graphic can still be hit unless its group
// stops raycasts.
Graphic* CanvasSystem::Raycast(Vector2 screenPoint) {
    std::vector<Canvas*> canvases = RootCanvases();
    for (size_t c = canvases.size(); c-- > 0;) {
        if (!IsScreenSpace(*canvases[c])) continue;
        std::vector<CanvasElement> elements = Walk(*canvases[c]);
        for (size_t i = elements.size(); i-- > 0;) {
            const CanvasElement& element = elements[i];
            if (!element.graphic->raycastTarget() || !element.group.blocksRaycasts) continue;
            if (QuadContains(element.localToOutput, element.rect, screenPoint)) return element.graphic;
        }
    }
    return nullptr;
}

// Gives the corners in window pixels, in the order min, (xMin, yMax), max, (xMax, yMin). On false
// the array is left untouched.
bool CanvasSystem::GetScreenCorners(const RectTransform& rect, std::array<Vector2, 4>& corners) {
    const GameObject& object = *rect.gameObject();
    const Canvas* nearest = object.GetComponentInParent<Canvas>();
    Canvas* root = nearest ? nearest->rootCanvas() : nullptr;
    if (!root || !root->isActiveAndEnabled() || !IsScreenSpace(*root) || !object.activeInHierarchy()) return false;
    // Brings the layout up to date before any transform or rectangle is read below.
    Walk(*root);
    Matrix4x4 toRoot(1.0f);
    // Each ancestor's matrix is multiplied on the left, as it applies after those beneath it. The
    // climb stops short of the root, whose space is where RootToOutput begins.
    for (const GameObject* at = &object; at && at != root->gameObject(); at = at->parent())
        toRoot = LocalMatrix(*at->transform()) * toRoot;
    const RectTransform* rootLayout = root->gameObject()->GetComponent<RectTransform>();
    Matrix4x4 toOutput = RootToOutput(*root, rootLayout ? rootLayout->rect() : Rect{}) * toRoot;
    Rect local = rect.rect();
    const Vector2 points[4] = {local.min(), {local.xMin(), local.yMax()}, local.max(), {local.xMax(), local.yMin()}};
    for (int i = 0; i < 4; ++i) corners[size_t(i)] = Vector2(toOutput * Vector4(points[i], 0, 1));
    return true;
}

FontAtlas& CanvasSystem::fonts() {
    if (!m_FontsLoaded) {
        // Set before loading, so the files are loaded once until SetFontPaths clears the flag.
        m_FontsLoaded = true;
        m_Fonts.Load(m_RegularFont, m_BoldFont);
    }
    return m_Fonts;
}

// Loads nothing itself; the next call to fonts() reads the new paths.
void CanvasSystem::SetFontPaths(std::string regular, std::string bold) {
    m_RegularFont = std::move(regular);
    m_BoldFont = std::move(bold);
    m_FontsLoaded = false;
}
