// Reading rendered images back: a pixel as straight RGBA bytes, and saving a render for a person to look
// at (only when PARKDASH_SAVE_RENDERS names a folder).
#pragma once

#include <string>

#include "platform/ui/Image.h"
#include "tests/support/ImageFixtures.h"

namespace fixtures {

// The pixel at (x, y) of the image, not premultiplied; transparent black outside it.
Rgba8 pixelAt(const platform::Image* image, int x, int y);
// True when each component is within `tolerance` of `expected`.
bool near(Rgba8 actual, Rgba8 expected, int tolerance = 6);
// Writes `image` to $PARKDASH_SAVE_RENDERS/<name>.png when that variable is set.
void saveRender(const platform::Image* image, const std::string& name);

} // namespace fixtures
