// The particle presets' texture: "fire.png", a 32 × 32 soft white dot, opaque at the centre and fading to
// transparent at the edge, so that coloured, blended particles read as glowing blobs.
#pragma once

#include <string>

#include "platform/foundation/Object.h"
#include "platform/ui/Image.h"

namespace assetgen {

inline constexpr int kFireImageSize = 32;
inline constexpr const char* kFireImageName = "fire.png";

platform::Ref<platform::Image> drawFireImage();

// Writes "fire.png" into `folder` (made when missing); false with a log line on failure.
bool writeFireImage(const std::string& folder);

} // namespace assetgen
