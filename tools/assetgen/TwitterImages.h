// The Twitter sign-in screen's backdrop, seen behind the web view while a page loads.
#pragma once

#include "tools/assetgen/Output.h"

namespace assetgen {

void writeTwitterImages(Output& out);

} // namespace assetgen
