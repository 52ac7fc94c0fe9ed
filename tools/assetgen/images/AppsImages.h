// The more-apps screen's pictures: the title banner, the icon placeholder and the item header strip.
#pragma once

#include "tools/assetgen/images/Output.h"

namespace assetgen {

void writeAppsImages(Output& out);

} // namespace assetgen
