// The character map of the engine's frames-per-second label: one row of 16 cells of 16 × 24 pixels, the
// characters '.' (46) to '=' (61) in code order, white glyphs with a black outline on transparent pixels.
#pragma once

#include <string>

#include "platform/foundation/Object.h"
#include "platform/ui/Image.h"

namespace assetgen {

inline constexpr int kFPSCellWidth = 16;
inline constexpr int kFPSCellHeight = 24;
inline constexpr char kFPSFirstChar = '.';
inline constexpr int kFPSCellCount = 16;
inline constexpr const char* kFPSImagesName = "fps_images.png";

// Null when the monospace font cannot be had (a log line says why).
platform::Ref<platform::Image> drawFPSImages();

// Writes "fps_images.png" into `folder` (made when missing); false with a log line on failure.
bool writeFPSImages(const std::string& folder);

} // namespace assetgen
