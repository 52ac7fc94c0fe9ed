// The portable toilets of the foreground (one frame list per level group) with level 4's bridge and duck.
// A toilet's colour and door icon tell its kind: blue men's (3), crimson women's (4), teal wheelchair (5),
// purple men's and women's (6).
#pragma once

#include "tools/assetgen/images/Output.h"

namespace assetgen {

inline constexpr double kToiletWidth = 44, kToiletHeight = 54;
inline constexpr Pt kToiletIconCentre{22, 35}; // points in the frame, y down
inline constexpr double kToiletIconPlateRadius = 8;

void drawToilet(cairo_t* cr, int type, bool doorOnLeft);
void writeToilets(Output& out);

} // namespace assetgen
