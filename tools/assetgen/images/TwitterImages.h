// The Twitter sign-in screen's backdrop, seen behind the web view while a page loads.
#pragma once

#include "tools/assetgen/images/Output.h"

namespace assetgen {

void writeTwitterImages(Output& out);

} // namespace assetgen
