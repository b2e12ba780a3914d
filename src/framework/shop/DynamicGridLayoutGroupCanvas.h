#pragma once
#include "platform/core/Component.h"
#include "platform/math/Types.h"

namespace QuilloPackages::Meta::Shop {

/// Lays its children out as a grid of square cells, as large as the rows and columns let them be within
/// its rectangle, row by row from the top left.
class DynamicGridLayoutGroupCanvas : public Component {
public:
    int rows = 2;
    int columns = 3;
    /// Between cells, in canvas units.
    float spacing = 30;
    /// Left, right, top, bottom.
    Vector4 padding{20, 20, 20, 20};

    /// The side of a cell for a rectangle of that size.
    float CellSize(Vector2 size) const;
    void LateUpdate() override;
    void Visit(Archive& archive) override;
};

}  // namespace QuilloPackages::Meta::Shop
