// Menus, overlays and controls: the buttons' frame lists (every button with a pressed state), the whole
// screen pictures, and the volume slider's images.
#pragma once

#include "tools/assetgen/images/Output.h"

namespace assetgen {

// Level names as the menus show them.
const char* levelTitle(int level);
void writeInterface(Output& out);

} // namespace assetgen
