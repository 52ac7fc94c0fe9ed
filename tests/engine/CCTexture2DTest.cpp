/*
 * Tests CCTexture2D end to end: textures built from raw bytes, from images and from rendered text,
 * then the GL texels and state they leave behind are read back and checked. solidImage,
 * textureWithImage, expectTexel and inkBox are small helpers; the Texture2DTest tests run on the
 * TextureTest fixture, while the conversion test needs no fixture. setDefaultAlphaPixelFormat
 * changes a class-wide setting that each later initWithImage reads, so tests that depend on it set
 * it first. Drawing tests share the GL client-array state, so they set up the arrays they need
 * themselves.
 */
#include "engine/CCTexture2D.h"

#include <regex>

#include <gtest/gtest.h>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Font.h"
#include "tests/engine/TextureTestSupport.h"

namespace cc_texture2d_test {

using platform::ImagePixelFormat;
using platform::make;
using platform::Ref;
using test::Texel;

using Texture2DTest = TextureTest;

// Repeats the bytes of one pixel width * height times, so the length of `pixel` must match the
// bytes per pixel of `format`; for example, a 2x2 RGBA8 image from {1, 2, 3, 4} holds 16 bytes.
// bitsPerComponent is passed through unchanged, which lets a case declare 4-bit components over
// 8-bit storage.
Ref<platform::Image> solidImage(int width, int height, ImagePixelFormat format, std::vector<uint8_t> pixel,
                                int bitsPerComponent = 8) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    return platform::Image::imageWithPixels(std::move(pixels), width, height, format, 1, bitsPerComponent);
}

// Gives nullptr when initWithImage fails, so the tests can ASSERT_NE against nullptr instead of
// tracking a separate bool.
Ref<CCTexture2D> textureWithImage(platform::Image* image) {
    auto texture = make<CCTexture2D>();
    return texture->initWithImage(image) ? texture : nullptr;
}

// The default tolerance of 2 per channel absorbs rounding from premultiplication and from 16-bit
// storage being widened back to 8 bits.
void expectTexel(const Texel& t, Texel expected, int tolerance = 2) {
    EXPECT_NEAR(t.r, expected.r, tolerance);
    EXPECT_NEAR(t.g, expected.g, tolerance);
    EXPECT_NEAR(t.b, expected.b, tolerance);
    EXPECT_NEAR(t.a, expected.a, tolerance);
}

// The ink's columns and rows in an A8 texture's texels.
struct InkBox {
    // The mins start huge and the maxes start at -1, so maxX stays negative until a texel is
    // counted and empty() reports that no texel was counted.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    bool empty() const { return maxX < 0; }
};
// A texel counts as ink when its alpha is at least 64. Index i maps row-major to x = i % width and
// y = i / width; with width 128, i = 300 gives x = 44 and y = 2.
InkBox inkBox(const std::vector<Texel>& texels, int width) {
    InkBox box;
    for (size_t i = 0; i < texels.size(); ++i) {
        if (texels[i].a < 64) continue;
        int x = int(i % width), y = int(i / width);
        box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
        box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
    }
    return box;
}

// Raw data is stored at exactly the given pixel size, with no rounding. The content size only sets
// the coordinate limits: 6 of 8 columns gives maxS 0.75 and 3 of 4 rows gives maxT 0.75. Raw data
// is never reported as premultiplied.
TEST_F(Texture2DTest, RawDataInEveryFormat) {
    struct Case {
        CCPixelFormat format;
        size_t bytesPerPixel;
    } cases[] = {{CCPixelFormatRGBA8888, 4},
                 {CCPixelFormatRGB565, 2},
                 {CCPixelFormatA8, 1},
                 {CCPixelFormatRGBA4444, 2},
                 {CCPixelFormatRGB5A1, 2}};
    for (const Case& c : cases) {
        std::vector<uint8_t> data(8 * 4 * c.bytesPerPixel, 0xFF);
        auto texture = make<CCTexture2D>();
        ASSERT_TRUE(texture->initWithData(data.data(), c.format, 8, 4, CGSizeMake(6, 3)));
        EXPECT_NE(texture->name(), 0u);
        EXPECT_EQ(texture->pixelFormat(), c.format);
        EXPECT_EQ(texture->pixelsWide(), 8u);
        EXPECT_EQ(texture->pixelsHigh(), 4u);
        EXPECT_EQ(texture->contentSize(), CGSizeMake(6, 3));
        EXPECT_FLOAT_EQ(texture->maxS(), 0.75f);
        EXPECT_FLOAT_EQ(texture->maxT(), 0.75f);
        EXPECT_FALSE(texture->hasPremultipliedAlpha());
        // The GL error is checked per case, and the format is streamed into the message, so a
        // failing format shows by its value.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.format;
    }
}

// Under OpenGL's default unpack alignment of 4, the 3-byte rows would be read from offsets 0 and
// 4, so the second row would start at 50 instead of 40; matching all six bytes shows that the
// texture reads the rows tightly packed.
TEST_F(Texture2DTest, NarrowRowsAreReadTightlyPacked) {
    // Three 1-byte pixels per row: no row padding is assumed.
    const uint8_t data[] = {10, 20, 30, 40, 50, 60};
    auto texture = make<CCTexture2D>();
    ASSERT_TRUE(texture->initWithData(data, CCPixelFormatA8, 3, 2, CGSizeMake(3, 2)));
    std::vector<Texel> texels = test::readTexels(texture->name(), 3, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(texels[i].a, data[i], 1) << i;
}

// CCPixelFormat(6) lies outside every listed format. The throw carries an empty reason, and
// afterwards name() is still 0, so no texture name is left behind.
TEST_F(Texture2DTest, UnknownRawFormatIsAnInconsistency) {
    uint8_t data[4] = {};
    auto texture = make<CCTexture2D>();
    try {
        texture->initWithData(data, CCPixelFormat(6), 1, 1, CGSizeMake(1, 1));
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.name(), platform::kInternalInconsistencyException);
        EXPECT_EQ(e.reason(), "");
    }
    EXPECT_EQ(texture->name(), 0u);
}

// Each side is rounded up to the next power of two: 100 becomes 128 and 60 becomes 64. That gives
// maxS = 100/128 = 0.78125 and maxT = 60/64 = 0.9375. Image row 0 lands in texel row 0, and the
// padding to the right and below stays transparent black.
TEST_F(Texture2DTest, ImageIsPaddedToPowersOfTwoInTheTopLeftCorner) {
    // Top half red, bottom half half-transparent blue.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            std::vector<uint8_t> p =
                y < 30 ? std::vector<uint8_t>{255, 0, 0, 255} : std::vector<uint8_t>{0, 0, 255, 128};
            pixels.insert(pixels.end(), p.begin(), p.end());
        }
    auto image = platform::Image::imageWithPixels(std::move(pixels), 100, 60, ImagePixelFormat::RGBA8);
    auto texture = textureWithImage(image.get());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixelsWide(), 128u);
    EXPECT_EQ(texture->pixelsHigh(), 64u);
    EXPECT_EQ(texture->contentSize(), CGSizeMake(100, 60));
    EXPECT_FLOAT_EQ(texture->maxS(), 0.78125f);
    EXPECT_FLOAT_EQ(texture->maxT(), 0.9375f);
    EXPECT_EQ(texture->pixelFormat(), CCPixelFormatRGBA8888);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());

    // at() indexes the 128-wide readback row by row. The premultiplied blue works out as 255 * 128
    // / 255 = 128, which is why the bottom half reads {0, 0, 128, 128}.
    std::vector<Texel> texels = test::readTexels(texture->name(), 128, 64);
    auto at = [&](int x, int y) { return texels[size_t(y) * 128 + x]; };
    expectTexel(at(0, 0), {255, 0, 0, 255});
    expectTexel(at(99, 29), {255, 0, 0, 255});
    expectTexel(at(0, 30), {0, 0, 128, 128}); // premultiplied
    expectTexel(at(99, 59), {0, 0, 128, 128});
    expectTexel(at(100, 0), {0, 0, 0, 0});
    expectTexel(at(0, 60), {0, 0, 0, 0});
    expectTexel(at(127, 63), {0, 0, 0, 0});
}

// A side of limit + 1 would round up to the next power of two, which is above the limit. A null
// image is refused the same way, and none of the three cases leaves a texture name.
TEST_F(Texture2DTest, ImagesBeyondTheTextureLimitGiveNothing) {
    int limit = CCConfiguration::sharedConfiguration()->maxTextureSize();
    ASSERT_GT(limit, 0);
    struct Case {
        const char* what;
        Ref<platform::Image> image;
    } cases[] = {
        {"no image", nullptr},
        {"too wide once rounded up", solidImage(limit + 1, 1, ImagePixelFormat::RGBA8, {1, 2, 3, 4})},
        {"too high once rounded up", solidImage(1, limit + 1, ImagePixelFormat::Gray8, {9})},
    };
    for (const Case& c : cases) {
        auto texture = make<CCTexture2D>();
        EXPECT_FALSE(texture->initWithImage(c.image.get())) << c.what;
        EXPECT_EQ(texture->name(), 0u) << c.what;
    }
    // The limit itself is a power of two and fits.
    EXPECT_NE(textureWithImage(solidImage(limit, 1, ImagePixelFormat::Gray8, {9}).get()), nullptr);
}

// RGBX8 carries a filler byte of 0, yet the texels come out with alpha 255 and are not
// premultiplied. The 3x3 image pads to 4x4, so texel 2 * 4 + 2 is (2, 2) and texel 3 is the
// padding column.
TEST_F(Texture2DTest, OpaqueImageOnTheRGBA8888PathIsOpaque) {
    auto texture = textureWithImage(solidImage(3, 3, ImagePixelFormat::RGBX8, {10, 200, 30, 0}).get());
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    std::vector<Texel> texels = test::readTexels(texture->name(), 4, 4);
    expectTexel(texels[0], {10, 200, 30, 255}, 1);
    expectTexel(texels[2 * 4 + 2], {10, 200, 30, 255}, 1);
    expectTexel(texels[3], {0, 0, 0, 0}, 1); // padding stays transparent black
}

// The table encodes these rules. Images with alpha take the default format and are premultiplied,
// except that an RGB565 default drops alpha and skips premultiplying. Opaque 8-bit images keep the
// default format. Opaque images declared with 4 bits per component become RGB565 even under an
// RGBA8888 default. An Alpha8 mask becomes A8 whatever the default is.
TEST_F(Texture2DTest, PixelFormatChoice) {
    struct Case {
        const char* what;
        Ref<platform::Image> image;
        CCPixelFormat defaultFormat, expected;
        bool premultiplied;
    } cases[] = {
        {"alpha", solidImage(2, 2, ImagePixelFormat::RGBA8, {1, 2, 3, 4}), CCPixelFormatRGBA8888,
         CCPixelFormatRGBA8888, true},
        {"alpha, 4444 default", solidImage(2, 2, ImagePixelFormat::RGBA8, {1, 2, 3, 4}),
         CCPixelFormatRGBA4444, CCPixelFormatRGBA4444, true},
        {"alpha, 5551 default", solidImage(2, 2, ImagePixelFormat::RGBA8, {1, 2, 3, 4}), CCPixelFormatRGB5A1,
         CCPixelFormatRGB5A1, true},
        {"alpha, 565 default", solidImage(2, 2, ImagePixelFormat::RGBA8, {1, 2, 3, 4}), CCPixelFormatRGB565,
         CCPixelFormatRGB565, false},
        {"grey with alpha", solidImage(2, 2, ImagePixelFormat::GrayAlpha8, {1, 2}), CCPixelFormatRGBA8888,
         CCPixelFormatRGBA8888, true},
        {"opaque 8 bits", solidImage(2, 2, ImagePixelFormat::RGBX8, {1, 2, 3, 255}), CCPixelFormatRGBA8888,
         CCPixelFormatRGBA8888, false},
        {"opaque 8 bits, 4444 default", solidImage(2, 2, ImagePixelFormat::RGBX8, {1, 2, 3, 255}),
         CCPixelFormatRGBA4444, CCPixelFormatRGBA4444, false},
        {"opaque grey 8 bits", solidImage(2, 2, ImagePixelFormat::Gray8, {9}), CCPixelFormatRGBA8888,
         CCPixelFormatRGBA8888, false},
        {"opaque 4 bits", solidImage(2, 2, ImagePixelFormat::RGBX8, {1, 2, 3, 255}, 4), CCPixelFormatRGBA8888,
         CCPixelFormatRGB565, false},
        {"mask", solidImage(2, 2, ImagePixelFormat::Alpha8, {7}), CCPixelFormatRGBA4444, CCPixelFormatA8,
         false},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.image, nullptr) << c.what;
        // The default is set before each texture is made, because initWithImage reads it at that
        // moment.
        CCTexture2D::setDefaultAlphaPixelFormat(c.defaultFormat);
        auto texture = textureWithImage(c.image.get());
        ASSERT_NE(texture, nullptr) << c.what;
        EXPECT_EQ(texture->pixelFormat(), c.expected) << c.what;
        EXPECT_EQ(texture->hasPremultipliedAlpha(), c.premultiplied) << c.what;
    }
}

// An out-of-range default is detected only when an image with alpha is converted. The reason here
// is "Invalid pixel format", unlike the empty reason that the raw-data path gives.
TEST_F(Texture2DTest, InvalidDefaultFormatIsRefusedByException) {
    CCTexture2D::setDefaultAlphaPixelFormat(CCPixelFormat(9));
    auto texture = make<CCTexture2D>();
    try {
        texture->initWithImage(solidImage(2, 2, ImagePixelFormat::RGBA8, {1, 2, 3, 4}).get());
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.name(), platform::kInternalInconsistencyException);
        EXPECT_EQ(e.reason(), "Invalid pixel format");
    }
}

// Worked from {0xFF, 0x80, 0x10, 0xC0}. For 4444 the top nibbles F, 8, 1, C give 0xF81C. For 565,
// R 0xFF>>3 = 31, G 0x80>>2 = 32 and B 0x10>>3 = 2 pack to 0xFC02. For 5551, G 0x80>>3 = 16 and A
// 0xC0>>7 = 1 give 0xFC05.
TEST(CCTexture2DConversion, SixteenBitPixels) {
    const uint8_t pixel[4] = {0xFF, 0x80, 0x10, 0xC0};
    struct Case {
        CCPixelFormat format;
        uint16_t expected;
    } cases[] = {
        {CCPixelFormatRGBA4444, 0xF81C}, {CCPixelFormatRGB565, 0xFC02}, {CCPixelFormatRGB5A1, 0xFC05}};
    for (const Case& c : cases) {
        uint16_t out = 0;
        CCTexture2D::convertPixels(pixel, 1, c.format, &out);
        EXPECT_EQ(out, c.expected) << c.format;
    }
}

// Under an RGBA4444 default, 0x80 keeps the nibble 8 and reads back as 0x88; each nibble n widens
// to n * 17. Texel 3 is (1, 1) of the 2x2 texture.
TEST_F(Texture2DTest, SixteenBitTextureHoldsTheConvertedImage) {
    CCTexture2D::setDefaultAlphaPixelFormat(CCPixelFormatRGBA4444);
    auto texture = textureWithImage(solidImage(2, 2, ImagePixelFormat::RGBX8, {0xFF, 0x80, 0x10, 255}).get());
    ASSERT_NE(texture, nullptr);
    std::vector<Texel> texels = test::readTexels(texture->name(), 2, 2);
    expectTexel(texels[3], {0xFF, 0x88, 0x11, 0xFF}, 1); // 4 bits per channel, widened
}

// A width of 100 rounds up to 128, and the height of 32 is already a power of two. Text is stored
// as alpha only, so ink is measured on the alpha channel. Left-aligned "Hi" must stay left of
// column 50, and right-aligned "Hi" must lie between column 50 and the content edge at 100.
TEST_F(Texture2DTest, TextTextureIsAlphaWithInkWhereTheTextIs) {
    auto left = make<CCTexture2D>();
    ASSERT_TRUE(
        left->initWithString("Hi", CGSizeMake(100, 32), platform::TextAlignmentLeft, "Helvetica", 24));
    EXPECT_EQ(left->pixelsWide(), 128u);
    EXPECT_EQ(left->pixelsHigh(), 32u);
    EXPECT_EQ(left->pixelFormat(), CCPixelFormatA8);
    EXPECT_EQ(left->contentSize(), CGSizeMake(100, 32));
    EXPECT_FALSE(left->hasPremultipliedAlpha());
    InkBox leftInk = inkBox(test::readTexels(left->name(), 128, 32), 128);
    ASSERT_FALSE(leftInk.empty());
    EXPECT_LT(leftInk.maxX, 50);
    EXPECT_LT(leftInk.minY, 16); // drawn from the top row down

    auto right = make<CCTexture2D>();
    ASSERT_TRUE(
        right->initWithString("Hi", CGSizeMake(100, 32), platform::TextAlignmentRight, "Helvetica", 24));
    InkBox rightInk = inkBox(test::readTexels(right->name(), 128, 32), 128);
    ASSERT_FALSE(rightInk.empty());
    EXPECT_GT(rightInk.minX, 50);
    EXPECT_LT(rightInk.maxX, 100); // nothing in the padding
}

// Without given dimensions, the content size is exactly what sizeWithFont measures for the same
// font. The stored width may be larger because of power-of-two padding.
TEST_F(Texture2DTest, OneLineTextIsMeasured) {
    auto texture = make<CCTexture2D>();
    ASSERT_TRUE(texture->initWithString("Score", "Arial", 20));
    auto font = platform::Font::fontWithName("Arial", 20);
    EXPECT_EQ(texture->contentSize(), platform::sizeWithFont("Score", font.get()));
    EXPECT_GE(float(texture->pixelsWide()), texture->contentSize().width);
    InkBox ink =
        inkBox(test::readTexels(texture->name(), int(texture->pixelsWide()), int(texture->pixelsHigh())),
               int(texture->pixelsWide()));
    EXPECT_FALSE(ink.empty());
}

// One past the limit makes the init fail, and the refusal is visible only through the captured log
// text.
TEST_F(Texture2DTest, TextLargerThanTheTextureLimitIsRefused) {
    platform::LogCapture logs;
    auto texture = make<CCTexture2D>();
    float side = float(CCConfiguration::sharedConfiguration()->maxTextureSize()) + 1;
    EXPECT_FALSE(texture->initWithString("x", CGSizeMake(side, 8), platform::TextAlignmentLeft, "Arial", 12));
    EXPECT_TRUE(logs.contains("larger than the texture limit"));
}

// The 2x2 image is already a power of two, so the whole texture is drawn. Nearest filtering keeps
// the red and blue rows from blending. Red appears above blue in the target, with y increasing
// upward: at the point (10, 10) row 11 is red and row 10 is blue, and in the rect 30...50 y 45 is
// red and y 35 is blue.
TEST_F(Texture2DTest, DrawsAtAPointAndInARect) {
    // Red top row, blue bottom row: shows that the image's top is drawn at the top.
    std::vector<uint8_t> pixels = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    auto texture =
        textureWithImage(platform::Image::imageWithPixels(pixels, 2, 2, ImagePixelFormat::RGBA8).get());
    ASSERT_NE(texture, nullptr);
    texture->setAliasTexParameters();

    test::OffscreenTarget target(64, 64);
    ASSERT_TRUE(target.complete());
    // The draws need these two arrays and no colour array; an earlier test may have left one enabled,
    // pointing into a buffer since deleted.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // A white current colour keeps the drawn colours equal to the texture's own under the default
    // modulate environment.
    glColor4f(1, 1, 1, 1);
    texture->drawAtPoint(CGPointMake(10, 10)); // covers 10...12 both ways
    texture->drawInRect(CGRectMake(30, 30, 20, 20));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);

    expectTexel(target.pixel(10, 11), {255, 0, 0, 255});
    expectTexel(target.pixel(10, 10), {0, 0, 255, 255});
    expectTexel(target.pixel(12, 12), {0, 0, 0, 0});
    expectTexel(target.pixel(9, 9), {0, 0, 0, 0});
    expectTexel(target.pixel(40, 45), {255, 0, 0, 255});
    expectTexel(target.pixel(40, 35), {0, 0, 255, 255});
    expectTexel(target.pixel(51, 40), {0, 0, 0, 0});
}

// A fresh texture starts with linear minification. setAliasTexParameters switches both filters to
// nearest and the wrap to clamp. The 4x4 size is a power of two, so repeat wrapping and mipmap
// generation are both accepted without a GL error.
TEST_F(Texture2DTest, TextureParameters) {
    auto texture = textureWithImage(solidImage(4, 4, ImagePixelFormat::RGBA8, {1, 2, 3, 4}).get());
    ASSERT_NE(texture, nullptr);
    auto parameter = [&](GLenum name) {
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, texture->name());
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    };
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    texture->setAliasTexParameters();
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    texture->setTexParameters(ccTexParams{GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_REPEAT, GL_REPEAT});
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    texture->generateMipmap();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// For a 3x5 texture, repeat wrapping and mipmaps each raise an AssertionFailure. The last call
// shows that alias parameters, which clamp, are still accepted on such sizes.
TEST_F(Texture2DTest, NonPowerOfTwoSidesNeedClampAndHaveNoMipmaps) {
    std::vector<uint8_t> data(3 * 5 * 4, 0);
    auto texture = make<CCTexture2D>();
    ASSERT_TRUE(texture->initWithData(data.data(), CCPixelFormatRGBA8888, 3, 5, CGSizeMake(3, 5)));
    try {
        texture->setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_CLAMP_TO_EDGE});
        FAIL() << "no assertion";
    } catch (const platform::AssertionFailure& failure) {
        EXPECT_EQ(failure.message(), "GL_CLAMP_TO_EDGE should be used in NPOT textures");
    }
    try {
        texture->generateMipmap();
        FAIL() << "no assertion";
    } catch (const platform::AssertionFailure& failure) {
        EXPECT_EQ(failure.message(), "Mimpap texture only works in POT textures");
        EXPECT_EQ(failure.unit(), "engine/CCTexture2D");
    }
    texture->setAliasTexParameters();
}

// A 4x2 texture with 2x1 content has coordinates 2/4 and 1/2, printed with two decimals. The
// address is matched as at least 8 uppercase hex digits and the name as decimal digits.
TEST_F(Texture2DTest, Description) {
    std::vector<uint8_t> data(4 * 2 * 4, 0);
    auto texture = make<CCTexture2D>();
    ASSERT_TRUE(texture->initWithData(data.data(), CCPixelFormatRGBA8888, 4, 2, CGSizeMake(2, 1)));
    EXPECT_TRUE(
        std::regex_match(texture->description(),
                         std::regex("<CCTexture2D = [0-9A-F]{8,} \\| Name = [0-9]+ \\| Dimensions = 4x2 "
                                    "\\| Coordinates = \\(0\\.50, 0\\.50\\)>")))
        << texture->description();
}

} // namespace cc_texture2d_test
