#pragma once
#include "platform/math/Types.h"

/// The size of the picture the game draws into: the window's drawable size, or 540 × 960 in headless
/// runs, so cameras see the same volume with and without a window.
class Screen {
public:
    static int width();
    static int height();
    static Vector2Int size();
    /// Set by the window when it opens or is resized.
    static void SetSize(Vector2Int size);
};
