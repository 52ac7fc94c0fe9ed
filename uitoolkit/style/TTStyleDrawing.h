// Drawing steps the fill, border and shadow styles share.
#pragma once

#include "platform/foundation/Geometry.h"

class TTShape;

namespace ttstyle {

// The rectangle with each side moved in by dx (left, right) and dy (top, bottom); negative moves out.
platform::Rect inset(platform::Rect rect, float dx, float dy);
// Adds edge 0 top, 1 right, 2 bottom or 3 left of `rect` to the current path.
void addEdge(TTShape* shape, int edge, platform::Rect rect, int lightSource);
} // namespace ttstyle
