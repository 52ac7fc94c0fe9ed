// Immediate drawing of simple shapes with the current colour and line width. Coordinates are GL pixels in
// the current model-view space. Expects the director's drawing state (vertex array on; colour and texture
// coordinate arrays and 2D texturing on) and leaves it so. Main thread, with the view's context current.
#pragma once

#include "engine/ccTypes.h"

// One line from `origin` to `destination`.
void ccDrawLine(CGPoint origin, CGPoint destination);
