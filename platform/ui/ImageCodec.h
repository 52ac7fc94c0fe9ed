// PNG and JPEG codecs behind Image (libpng and libjpeg). Prefer Image's operations; these are the raw
// steps, exposed for Image and for code that writes encoded files without making an Image first.
//
// Error model: every function answers false with a short reason in `error` (the library's own message
// where it gives one) and leaves `out` unspecified; none throws, none asserts, whatever the input bytes.
// Decoders refuse images with a side above kImageMaxSide or more than kImageMaxPixels pixels before
// allocating for them. Safe to call from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Image.h"

namespace platform::codec {

// 4096 x 4096: well above any texture the game loads, and a bounded allocation for a hostile header.
inline constexpr uint64_t kImageMaxPixels = uint64_t(1) << 24;

enum class ImageFileType { Unknown, PNG, JPEG };
ImageFileType sniffImageType(const void* bytes, size_t length);

struct DecodedImage {
    std::vector<uint8_t> pixels; // tightly packed rows, top row first
    int width = 0, height = 0;
    ImagePixelFormat format = ImagePixelFormat::RGBA8;
    int bitsPerComponent = 8; // of the source
};

// PNG: palette images become RGB(A), low bit depths become 8 bits, 16 bits are scaled to 8, transparency
// chunks become alpha; grey stays grey (Gray8 or GrayAlpha8), colour becomes RGBX8 or RGBA8.
bool decodePNG(const void* bytes, size_t length, DecodedImage& out, std::string& error);
// JPEG: grey stays Gray8, everything else becomes RGBX8 (CMYK as written by the usual tools, inverted).
// Data that ends early is refused instead of being padded with grey.
bool decodeJPEG(const void* bytes, size_t length, DecodedImage& out, std::string& error);

// `format` is RGBA8, RGBX8 (written as RGB), Gray8 or GrayAlpha8.
bool encodePNG(const uint8_t* pixels, int width, int height, size_t bytesPerRow, ImagePixelFormat format,
               std::vector<uint8_t>& out, std::string& error);
// `format` is RGBX8 or Gray8; quality 0...100.
bool encodeJPEG(const uint8_t* pixels, int width, int height, size_t bytesPerRow, ImagePixelFormat format,
                int quality, std::vector<uint8_t>& out, std::string& error);

} // namespace platform::codec
