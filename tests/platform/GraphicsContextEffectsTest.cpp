/*
 * Tests the drawing effects of GraphicsContext by rendering into an offscreen image context and
 * sampling pixels. The effects covered are shadows (offset direction, Gaussian blur, clipping,
 * saved state), transparency layers, blend modes by the platform's numbers, mask and stroked-path
 * clips, and text that shrinks to fit. drawn() opens an image context, hands its current
 * GraphicsContext to the drawing code, and takes the image before closing it. pixelAt counts rows
 * from the top, so a shadow offset with negative height shows up at larger y.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/RenderFixtures.h"

namespace graphics_context_effects_test {

using namespace platform;
using fixtures::near;
using fixtures::pixelAt;
using fixtures::Rgba8;

// Expected colours as 8-bit RGBA; kClear is what untouched canvas reads as.
constexpr Rgba8 kClear{0, 0, 0, 0};
constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};

// The size is in points and the scale multiplies it into pixels, so 60 points at scale 2 give a
// 120-pixel image.
template <class Draw> Ref<Image> drawn(Draw draw, Size size = Size{60, 60}, float scale = 1) {
    beginImageContext(size, false, scale);
    draw(*GraphicsContext::current());
    Ref<Image> image = imageFromCurrentImageContext();
    endImageContext();
    return image;
}

// A 20 x 20 mask whose top-left quarter is opaque and the rest clear: shows orientation on both axes.
Ref<Image> quarterMask() {
    // One byte a pixel with 20 bytes a row, so the 10 × 10 block of 255s sits in the first rows of
    // the image.
    std::vector<uint8_t> alpha(400, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            alpha[size_t(y * 20 + x)] = 255;
    return Image::imageWithPixels(alpha.data(), 20, 20, 20, ImagePixelFormat::Alpha8);
}

TEST(GraphicsContextEffectsTest, ShadowFallsWhereTheOffsetPoints) {
    // Offsets in the platform's convention: height up. A white 10 x 10 square at (20, 20), red shadow.
    struct Case {
        Size offset;
        float scale;
        int shadowX, shadowY; // a pixel only the shadow covers (in pixels)
    } cases[] = {
        {{0, -6}, 1, 25, 33}, // below
        {{0, 6}, 1, 25, 16},  // above
        {{6, 0}, 1, 33, 25},  // right
        {{-6, 0}, 1, 16, 25}, // left
        {{0, -6}, 2, 50, 66}, // points: the context's scale applies
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.width << "," << c.offset.height << " x" << c.scale);
        Ref<Image> image = drawn(
            [&](GraphicsContext& gc) {
                gc.setShadow(c.offset, 0, Color::redColor().get());
                gc.setFillColor(Color::whiteColor().get());
                gc.fillRect(makeRect(20, 20, 10, 10));
            },
            Size{60, 60}, c.scale);
        EXPECT_TRUE(near(pixelAt(image.get(), c.shadowX, c.shadowY), kRed));
        EXPECT_TRUE(near(pixelAt(image.get(), int(25 * c.scale), int(25 * c.scale)), kWhite)) << "on top";
        // The side the shadow does not fall on stays clear.
        int awayX = int((25 - c.offset.width * 1.4f) * c.scale),
            awayY = int((25 + c.offset.height * 1.4f) * c.scale);
        EXPECT_TRUE(near(pixelAt(image.get(), awayX, awayY), kClear));
    }
}

TEST(GraphicsContextEffectsTest, ShadowBlurIsGaussianWithHalfTheBlurAsSigma) {
    // A large opaque square, blur 8 (sigma 4): beside an edge the shadow's alpha follows 1 - Phi(d / 4).
    Ref<Image> image = drawn([](GraphicsContext& gc) {
        gc.setShadow(Size{0, 0}, 8, Color::blackColor().get());
        gc.setFillColor(Color::whiteColor().get());
        gc.fillRect(makeRect(0, 0, 30, 60));
    });
    fixtures::saveRender(image.get(), "GraphicsContextEffects-blur");
    for (int d : {0, 2, 4, 7}) {
        SCOPED_TRACE(d);
        double centre = d + 0.5; // distance of the pixel's centre from the edge
        // For a pixel centre d + 0.5 outside the edge, 0.5·erfc(x/(σ√2)) with σ = 4 is 1 − Φ(x/4).
        // At d = 0 that is about 0.90 of half coverage, roughly 115 of 255, and the tolerance of
        // 10 allows for the box-blur approximation.
        double expected = 255 * 0.5 * std::erfc(centre / (4 * std::sqrt(2.0)));
        Rgba8 p = pixelAt(image.get(), 30 + d, 30);
        EXPECT_NEAR(p.a, expected, 10);
        EXPECT_LE(p.r, 2) << "shadow colour";
    }
    EXPECT_EQ(pixelAt(image.get(), 30 + 12, 30).a, 0) << "three box passes of radii 3, 3, 4 reach 10";
    // Inside the square the white fill is drawn over its own shadow.
    EXPECT_TRUE(near(pixelAt(image.get(), 15, 30), kWhite));
}

// The clip covers x from 20 to 60 and the red square covers 0 to 20. Only the blue shadow, moved 6
// to the right to 20 through 26, falls inside: 23 is blue and 28 is clear.
TEST(GraphicsContextEffectsTest, ShadowOfWhatTheClipHidesFallsInside) {
    // Only the shadow of a shape outside the clip reaches into it, as an inner shadow needs.
    Ref<Image> image = drawn([](GraphicsContext& gc) {
        gc.clipToRect(makeRect(20, 0, 40, 60));
        gc.setShadow(Size{6, 0}, 0, Color::blueColor().get());
        gc.setFillColor(Color::redColor().get());
        gc.fillRect(makeRect(0, 0, 20, 60));
    });
    EXPECT_TRUE(near(pixelAt(image.get(), 23, 30), kBlue));
    EXPECT_TRUE(near(pixelAt(image.get(), 28, 30), kClear));
    EXPECT_TRUE(near(pixelAt(image.get(), 10, 30), kClear)) << "the shape itself is clipped away";
}

TEST(GraphicsContextEffectsTest, ShadowStateIsSavedAndClearedByAClearColour) {
    Ref<Image> image = drawn([](GraphicsContext& gc) {
        gc.setFillColor(Color::whiteColor().get());
        gc.saveGState();
        gc.setShadow(Size{0, -5}, 0, Color::redColor().get());
        gc.restoreGState();
        gc.fillRect(makeRect(0, 0, 10, 10)); // no shadow after the restore
        gc.setShadow(Size{0, -5}, 0, Color::redColor().get());
        gc.setShadow(Size{0, -5}, 0, Color::clearColor().get());
        gc.fillRect(makeRect(30, 0, 10, 10));
        gc.setShadow(Size{0, -5}, 0, nullptr);
        gc.fillRect(makeRect(0, 30, 10, 10));
    });
    // A shadow 5 down from each 10-high square would cover row 12 or 42. All three stay clear:
    // after the restore, with a clear shadow colour, and with a null one.
    EXPECT_TRUE(near(pixelAt(image.get(), 5, 12), kClear));
    EXPECT_TRUE(near(pixelAt(image.get(), 35, 12), kClear));
    EXPECT_TRUE(near(pixelAt(image.get(), 5, 42), kClear));
}

TEST(GraphicsContextEffectsTest, TransparencyLayerCompositesOnceWithTheStateAtItsBegin) {
    // Two overlapping squares in a layer cast one shadow and take the alpha once.
    Ref<Image> image = drawn([](GraphicsContext& gc) {
        gc.setAlpha(0.5f);
        gc.setShadow(Size{0, -20}, 0, Color::blackColor().get());
        gc.beginTransparencyLayer();
        // Inside a layer the alpha starts at 1; the 0.5 and the shadow are applied once when the
        // layer is composited at its end.
        EXPECT_EQ(gc.alpha(), 1.0f);
        gc.setFillColor(Color::whiteColor().get());
        gc.fillRect(makeRect(0, 0, 20, 20));
        gc.fillRect(makeRect(10, 0, 20, 20));
        gc.endTransparencyLayer();
        EXPECT_EQ(gc.alpha(), 0.5f);
        gc.endTransparencyLayer(); // without a begin: nothing
    });
    // Drawn separately, the overlap would reach 0.5 + 0.5·0.5 = 0.75 coverage, about 191; the
    // layer gives 128.
    EXPECT_TRUE(near(pixelAt(image.get(), 15, 10), Rgba8{255, 255, 255, 128}, 3)) << "overlap, alpha once";
    // The shadow of the combined 30 × 20 shape, 20 below, covers rows 20 to 40 at one 50% black.
    // Column 40 is past the shape and stays clear.
    EXPECT_TRUE(near(pixelAt(image.get(), 15, 30), Rgba8{0, 0, 0, 128}, 3)) << "one shadow, not two";
    EXPECT_TRUE(near(pixelAt(image.get(), 5, 30), Rgba8{0, 0, 0, 128}, 3));
    EXPECT_TRUE(near(pixelAt(image.get(), 40, 30), kClear));
}

TEST(GraphicsContextEffectsTest, BlendModesInThePlatformNumbering) {
    // Over an opaque red left half, the whole canvas is filled with the source colour in the mode.
    struct Case {
        int mode;
        Rgba8 source;
        Rgba8 overRed, overClear;
    } cases[] = {
        {0, {0, 0, 255, 255}, kBlue, kBlue},
        {1, {255, 255, 0, 255}, kRed, {255, 255, 0, 255}},          // multiply
        {17, {0, 0, 255, 128}, {0, 0, 255, 128}, {0, 0, 255, 128}}, // copy replaces
        {20, {0, 0, 0, 128}, {128, 0, 0, 255}, kClear},             // source atop: only over ink
        {23, {0, 0, 0, 255}, kClear, kClear},                       // destination out
        {26, {0, 0, 255, 255}, kBlue, kBlue},                       // plus darker: none here, normal
        {1000, {0, 0, 255, 255}, kBlue, kBlue},                     // unknown: normal
    };
    // Clears the record of blend modes already logged so that earlier tests cannot hide this
    // test's messages; it is cleared again at the end.
    GraphicsContext::forgetLoggedBlendModes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        LogCapture log;
        // Each mode is drawn twice under one log capture, so an unsupported mode must be logged
        // once per mode, not once per use.
        for (int twice = 0; twice < 2; ++twice) {
            Ref<Image> image = drawn(
                [&](GraphicsContext& gc) {
                    gc.setFillColor(Color::redColor().get());
                    gc.fillRect(makeRect(0, 0, 10, 20));
                    gc.setBlendMode(c.mode);
                    gc.setFillColor(c.source.r / 255.0f, c.source.g / 255.0f, c.source.b / 255.0f,
                                    c.source.a / 255.0f);
                    gc.fillRect(makeRect(0, 0, 20, 20));
                },
                Size{20, 20});
            EXPECT_TRUE(near(pixelAt(image.get(), 5, 10), c.overRed, 3));
            EXPECT_TRUE(near(pixelAt(image.get(), 15, 10), c.overClear, 3));
        }
        bool unsupported = c.mode == 26 || c.mode == 1000;
        EXPECT_EQ(log.lines().size(), unsupported ? 1u : 0u);
        if (unsupported) {
            EXPECT_TRUE(log.contains("blend mode " + std::to_string(c.mode)));
        }
    }
    GraphicsContext::forgetLoggedBlendModes();
}

TEST(GraphicsContextEffectsTest, ClipToMaskIsUprightAndFollowsTheMasksAlphaOrGrey) {
    std::vector<uint8_t> greyBytes(400, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            greyBytes[size_t(y * 20 + x)] = 255;
    // The same bytes read as grey, where a grey level acts as coverage just as the alpha does in
    // quarterMask.
    Ref<Image> grey = Image::imageWithPixels(greyBytes.data(), 20, 20, 20, ImagePixelFormat::Gray8);
    Ref<Image> alpha = quarterMask();
    for (const Image* mask : {alpha.get(), grey.get()}) {
        SCOPED_TRACE(mask->pixelFormat() == ImagePixelFormat::Gray8 ? "grey" : "alpha");
        Ref<Image> image = drawn([&](GraphicsContext& gc) {
            gc.saveGState();
            // The 20 × 20 mask is stretched over (10, 10, 40, 40), so its opaque quarter covers 10
            // to 30 on both axes and the sample points fall inside or outside it.
            gc.clipToMask(makeRect(10, 10, 40, 40), mask); // drawn at twice its size
            gc.setFillColor(Color::redColor().get());
            gc.fillRect(makeRect(0, 0, 60, 60));
            gc.restoreGState();
            gc.setFillColor(Color::blueColor().get());
            gc.fillRect(makeRect(0, 55, 60, 5)); // the restore lifts the mask
        });
        EXPECT_TRUE(near(pixelAt(image.get(), 20, 20), kRed)) << "top left of the mask";
        EXPECT_TRUE(near(pixelAt(image.get(), 40, 20), kClear));
        EXPECT_TRUE(near(pixelAt(image.get(), 20, 40), kClear)) << "upright: the bottom is clear";
        EXPECT_TRUE(near(pixelAt(image.get(), 5, 5), kClear)) << "outside the mask's rectangle";
        EXPECT_TRUE(near(pixelAt(image.get(), 40, 57), kBlue));
    }
}

TEST(GraphicsContextEffectsTest, MaskClipsIntersectAndANullMaskChangesNothing) {
    Ref<Image> image = drawn([](GraphicsContext& gc) {
        // A null mask leaves the clip as it was.
        gc.clipToMask(makeRect(0, 0, 40, 40), nullptr);
        Ref<Image> mask = quarterMask();
        gc.clipToMask(makeRect(0, 0, 40, 40), mask.get());   // covers (0, 0, 20, 20)
        // The two mask clips intersect at (10, 10, 10, 10), so only (15, 15) gets red. The shadow
        // is clipped as well: nothing shows below or beside the intersection.
        gc.clipToMask(makeRect(10, 10, 40, 40), mask.get()); // covers (10, 10, 20, 20)
        gc.setShadow(Size{0, -2}, 0, Color::blueColor().get());
        gc.setFillColor(Color::redColor().get());
        gc.fillRect(makeRect(0, 0, 60, 60));
    });
    EXPECT_TRUE(near(pixelAt(image.get(), 15, 15), kRed));
    EXPECT_TRUE(near(pixelAt(image.get(), 5, 15), kClear));
    EXPECT_TRUE(near(pixelAt(image.get(), 25, 15), kClear));
    EXPECT_TRUE(near(pixelAt(image.get(), 15, 25), kClear));
}

TEST(GraphicsContextEffectsTest, ClipToStrokedPathLetsThroughOnlyTheStroke) {
    Ref<Image> image = drawn([](GraphicsContext& gc) {
        // A width of 4 centred on the rect's edges lets through bands from 8 to 12 and from 48 to
        // 52 around the 40 × 40 square; its inside and the space outside stay clear.
        gc.setLineWidth(4);
        gc.beginPath();
        gc.addRect(makeRect(10, 10, 40, 40));
        gc.clipToStrokedPath();
        gc.setFillColor(Color::redColor().get());
        gc.fillRect(makeRect(0, 0, 60, 60)); // the path was consumed: only this rectangle fills
    });
    EXPECT_TRUE(near(pixelAt(image.get(), 30, 10), kRed));
    EXPECT_TRUE(near(pixelAt(image.get(), 11, 30), kRed));
    EXPECT_TRUE(near(pixelAt(image.get(), 30, 30), kClear));
    EXPECT_TRUE(near(pixelAt(image.get(), 30, 4), kClear));
}

TEST(GraphicsContextEffectsTest, TextAtAPointShrinksToItsWidthAndCastsAShadow) {
    Ref<Font> font = Font::boldSystemFontOfSize(20);
    float actual = 0;
    Size drawnSize{};
    Ref<Image> image = drawn(
        [&](GraphicsContext& gc) {
            gc.setShadow(Size{0, -20}, 0, Color::redColor().get());
            gc.setFillColor(Color::blackColor().get());
            // Text 80 points wide at most, shrinking from 20 toward no less than 8; the size
            // actually used comes back through actual.
            drawnSize = gc.drawTextAtPoint("Shrinking text", Point{0, 0}, 80, font.get(), 8, &actual,
                                           LineBreakModeTailTruncation, BaselineAdjustmentAlignCenters);
        },
        Size{100, 60});
    fixtures::saveRender(image.get(), "GraphicsContextEffects-text");
    EXPECT_LT(actual, 20);
    EXPECT_GE(actual, 8);
    EXPECT_LE(drawnSize.width, 80);
    int ink = 0, shadow = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            Rgba8 p = pixelAt(image.get(), x, y);
            // Only pixels that are mostly opaque are counted. None may lie beyond x = 81, the
            // 80-point width plus a little edge slack. Dark ones above row 20 count as text, and
            // red ones from row 20 down count as the shadow.
            if (p.a < 200) continue;
            EXPECT_LT(x, 82);
            if (y < 20) ink += p.r < 60;
            if (y >= 20) shadow += p.r > 200 && p.g < 60;
        }
    EXPECT_GT(ink, 20);
    EXPECT_GT(shadow, 20) << "the text's shadow, 20 below";
}

} // namespace graphics_context_effects_test
