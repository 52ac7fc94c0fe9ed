// Small helpers used across the engine.
#pragma once

#include <cfloat>
#include <cstdlib>
#include <utility>

#include "platform/foundation/Log.h"

#define CC_DEGREES_TO_RADIANS(angle) ((angle)*0.01745329252f) // pi / 180
#define CC_RADIANS_TO_DEGREES(angle) ((angle)*57.29577951f)   // 180 / pi

// Uniform in [0, 1] and [-1, 1], from the C library's random().
#define CCRANDOM_0_1() ((float)random() / 2147483647.0f)
#define CCRANDOM_MINUS1_1() ((random() / (float)0x3fffffff) - 1.0f)

#define CC_SWAP(x, y) std::swap((x), (y))

// Default blend factors for premultiplied-alpha textures: GL_ONE, GL_ONE_MINUS_SRC_ALPHA.
#define CC_BLEND_SRC 1u
#define CC_BLEND_DST 0x0303u

// Engine diagnostics go through the platform log.
#define CCLOG(...) ::platform::log(__VA_ARGS__)
