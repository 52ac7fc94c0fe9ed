/*
 * Exercises GraphicsContext by rendering into offscreen images and reading pixels back. Each
 * drawing test goes through the drawn helper. It pushes an image context, hands the current
 * GraphicsContext to a callback, snapshots the result and pops the context, so tests leave no
 * context behind. The first test checks the per-thread stack of contexts itself. The rest check
 * arc direction, state save and restore, gradients, ellipses and text, glyph runs against laid-out
 * text, and how setting a Color reaches the current context.
 */
#include "platform/ui/GraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/RenderFixtures.h"

namespace graphics_context_test {

using namespace platform;
using fixtures::near;
using fixtures::pixelAt;
using fixtures::Rgba8;

constexpr Rgba8 kClear{0, 0, 0, 0};
constexpr Rgba8 kWhite{255, 255, 255, 255};

// Draws into a new 40 x 40 image.
template <class Draw> Ref<Image> drawn(Draw draw, Size size = Size{40, 40}) {
    // beginImageContext makes the new context current for this thread, so
    // GraphicsContext::current() on the next line is non-null.
    beginImageContext(size);
    draw(*GraphicsContext::current());
    // The snapshot must come before endImageContext, because it reads whatever context is current,
    // and with none it answers nullptr, as the next test shows.
    Ref<Image> image = imageFromCurrentImageContext();
    endImageContext();
    return image;
}

TEST(GraphicsContextTest, CurrentContextNestsAndIsPerThread) {
    // A thread that has begun no image context has no current context and nothing to snapshot.
    EXPECT_EQ(GraphicsContext::current(), nullptr);
    EXPECT_EQ(imageFromCurrentImageContext(), nullptr);
    beginImageContext(Size{4, 4});
    GraphicsContext* outer = GraphicsContext::current();
    ASSERT_TRUE(outer);
    // The third argument is the scale: 2 x 2 points at scale 3 give an image 6 pixels wide,
    // checked below.
    beginImageContext(Size{2, 2}, false, 3);
    EXPECT_NE(GraphicsContext::current(), outer);
    Ref<Image> inner = imageFromCurrentImageContext();
    EXPECT_EQ(inner->width(), 6);
    EXPECT_EQ(inner->scale(), 3.0f);
    GraphicsContext* other = outer;
    // A new thread sees no current context even while this one has two stacked, so the stack is
    // per thread; join() finishes the write to other before it is read.
    std::thread([&] { other = GraphicsContext::current(); }).join();
    EXPECT_EQ(other, nullptr);
    endImageContext();
    // Ending the inner context pops back to the outer one instead of clearing the stack.
    EXPECT_EQ(GraphicsContext::current(), outer);
    endImageContext();
    EXPECT_EQ(GraphicsContext::current(), nullptr);
    endImageContext(); // unbalanced: nothing
}

TEST(GraphicsContextTest, ArcsRunClockwiseOnScreenWithTheFlagClear) {
    // A pie from 12 o'clock over half a turn, as a round progress indicator draws it: the right half.
    for (bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise);
        Ref<Image> image = drawn([&](GraphicsContext& gc) {
            gc.setFillColor(Color::whiteColor().get());
            gc.beginPath();
            gc.moveToPoint(20, 20);
            // On a y-down canvas angle 0 points right and -pi/2 points up, so the flag chooses
            // whether the half-turn passes through the right side (flag clear) or the left.
            gc.addArc(20, 20, 18, float(-M_PI / 2), float(M_PI / 2), clockwise);
            gc.closePath();
            gc.fillPath();
        });
        // (30, 20) and (10, 20) sit 10 points either side of the centre, well inside the radius of
        // 18, so each is wholly inside or outside the pie.
        EXPECT_TRUE(near(pixelAt(image.get(), 30, 20), clockwise ? kClear : kWhite));
        EXPECT_TRUE(near(pixelAt(image.get(), 10, 20), clockwise ? kWhite : kClear));
    }
}

TEST(GraphicsContextTest, StateSavesAndRestores) {
    Ref<Image> image = drawn([](GraphicsContext& gc) {
        gc.setFillColor(Color::whiteColor().get());
        // Colour, alpha, translation and clip set after this save must all vanish at the restore,
        // which the later white fills prove.
        gc.saveGState();
        gc.setFillColor(Color::redColor().get());
        gc.setAlpha(0.5f);
        gc.translateCTM(20, 0);
        gc.clipToRect(makeRect(0, 0, 10, 10));
        gc.fillRect(makeRect(0, 0, 20, 20)); // half-red, clipped to 10 x 10 at x 20
        gc.restoreGState();
        gc.restoreGState(); // unbalanced: nothing
        EXPECT_EQ(gc.alpha(), 1.0f);
        gc.fillRect(makeRect(0, 30, 10, 10)); // white, unclipped, untranslated
        gc.scaleCTM(0, 1);                    // singular: ignored rather than breaking the context
        gc.fillRect(makeRect(30, 30, 10, 10));
    });
    // Alpha 0.5 of 255 is about 128, hence the tolerance of 3; x 25 lies in the clip, which the
    // translation moved to x 20 to 30.
    EXPECT_TRUE(near(pixelAt(image.get(), 25, 5), Rgba8{255, 0, 0, 128}, 3));
    // The fill reached x 40 but the clip stopped it at x 30, so x 35 stays clear.
    EXPECT_TRUE(near(pixelAt(image.get(), 35, 5), kClear));
    EXPECT_TRUE(near(pixelAt(image.get(), 5, 35), kWhite));
    // White here shows that the fill after the singular scaleCTM still landed at (30, 30) with the
    // unscaled matrix.
    EXPECT_TRUE(near(pixelAt(image.get(), 35, 35), kWhite));
}

TEST(GraphicsContextTest, GradientsEllipsesAndText) {
    Ref<Image> image = drawn(
        [](GraphicsContext& gc) {
            gc.saveGState();
            // The clip keeps the gradient to the top 10 rows, leaving the rest of the canvas for
            // the ellipse and the text.
            gc.clipToRect(makeRect(0, 0, 100, 10));
            gc.drawLinearGradient({Color::blackColor(), Color::whiteColor()}, {}, Point{0, 0}, Point{100, 0});
            gc.restoreGState();
            gc.setFillColor(Color::blueColor().get());
            gc.fillEllipseInRect(makeRect(0, 20, 40, 20));
            gc.setFillColor(Color::blackColor().get());
            gc.drawText("Hi", makeRect(50, 15, 50, 25), Font::boldSystemFontOfSize(20).get());
        },
        Size{100, 40});
    // Black to white across x 0 to 100 puts x 50 at about 255 / 2 = 127.5 in red.
    EXPECT_NEAR(pixelAt(image.get(), 50, 5).r, 128, 6);
    // The ellipse's bounding box (0, 20, 40, 20) is centred at (20, 30).
    EXPECT_TRUE(near(pixelAt(image.get(), 20, 30), Rgba8{0, 0, 255, 255}));
    // (1, 21) is inside the bounding box but near its corner, beyond the curve.
    EXPECT_TRUE(near(pixelAt(image.get(), 1, 21), kClear)) << "outside the ellipse";
    // Counting pixels above half alpha in the text box checks that glyphs were drawn at all,
    // without depending on their exact shapes.
    int ink = 0;
    for (int x = 50; x < 100; ++x)
        for (int y = 15; y < 40; ++y)
            ink += pixelAt(image.get(), x, y).a > 128;
    EXPECT_GT(ink, 40);
}

TEST(GraphicsContextTest, GlyphRunsInkAsTheLaidOutTextDoes) {
    Ref<Font> font = Font::boldSystemFontOfSize(20);
    TextLayout layout = TextLayout::singleLine("Hi", font.get(), kTextUnlimited, LineBreakModeClip);
    ASSERT_EQ(layout.lines().size(), 1u);
    const TextLayout::Line& line = layout.lines()[0];
    // The box has exactly the layout's size, so left alignment starts the line at the box origin
    // (5, 8).
    Rect box{{5, 8}, layout.size()};
    Ref<Image> laidOut = drawn([&](GraphicsContext& gc) {
        gc.setFillColor(Color::redColor().get());
        gc.drawTextLayout(layout, box, TextAlignmentLeft);
    });
    Ref<Image> glyphs = drawn([&](GraphicsContext& gc) {
        gc.setFillColor(Color::redColor().get());
        std::vector<Point> positions;
        // Each glyph goes at the running sum of the advances before it, on a baseline one ascender
        // below the box top; the pixel-exact match below requires drawTextLayout to place it there
        // too.
        float x = box.origin.x;
        for (float advance : line.advances) {
            positions.push_back(Point{x, box.origin.y + font->ascender()});
            x += advance;
        }
        gc.showGlyphsAtPositions(line.glyphs.data(), positions.data(), positions.size(), font.get());
        gc.showGlyphsAtPositions(line.glyphs.data(), positions.data(), positions.size(), nullptr); // nothing
    });
    int ink = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            Rgba8 p = pixelAt(glyphs.get(), x, y);
            // Tolerance 0 means both renders must agree on every pixel; ASSERT leaves the test at
            // the first mismatch, so only one coordinate is reported.
            ASSERT_TRUE(near(p, pixelAt(laidOut.get(), x, y), 0)) << x << ", " << y;
            // Fully covered pixels must be pure fill colour; edge pixels are only compared between
            // the two renders.
            if (p.a == 255) {
                ++ink;
                EXPECT_TRUE(near(p, Rgba8{255, 0, 0, 255}, 0));
            }
        }
    // More than 20 opaque pixels proves the comparison was not between two empty images.
    EXPECT_GT(ink, 20);
}

TEST(GraphicsContextTest, AColourSetsTheCurrentFillAndStroke) {
    Ref<Image> image = drawn([](GraphicsContext& gc) {
        gc.setFillColor(Color::redColor().get());
        gc.setStrokeColor(Color::redColor().get());
        // set() on a Color replaces both the fill and the stroke colour of the current context,
        // overriding the red set just before.
        Color::greenColor()->set();
        gc.fillRect(makeRect(0, 0, 10, 10));
        gc.setLineWidth(4);
        gc.strokeRect(makeRect(20, 20, 10, 10));
    });
    EXPECT_TRUE(near(pixelAt(image.get(), 5, 5), Rgba8{0, 255, 0, 255}));
    // A 4-wide stroke centred on the left edge x = 20 covers x 18 to 22.
    EXPECT_TRUE(near(pixelAt(image.get(), 20, 25), Rgba8{0, 255, 0, 255}));
    // The rectangle is only stroked, so its inside stays clear.
    EXPECT_TRUE(near(pixelAt(image.get(), 25, 25), kClear));
    Color::redColor()->set(); // no current context: nothing
}

} // namespace graphics_context_test
