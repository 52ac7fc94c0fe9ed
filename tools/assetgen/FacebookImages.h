// The social dialogs' pictures under "FBResources.bundle/images/": the dialog's title-bar icon and close
// button, and the sign-in button's pictures for its three styles (normal and pressed), flat and drawn
// from vectors at both scales.
#pragma once

#include "tools/assetgen/Output.h"

namespace assetgen {

inline constexpr const char* kFacebookImageFolder = "FBResources.bundle/images/";

void writeFacebookImages(Output& out);

} // namespace assetgen
