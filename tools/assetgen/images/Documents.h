// The bundle's documents: the information dictionary ("Info.plist"), the maker's groups of texts
// ("AboutUs.plist") and the bundled answer of the configuration server ("BundledQuibConfig.xml").
#pragma once

#include "tools/assetgen/images/Output.h"

namespace assetgen {

inline constexpr const char* kBundleIdentifier = "com.vintaro.parkdash";

void writeDocuments(Output& out);

} // namespace assetgen
