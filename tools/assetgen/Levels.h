// The five level backgrounds: ground, footpaths from every spawn's way in to the centre, concrete pads under
// the toilets, and each obstacle drawn on its physics polygon.
#pragma once

#include "tools/assetgen/images/Output.h"

namespace assetgen {

// Draws level `level`'s park into a 480 × 320-point canvas.
void drawLevelBackground(cairo_t* cr, int level);
// A small picture of the level (ground and obstacles only) in a box of the given size, for menus.
void drawLevelThumbnail(cairo_t* cr, int level, double x, double y, double width, double height);
void writeLevelBackgrounds(Output& out);

} // namespace assetgen
