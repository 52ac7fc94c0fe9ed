// Image decoding and conversion for texture upload, and text layout and drawing for labels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// Encodes a side × side gradient to PNG; x and y wrap at 256 through uint8_t, and alpha falls from
// 255 with x (255 - 149 = 106 at x = 299), so premultiplying changes real pixels.
std::vector<uint8_t> gradientPNG(int side) {
    std::vector<uint8_t> rgba(size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t* p = &rgba[(size_t(y) * side + x) * 4];
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x ^ y), p[3] = uint8_t(255 - x / 2);
        }
    return Image::imageWithPixels(rgba.data(), side, side, size_t(side) * 4, ImagePixelFormat::RGBA8)
        ->pngRepresentation();
}

void BM_DecodePNG512(benchmark::State& state) {
    auto png = gradientPNG(512);
    for (auto _ : state)
        benchmark::DoNotOptimize(Image::imageWithData(png));
}
BENCHMARK(BM_DecodePNG512)->Unit(benchmark::kMillisecond);

// The texture path: premultiplied RGBA into a padded power-of-two buffer.
void BM_CopyPremultipliedPadded(benchmark::State& state) {
    // A 300 × 300 image copied with a 2,048-byte row stride: each row leaves 212 pixels of
    // padding, and rows 300 to 511 are never written.
    auto image = Image::imageWithData(gradientPNG(300));
    std::vector<uint8_t> texture(512 * 512 * 4);
    for (auto _ : state) {
        image->copyPixels(texture.data(), 512 * 4, ImagePixelFormat::RGBA8Premultiplied);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyPremultipliedPadded)->Unit(benchmark::kMicrosecond);

const char* kParagraph =
    "Lead every walker to the right door before time runs out. Draw a path with your finger "
    "and keep the paths from crossing, or the walkers bump into each other and the round ends.";

void BM_WrapParagraph(benchmark::State& state) {
    auto font = Font::fontWithName("Helvetica", 14);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            sizeWithFont(kParagraph, font.get(), Size{200, kTextUnlimited}, LineBreakModeWordWrap));
}
BENCHMARK(BM_WrapParagraph)->Unit(benchmark::kMicrosecond);

// A text texture: the paragraph drawn into a 256 x 128 coverage buffer.
void BM_DrawTextTexture(benchmark::State& state) {
    auto font = Font::fontWithName("Helvetica", 14);
    std::vector<uint8_t> pixels(256 * 128);
    for (auto _ : state) {
        // One byte per pixel for Alpha8, so the row stride equals the width of 256; the 250-wide
        // rect leaves a 6-pixel margin.
        drawTextInBitmap(pixels.data(), 256, 128, 256, ImagePixelFormat::Alpha8, kParagraph,
                         makeRect(0, 0, 250, 128), font.get(), LineBreakModeWordWrap, TextAlignmentCenter);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawTextTexture)->Unit(benchmark::kMicrosecond);

void BM_ShrinkHeadline(benchmark::State& state) {
    auto font = Font::fontWithName("Marker Felt", 48);
    for (auto _ : state)
        benchmark::DoNotOptimize(fitFontSize("Level complete: every walker home", font.get(), Size{200, 60},
                                             10, LineBreakModeTailTruncation, 1));
}
BENCHMARK(BM_ShrinkHeadline)->Unit(benchmark::kMicrosecond);

} // namespace
