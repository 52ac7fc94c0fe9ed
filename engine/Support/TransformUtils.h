// Conversions between the 2D affine transform and a 4 x 4 GL matrix (16 floats, column-major).
#pragma once

#include "engine/ccTypes.h"

// Writes {a, b, c, d, tx, ty} into m: m[0] = a, m[1] = b, m[4] = c, m[5] = d, m[12] = tx, m[13] = ty,
// m[10] = m[15] = 1, all others 0.
void CGAffineToGL(const CGAffineTransform* t, float* m);
// The inverse reading: the 2D part of a GL matrix.
void GLToCGAffine(const float* m, CGAffineTransform* t);
