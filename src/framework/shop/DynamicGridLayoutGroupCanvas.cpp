/*
 * Each LateUpdate places the active children in a centred grid of square cells, so a change of
 * size, settings or children shows without a call. CellSize gives the side, and the loop turns a
 * running index into row and column.
 */
#include "framework/shop/DynamicGridLayoutGroupCanvas.h"

#include <algorithm>

#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace QuilloPackages::Meta::Shop {

// The tighter direction decides. With the defaults, 1000 by 500 gives a width of 300 and a height
// of 215, so the side is 215. A rectangle too small for its padding gives 0, not a negative side.
float DynamicGridLayoutGroupCanvas::CellSize(Vector2 size) const {
    const float width = (size.x - padding.x - padding.y - spacing * float(columns - 1)) / float(std::max(columns, 1));
    const float height = (size.y - padding.z - padding.w - spacing * float(rows - 1)) / float(std::max(rows, 1));
    return std::max(std::min(width, height), 0.0f);
}

void DynamicGridLayoutGroupCanvas::LateUpdate() {
    auto* own = GetComponent<RectTransform>();
    if (!own || columns <= 0) return;
    const Rect area = own->rect();
    const float cell = CellSize(Vector2(area.width, area.height));
    // The grid is centred across, so that narrow screens keep even margins.
    const float used = cell * float(columns) + spacing * float(columns - 1);
    const float left = (area.width - used) / 2;
    // Counts placed children only, so a hidden one leaves no gap.
    int index = 0;
    for (int i = 0; i < transform()->childCount(); ++i) {
        auto* child = transform()->GetChild(i)->gameObject()->GetComponent<RectTransform>();
        if (!child || !child->gameObject()->activeSelf()) continue;
        const int row = index / columns, column = index % columns;
        // Anchors and pivot sit at the top left, so y runs negative downwards. In the example
        // above, index 4 is row 1, column 1, at (392.5, -265).
        child->SetAnchorMin(Vector2(0, 1));
        child->SetAnchorMax(Vector2(0, 1));
        child->SetPivot(Vector2(0, 1));
        child->SetSizeDelta(Vector2(cell, cell));
        child->SetAnchoredPosition(
            Vector2(left + float(column) * (cell + spacing), -padding.z - float(row) * (cell + spacing)));
        ++index;
    }
}

void DynamicGridLayoutGroupCanvas::Visit(Archive& archive) {
    archive.Field("rows", rows);
    archive.Field("columns", columns);
    archive.Field("spacing", spacing);
    archive.Field("padding", padding);
}

}  // namespace QuilloPackages::Meta::Shop

using QuilloPackages::Meta::Shop::DynamicGridLayoutGroupCanvas;
REGISTER_COMPONENT(DynamicGridLayoutGroupCanvas)
