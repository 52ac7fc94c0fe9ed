// The UI toolkit's pictures in its resource bundle: the pull-to-refresh arrow, the tab strip's overflow
// markers, the launcher's close button and the browser's back and forward icons, under
// "Zodov20.bundle/images/".
#pragma once

#include "tools/assetgen/images/Output.h"

namespace assetgen {

inline constexpr const char* kToolkitImagesFolder = "Zodov20.bundle/images/";
void writeToolkitImages(Output& out);

} // namespace assetgen
