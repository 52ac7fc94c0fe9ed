// Bitmap fonts drawn from DejaVu Sans Bold: "playscreen.fnt" (the score on the play screen) and
// "levelscreen.fnt" (statistics and the game-over texts), each with one page per scale. Glyphs are cream
// with a dark outline, readable on the park and on the menus' light panels.
#pragma once

#include "tools/assetgen/images/Output.h"

namespace assetgen {

void writeFonts(Output& out);

} // namespace assetgen
