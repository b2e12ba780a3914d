/*
 * Keeps one process-wide picture size, raising each axis to at least 1: (0, 720) becomes (1, 720).
 */
#include "platform/core/Screen.h"

#include <algorithm>

namespace {
Vector2Int s_Size{540, 960};
}

int Screen::width() { return s_Size.x; }
int Screen::height() { return s_Size.y; }
Vector2Int Screen::size() { return s_Size; }
void Screen::SetSize(Vector2Int size) { s_Size = glm::max(size, Vector2Int(1, 1)); }
