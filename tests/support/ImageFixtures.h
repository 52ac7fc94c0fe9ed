// Generators of small image files for tests: PNG of every colour type and JPEG, from a pixel function.
// They use libpng and libjpeg directly, not the platform's codec, so decoding tests check against an
// independent writer. Failures are test-setup bugs and abort the test with a gtest failure.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fixtures {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// Colour of pixel (x, y) of an image of the given size.
using PixelSource = std::function<Rgba8(int x, int y, int width, int height)>;

PixelSource solid(Rgba8 color);
// Linear from the first column (row) to the last, every channel including alpha.
PixelSource horizontalGradient(Rgba8 left, Rgba8 right);
PixelSource verticalGradient(Rgba8 top, Rgba8 bottom);
// Four solid quarters split at width / 2 and height / 2: shows orientation and mirroring at a glance.
PixelSource quadrants(Rgba8 topLeft, Rgba8 topRight, Rgba8 bottomLeft, Rgba8 bottomRight);

enum class PngColor { RGBA, RGB, Gray, GrayAlpha, Palette, PaletteAlpha };
struct PngOptions {
    PngColor color = PngColor::RGBA;
    int bitDepth = 8; // 1, 2, 4 (gray and palette), 8 or 16 (not palette)
    bool interlaced = false;
};

// Grey kinds take the red component as their grey level. Samples below 8 bits keep the high bits; 16-bit
// samples repeat the byte (v * 257). Palette kinds hold every distinct colour (at most 2^bitDepth).
std::vector<uint8_t> makePNG(int width, int height, const PixelSource& pixels, PngOptions options = {});
// Alpha is ignored; gray takes the red component.
std::vector<uint8_t> makeJPEG(int width, int height, const PixelSource& pixels, int quality = 90,
                              bool gray = false);

// A path under the test's sandbox home ($PARKDASH_HOME/fixtures/<name>); folders are created.
std::string fixturePath(const std::string& name);
// Writes the bytes and answers the path.
std::string writeFixture(const std::string& name, const std::vector<uint8_t>& bytes);

} // namespace fixtures
