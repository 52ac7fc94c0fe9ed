/*
 * Tests Image decoding, encoding and pixel conversion. PNG files of several colour types and
 * depths, built by fixtures, must decode to an 8-bit format while reporting the expected bit
 * depth. PNG and JPEG encodings must round-trip within their tolerances, and broken, oversized or
 * unknown data must give null and a log line. @2x file names, raw-pixel constructors, copyPixels
 * conversions, masks and drawing into the current context are checked on small images, with the
 * expected values worked out in the tests. The local pixelAt converts the whole image to RGBA8 for
 * every lookup.
 */
#include "platform/ui/Image.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/foundation/Log.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageCodec.h"
#include "tests/support/ImageFixtures.h"

namespace image_test {

using namespace platform;
using fixtures::PngColor;
using fixtures::Rgba8;

const Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
const Rgba8 kHalfGreen{0, 255, 0, 128}, kClear{0, 0, 0, 0};

Rgba8 pixelAt(const Image& image, int x, int y) {
    // Indexing assumes the RGBA8 copy has tightly packed rows of width x 4 bytes.
    std::vector<uint8_t> rgba = image.pixels(ImagePixelFormat::RGBA8);
    const uint8_t* p = rgba.data() + (size_t(y) * image.width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void expectNear(Rgba8 actual, Rgba8 expected, int tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// Rewrites the IHDR size of a PNG and fixes its checksum, as a hostile file would.
std::vector<uint8_t> withHeaderSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
    // Writes v big-endian, most significant byte first, as PNG stores integers.
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = uint8_t(v >> (24 - 8 * i));
    };
    // After the 8-byte signature and the 4-byte chunk length, the IHDR type sits at 12 and its
    // data at 16, so width is at 16 and height at 20.
    put(16, width);
    put(20, height);
    // The CRC follows the 4 type bytes and 13 data bytes, at 12 + 4 + 13 = 29; recomputing it
    // keeps the checksum valid, so only the size is wrong.
    put(29, uint32_t(crc32(0, png.data() + 12, 17))); // over the type and the 13 data bytes
    return png;
}

struct PngCase {
    const char* name;
    fixtures::PngOptions options;
    ImagePixelFormat format;
    ImageAlphaInfo alphaInfo;
    // The bits per component the decoded image must report: the file's depth for 2-bit grey and
    // 16-bit RGBA, but 8 for the 4-bit palette.
    int bitsPerComponent;
    Rgba8 left, right; // colours written at the two ends of a horizontal gradient
    // What RGBA8 reads back at the two ends; the grey rows expect the written first channel in r,
    // g and b alike.
    Rgba8 expectLeft, expectRight;
};

class PngDecodeTest : public testing::TestWithParam<PngCase> {};

TEST_P(PngDecodeTest, ExpandsToEightBitsWithTheSourceFacts) {
    const PngCase& c = GetParam();
    // 9 x 4 pixels, so columns 0 and 8 are the exact ends of the gradient and allow tolerance 0.
    auto bytes = fixtures::makePNG(9, 4, fixtures::horizontalGradient(c.left, c.right), c.options);
    auto image = Image::imageWithData(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 9);
    EXPECT_EQ(image->height(), 4);
    EXPECT_EQ(image->pixelFormat(), c.format);
    EXPECT_EQ(image->alphaInfo(), c.alphaInfo);
    EXPECT_EQ(image->bitsPerComponent(), c.bitsPerComponent);
    // Every kind here decodes with straight, not premultiplied, colour.
    EXPECT_FALSE(image->isPremultiplied());
    EXPECT_TRUE(image->hasColorSpace());
    expectNear(pixelAt(*image, 0, 3), c.expectLeft, 0);
    expectNear(pixelAt(*image, 8, 0), c.expectRight, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PngDecodeTest,
                         testing::Values(PngCase{"rgba",
                                                 {PngColor::RGBA, 8},
                                                 ImagePixelFormat::RGBA8,
                                                 ImageAlphaInfo::Last,
                                                 8,
                                                 kRed,
                                                 kHalfGreen,
                                                 kRed,
                                                 kHalfGreen},
                                         PngCase{"rgb",
                                                 {PngColor::RGB, 8},
                                                 ImagePixelFormat::RGBX8,
                                                 ImageAlphaInfo::NoneSkipLast,
                                                 8,
                                                 kRed,
                                                 kBlue,
                                                 kRed,
                                                 kBlue},
                                         PngCase{"gray",
                                                 {PngColor::Gray, 8},
                                                 ImagePixelFormat::Gray8,
                                                 ImageAlphaInfo::None,
                                                 8,
                                                 kWhite,
                                                 {40, 0, 0, 255},
                                                 kWhite,
                                                 {40, 40, 40, 255}},
                                         PngCase{"grayAlpha",
                                                 {PngColor::GrayAlpha, 8},
                                                 ImagePixelFormat::GrayAlpha8,
                                                 ImageAlphaInfo::Last,
                                                 8,
                                                 {200, 0, 0, 255},
                                                 {10, 0, 0, 0},
                                                 {200, 200, 200, 255},
                                                 {10, 10, 10, 0}},
                                         PngCase{"gray2bit",
                                                 {PngColor::Gray, 2},
                                                 ImagePixelFormat::Gray8,
                                                 ImageAlphaInfo::None,
                                                 2,
                                                 kWhite,
                                                 {0, 0, 0, 255},
                                                 kWhite,
                                                 {0, 0, 0, 255}},
                                         PngCase{"rgba16",
                                                 {PngColor::RGBA, 16},
                                                 ImagePixelFormat::RGBA8,
                                                 ImageAlphaInfo::Last,
                                                 16,
                                                 kRed,
                                                 kHalfGreen,
                                                 kRed,
                                                 kHalfGreen},
                                         PngCase{"palette",
                                                 {PngColor::Palette, 8},
                                                 ImagePixelFormat::RGBX8,
                                                 ImageAlphaInfo::NoneSkipLast,
                                                 8,
                                                 kRed,
                                                 kBlue,
                                                 kRed,
                                                 kBlue},
                                         PngCase{"paletteAlpha",
                                                 {PngColor::PaletteAlpha, 4},
                                                 ImagePixelFormat::RGBA8,
                                                 ImageAlphaInfo::Last,
                                                 8,
                                                 kRed,
                                                 kClear,
                                                 kRed,
                                                 kClear},
                                         PngCase{"interlaced",
                                                 {PngColor::RGBA, 8, true},
                                                 ImagePixelFormat::RGBA8,
                                                 ImageAlphaInfo::Last,
                                                 8,
                                                 kBlue,
                                                 kHalfGreen,
                                                 kBlue,
                                                 kHalfGreen}),
                         [](const testing::TestParamInfo<PngCase>& info) {
                             // Each instance is named after its case, e.g.
                             // Kinds/PngDecodeTest.ExpandsToEightBitsWithTheSourceFacts/rgba16.
                             return std::string(info.param.name);
                         });

TEST(ImageTest, PngRoundTripKeepsEveryFormatExactly) {
    struct Case {
        ImagePixelFormat format;
        ImagePixelFormat decoded;
    };
    // Alpha8 is expected back as GrayAlpha8; the RGBA8 comparison below must still match byte for
    // byte.
    const Case cases[] = {{ImagePixelFormat::RGBA8, ImagePixelFormat::RGBA8},
                          {ImagePixelFormat::RGBX8, ImagePixelFormat::RGBX8},
                          {ImagePixelFormat::Gray8, ImagePixelFormat::Gray8},
                          {ImagePixelFormat::GrayAlpha8, ImagePixelFormat::GrayAlpha8},
                          {ImagePixelFormat::Alpha8, ImagePixelFormat::GrayAlpha8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        const int w = 7, h = 5, bpp = bytesPerPixel(c.format);
        std::vector<uint8_t> pixels(size_t(w * h * bpp));
        // i * 37 + 11 wraps in uint8_t, giving a varied pattern in every channel: 11, 48, 85 and
        // so on.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t(i * 37 + 11);
        if (c.format == ImagePixelFormat::RGBX8)
            for (size_t i = 3; i < pixels.size(); i += 4)
                pixels[i] = 255;
        // A row stride of w * bpp means rows are packed with no padding.
        auto original = Image::imageWithPixels(pixels.data(), w, h, size_t(w * bpp), c.format);
        ASSERT_TRUE(original);
        auto decoded = Image::imageWithData(original->pngRepresentation());
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->pixelFormat(), c.decoded);
        // Both sides are converted to RGBA8, so formats that decode differently can still be
        // compared.
        EXPECT_EQ(decoded->pixels(ImagePixelFormat::RGBA8), original->pixels(ImagePixelFormat::RGBA8));
    }
}

TEST(ImageTest, PremultipliedPixelsAreWrittenStraight) {
    // Premultiplied (64, 32, 0) at alpha 128 is straight (64 * 255 / 128, 32 * 255 / 128, 0) ≈
    // (127.5, 63.75, 0), read back as (128, 64, 0) within 1.
    const uint8_t premultiplied[] = {64, 32, 0, 128, 0, 0, 0, 0};
    auto image = Image::imageWithPixels(premultiplied, 2, 1, 8, ImagePixelFormat::RGBA8Premultiplied);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->isPremultiplied());
    EXPECT_EQ(image->alphaInfo(), ImageAlphaInfo::PremultipliedLast);
    auto decoded = Image::imageWithData(image->pngRepresentation());
    ASSERT_TRUE(decoded);
    expectNear(pixelAt(*decoded, 0, 0), {128, 64, 0, 128}, 1);
    // A zero-alpha pixel cannot be un-premultiplied and must come back all zeros.
    expectNear(pixelAt(*decoded, 1, 0), {0, 0, 0, 0}, 0);
}

TEST(ImageTest, JpegRoundTripStaysWithinTolerance) {
    const int w = 48, h = 32;
    std::vector<uint8_t> rgba(size_t(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[size_t((y * w + x) * 4)];
            // Red climbs 5 per column to 235 and green 7 per row to 217, with blue fixed and alpha
            // opaque.
            p[0] = uint8_t(x * 5), p[1] = uint8_t(y * 7), p[2] = 200, p[3] = 255;
        }
    auto image = Image::imageWithPixels(rgba.data(), w, h, size_t(w * 4), ImagePixelFormat::RGBA8);
    ASSERT_TRUE(image);
    auto best = image->jpegRepresentation(0.95f);
    // Quality 0.0 must give a smaller file than 0.95.
    auto worst = image->jpegRepresentation(0.0f);
    ASSERT_FALSE(best.empty());
    EXPECT_LT(worst.size(), best.size());

    auto decoded = Image::imageWithData(best);
    ASSERT_TRUE(decoded);
    // JPEG has no alpha, so decoding gives RGBX8.
    EXPECT_EQ(decoded->pixelFormat(), ImagePixelFormat::RGBX8);
    EXPECT_FALSE(decoded->hasAlpha());
    EXPECT_EQ(decoded->bitsPerComponent(), 8);
    // Corners and a middle point must each be within 8 per channel of the source.
    for (auto [x, y] : {std::pair{0, 0}, {47, 0}, {20, 15}, {47, 31}})
        expectNear(pixelAt(*decoded, x, y), pixelAt(*image, x, y), 8);
}

TEST(ImageTest, JpegDropsAlphaAsIfOverBlackAndKeepsGray) {
    auto translucent = Image::imageWithData(fixtures::makePNG(8, 8, fixtures::solid({200, 100, 0, 128})));
    ASSERT_TRUE(translucent);
    auto flattened = Image::imageWithData(translucent->jpegRepresentation(1));
    ASSERT_TRUE(flattened);
    // (200, 100, 0) at alpha 128 over black is 200 * 128 / 255 ≈ 100 and 100 * 128 / 255 ≈ 50,
    // then opaque.
    expectNear(pixelAt(*flattened, 4, 4), {100, 50, 0, 255}, 4);

    // This fixture JPEG must decode as Gray8 and read back with its level in r, g and b.
    auto gray = Image::imageWithData(fixtures::makeJPEG(16, 8, fixtures::solid({90, 0, 0, 255}), 95, true));
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->pixelFormat(), ImagePixelFormat::Gray8);
    expectNear(pixelAt(*gray, 3, 3), {90, 90, 90, 255}, 2);
}

TEST(ImageTest, BadDataAnswersNullWithALogLine) {
    auto png = fixtures::makePNG(32, 32, fixtures::horizontalGradient(kRed, kBlue));
    auto jpeg = fixtures::makeJPEG(32, 32, fixtures::horizontalGradient(kRed, kBlue));
    ASSERT_GT(png.size(), 100u);
    auto cut = [](std::vector<uint8_t> v, size_t n) {
        v.resize(n);
        return v;
    };
    // Cut inside the compressed scan, after every table: the decoder alone would pad it with grey.
    size_t scan = 0;
    // The search starts at offset 2, past the image's opening marker, and takes the first FF DA
    // pair as the start of the scan; the loop ends once it is found.
    for (size_t i = 2; i + 1 < jpeg.size() && !scan; ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) scan = i;
    ASSERT_GT(scan, 0u);
    auto hugeJpeg = jpeg; // frame header claims 60000 x 60000
    // In the frame header after FF C0, bytes i+2 and i+3 hold its length, i+4 the precision, i+5
    // and i+6 the height and i+7 and i+8 the width, all big-endian; the bound keeps i + 8 inside
    // the data.
    for (size_t i = 2; i + 9 < hugeJpeg.size(); ++i)
        if (hugeJpeg[i] == 0xFF && hugeJpeg[i + 1] == 0xC0) {
            hugeJpeg[i + 5] = hugeJpeg[i + 7] = 0xEA;
            hugeJpeg[i + 6] = hugeJpeg[i + 8] = 0x60;
            break;
        }
    auto flipped = png;
    flipped[png.size() / 2] ^= 0x5A; // inside the image data: its checksum no longer matches

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The cases break the data at different depths: nothing at all, cuts at or inside the headers,
    // cut or corrupted compressed data, a format that is not decoded, and headers claiming sizes
    // that are zero or too large, such as 8192 x 4096 = 33,554,432 pixels. "jpeg scan cut" cuts
    // midway between the scan start and the end.
    const Case cases[] = {
        {"empty", {}},
        {"signature only", cut(png, 8)},
        {"header cut", cut(png, 20)},
        {"png data cut", cut(png, png.size() / 2)},
        {"png checksum", flipped},
        {"jpeg header cut", cut(jpeg, 40)},
        {"jpeg scan cut", cut(jpeg, (scan + jpeg.size()) / 2)},
        {"unknown", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"huge header", withHeaderSize(png, 100000, 100000)},
        {"too many pixels", withHeaderSize(png, 8192, 4096)},
        {"jpeg huge header", hugeJpeg},
        {"zero width", withHeaderSize(png, 0, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so each case is checked against its own captured lines.
        LogCapture logs;
        EXPECT_FALSE(Image::imageWithData(c.bytes));
        // On failure, the first captured line, if any, is printed to show what was logged instead.
        EXPECT_TRUE(logs.contains("Image: cannot decode")) << (logs.lines().empty() ? "" : logs.lines()[0]);
    }
}

TEST(ImageTest, FilesNamedAt2xHaveScaleTwo) {
    auto bytes = fixtures::makePNG(40, 20, fixtures::solid(kGreen));
    auto plain = Image::imageWithContentsOfFile(fixtures::writeFixture("leaf.png", bytes));
    // The bytes are the same, but the @2x name gives scale 2: 40 x 20 pixels become 20 x 10
    // points, while width() still counts pixels.
    auto retina = Image::imageWithContentsOfFile(fixtures::writeFixture("leaf@2x.png", bytes));
    ASSERT_TRUE(plain && retina);
    EXPECT_EQ(plain->scale(), 1);
    EXPECT_EQ(plain->size(), (Size{40, 20}));
    EXPECT_EQ(retina->scale(), 2);
    EXPECT_EQ(retina->size(), (Size{20, 10}));
    EXPECT_EQ(retina->width(), 40);

    LogCapture logs;
    // A missing file gives null, and the log line names the file.
    EXPECT_FALSE(Image::imageWithContentsOfFile(fixtures::fixturePath("missing.png")));
    EXPECT_TRUE(logs.contains("missing.png"));
}

TEST(ImageTest, RawPixelsAreCopiedAndCheckedFirst) {
    uint8_t rows[2][6] = {{1, 2, 9, 9, 9, 9}, {3, 4, 9, 9, 9, 9}}; // 2 x 2 grey, rows of 6 bytes
    // A stride of 6 with 2 Gray8 pixels per row means only the first 2 bytes of each row are read
    // and the 9s are skipped.
    auto image = Image::imageWithPixels(rows, 2, 2, 6, ImagePixelFormat::Gray8);
    ASSERT_TRUE(image);
    // Changing the source after creation must not show in the image, so the pixels were copied.
    rows[0][0] = 200;
    EXPECT_EQ(image->pixels(ImagePixelFormat::Gray8), (std::vector<uint8_t>{1, 2, 3, 4}));

    LogCapture logs;
    // Four rejected calls: null data, zero width, a stride of 7 below the 2 x 4 = 8 bytes an RGBA8
    // row needs, and 3 bytes where 2 x 2 Gray8 needs 4; each logs one line.
    EXPECT_FALSE(Image::imageWithPixels(nullptr, 2, 2, 8, ImagePixelFormat::RGBA8));
    EXPECT_FALSE(Image::imageWithPixels(rows, 0, 2, 6, ImagePixelFormat::Gray8));
    EXPECT_FALSE(
        Image::imageWithPixels(rows, 2, 2, 7, ImagePixelFormat::RGBA8)); // rows shorter than 2 pixels
    EXPECT_FALSE(Image::imageWithPixels(std::vector<uint8_t>(3), 2, 2, ImagePixelFormat::Gray8));
    EXPECT_EQ(logs.lines().size(), 4u);
}

TEST(ImageTest, CopyPixelsConvertsIntoAPaddedBuffer) {
    const uint8_t straight[] = {200, 100, 50, 128, 10, 20, 30, 255};
    auto image = Image::imageWithPixels(straight, 2, 1, 8, ImagePixelFormat::RGBA8);
    ASSERT_TRUE(image);

    // Two rows of four pixels: the image fills the top-left corner and the rest stays as it was.
    std::vector<uint8_t> padded(32, 0xEE);
    // Stride 16 is room for four RGBA8 pixels a row, and the 2 x 1 image fills only bytes 0 to 7.
    // Premultiplying by 128 / 255 turns (200, 100, 50) into (100, 50, 25); the opaque pixel is
    // unchanged.
    image->copyPixels(padded.data(), 16, ImagePixelFormat::RGBA8Premultiplied);
    EXPECT_EQ(std::vector<uint8_t>(padded.begin(), padded.begin() + 8),
              (std::vector<uint8_t>{100, 50, 25, 128, 10, 20, 30, 255}));
    // Bytes past the image's row, and the whole second row, keep their 0xEE.
    EXPECT_EQ(padded[8], 0xEE);
    EXPECT_EQ(padded[16], 0xEE);

    // Alpha8 keeps only the alphas.
    EXPECT_EQ(image->pixels(ImagePixelFormat::Alpha8), (std::vector<uint8_t>{128, 255}));
    // Opaque targets composite over black; grey uses luma weights.
    EXPECT_EQ(image->pixels(ImagePixelFormat::RGBX8),
              (std::vector<uint8_t>{100, 50, 25, 255, 10, 20, 30, 255}));
    // Luma over black: 0.299 * 100 + 0.587 * 50 + 0.114 * 25 ≈ 62, and 0.299 * 10 + 0.587 * 20 +
    // 0.114 * 30 ≈ 18.
    EXPECT_EQ(image->pixels(ImagePixelFormat::Gray8), (std::vector<uint8_t>{62, 18}));
    // With alpha kept, grey comes from the straight colour instead: 0.299 * 200 + 0.587 * 100 +
    // 0.114 * 50 ≈ 124 at alpha 128.
    EXPECT_EQ(image->pixels(ImagePixelFormat::GrayAlpha8), (std::vector<uint8_t>{124, 128, 18, 255}));
}

TEST(ImageTest, MaskHasNoColourSpace) {
    const uint8_t alpha[] = {0, 255, 128, 7};
    auto mask = Image::imageWithPixels(alpha, 4, 1, 4, ImagePixelFormat::Alpha8);
    ASSERT_TRUE(mask);
    // An alpha-only image carries coverage, not colour, so it reports no colour space and the Mask
    // model.
    EXPECT_FALSE(mask->hasColorSpace());
    EXPECT_EQ(mask->colorModel(), ImageColorModel::Mask);
    EXPECT_EQ(mask->alphaInfo(), ImageAlphaInfo::Only);
    EXPECT_TRUE(mask->hasAlpha());
}

TEST(ImageTest, DrawsScaledIntoTheCurrentContext) {
    auto image =
        Image::imageWithData(fixtures::makePNG(4, 4, fixtures::quadrants(kRed, kGreen, kBlue, kClear)));
    ASSERT_TRUE(image);
    beginImageContext(Size{16, 16});
    // The 4 x 4 quadrant image is stretched to 8 x 8 at (4, 4), so each 2 x 2 quadrant covers 4 x
    // 4 pixels: red at x and y 4 to 8, green at x 8 to 12, blue at y 8 to 12.
    image->drawInRect(makeRect(4, 4, 8, 8));
    auto drawn = imageFromCurrentImageContext();
    endImageContext();
    ASSERT_TRUE(drawn);
    // The snapshot of an image context is premultiplied RGBA8.
    EXPECT_EQ(drawn->pixelFormat(), ImagePixelFormat::RGBA8Premultiplied);
    expectNear(pixelAt(*drawn, 1, 1), kClear, 0); // outside the rectangle
    expectNear(pixelAt(*drawn, 5, 5), kRed, 0);   // top-left quarter stays top-left
    expectNear(pixelAt(*drawn, 10, 5), kGreen, 0);
    expectNear(pixelAt(*drawn, 5, 10), kBlue, 0);
    expectNear(pixelAt(*drawn, 10, 10), kClear, 0);

    // A scale-2 image covers its size in points: 4 x 4 pixels draw into 2 x 2 at one pixel per point.
    auto retina =
        Image::imageWithPixels(image->pixels(ImagePixelFormat::RGBA8), 4, 4, ImagePixelFormat::RGBA8, 2);
    ASSERT_TRUE(retina);
    EXPECT_EQ(retina->size(), (Size{2, 2}));
    beginImageContext(Size{4, 4});
    // At (1, 1) the 2 x 2 point image covers pixels 1 and 2 on each axis, each quadrant shrinking
    // to one pixel; the tolerance of 2 allows for resampling.
    retina->drawAtPoint(makePoint(1, 1));
    auto small = imageFromCurrentImageContext();
    endImageContext();
    ASSERT_TRUE(small);
    expectNear(pixelAt(*small, 1, 1), kRed, 2);
    expectNear(pixelAt(*small, 2, 1), kGreen, 2);
    expectNear(pixelAt(*small, 1, 2), kBlue, 2);
    expectNear(pixelAt(*small, 3, 3), kClear, 0);
    expectNear(pixelAt(*small, 0, 0), kClear, 0);

    // With no current context nothing is drawn and nothing fails.
    ASSERT_EQ(GraphicsContext::current(), nullptr);
    image->drawInRect(makeRect(0, 0, 4, 4));
}

} // namespace image_test
