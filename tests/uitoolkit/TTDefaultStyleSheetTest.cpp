/*
 * Checks the default style sheet in four ways. Each named selector must yield a style in states 0,
 * 1, 2 and 4. Certain selectors must build the expected colours and chain shapes per state. A
 * subclass installed as the global sheet must feed its overrides into chains. Some styles must
 * render as expected. Rendering goes through drawForView, which gives the style a FakeView as
 * delegate for its text and image. Colours are compared as bytes with a small tolerance, and the
 * global sheet is reset after each test.
 */
#include "uitoolkit/style/TTDefaultStyleSheet.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/RenderFixtures.h"
#include "tests/uitoolkit/StyleFixtures.h"
#include "uitoolkit/style/TTBlendStyle.h"
#include "uitoolkit/style/TTLinearGradientBorderStyle.h"
#include "uitoolkit/style/TTRectangleShape.h"
#include "uitoolkit/style/TTReflectiveFillStyle.h"
#include "uitoolkit/style/TTRoundedRectangleShape.h"
#include "uitoolkit/style/TTShapeStyle.h"
#include "uitoolkit/style/TTSolidFillStyle.h"
#include "uitoolkit/style/TTStyleDelegate.h"
#include "uitoolkit/style/TTTextStyle.h"

namespace tt_default_style_sheet_test {

using namespace platform;
using fixtures::near;
using fixtures::pixelAt;
using fixtures::Rgba8;

// A view that gives styles its text and image.
class FakeView : public Object, public TTStyleDelegate::TextForLayer, public TTStyleDelegate::ImageForLayer {
public:
    std::string textForLayerWithStyle(TTStyle*) override { return text; }
    Ref<Image> imageForLayerWithStyle(TTStyle*) override { return image; }
    std::string text;
    Ref<Image> image;
};

// Opens an image context of the canvas size, draws the style once and reads the image before
// closing the context; frame and content frame are the same rectangle.
Ref<Image> drawForView(TTStyle* style, FakeView* view, Rect frame, Size canvas) {
    beginImageContext(canvas);
    Ref<TTStyleContext> context = make<TTStyleContext>();
    context->setDelegate(view);
    context->setFrame(frame);
    context->setContentFrame(frame);
    style->draw(context.get());
    Ref<Image> image = imageFromCurrentImageContext();
    endImageContext();
    return image;
}

// Counts styles by following next() until null; a null style gives 0.
int chainLength(TTStyle* style) {
    int n = 0;
    for (; style; style = style->next())
        ++n;
    return n;
}

// Rounds each float component to the nearest byte, so 0.5 becomes 128.
Rgba8 bytes(const Color* c) {
    auto b = [](float v) { return uint8_t(v * 255 + 0.5f); };
    return Rgba8{b(c->red()), b(c->green()), b(c->blue()), b(c->alpha())};
}

class TTDefaultStyleSheetTest : public ::testing::Test {
protected:
    // Reset to null so a sheet installed by a test does not stay the global sheet for the next.
    void TearDown() override { TTStyleSheet::setGlobalStyleSheet(nullptr); }
    // A fresh sheet per test; it is not installed as the global sheet.
    Ref<TTDefaultStyleSheet> sheet = make<TTDefaultStyleSheet>();
};

TEST_F(TTDefaultStyleSheetTest, EveryNamedStyleResolvesForEachState) {
    const char* names[] = {
        "toolbarButton:",
        "toolbarBackButton:",
        "toolbarForwardButton:",
        "toolbarRoundButton:",
        "blackToolbarButton:",
        "grayToolbarButton:",
        "blackToolbarForwardButton:",
        "blackToolbarRoundButton:",
        "searchTextField",
        "searchBar",
        "searchBarBottom",
        "blackSearchBar",
        "searchTableShadow",
        "blackBezel",
        "whiteBezel",
        "blackBanner",
        "tabBar",
        "tabStrip",
        "tabGrid",
        "tabGridTabImage:",
        "tabGridTabTopLeft:",
        "tabGridTabTopRight:",
        "tabGridTabBottomRight:",
        "tabGridTabBottomLeft:",
        "tabGridTabLeft:",
        "tabGridTabRight:",
        "tabGridTabCenter:",
        "tab:",
        "tabRound:",
        "tabOverflowLeft",
        "tabOverflowRight",
        "rounded",
        "pageDot:",
        "launcherPageDot:",
        "launcherButton:",
        "launcherButtonImage:",
        "launcherCloseButton:",
        "launcherCloseButtonImage:",
        "textBar",
        "textBarFooter",
        "textBarTextField",
        "textBarPostButton:",
        "badge",
        "miniBadge",
        "largeBadge",
        "linkText:",
        "linkHighlighted",
        "thumbView:",
        "tableHeader",
        "pickerCell:",
        "postTextEditor",
        "photoCaption",
        "photoStatusLabel",
    };
    // Each name must give a non-null style in all four states.
    for (const char* name : names)
        for (unsigned state : {0u, 1u, 2u, 4u})
            EXPECT_TRUE(sheet->styleWithSelector(name, state)) << name << " " << state;
    // An unknown selector gives null rather than a fallback style.
    EXPECT_EQ(sheet->styleWithSelector("noSuchStyle"), nullptr);
    EXPECT_TRUE(sheet->selectionFillStyle(nullptr));
}

TEST_F(TTDefaultStyleSheetTest, ToolbarButtonsTintByState) {
    struct Case {
        const char* name;
        unsigned state;
        Rgba8 fill; // the reflective fill's colour
    } cases[] = {
        {"toolbarButton:", 0, {75, 111, 157, 255}}, // a greyish tint: x (1, 1.6, 0.97)
        {"toolbarButton:", 1, {44, 53, 65, 255}},   // highlighted, saturation above 0.3: x (1, 1, 0.4)
        {"toolbarButton:", 4, {44, 53, 65, 255}},
        {"blackToolbarButton:", 1, {61, 61, 61, 255}}, // a dark tint is lightened by 0.2, never multiplied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << c.state);
        Ref<TTStyle> style = sheet->styleWithSelector(c.name, c.state);
        // The case's colour is read from the first reflective fill found along the chain.
        auto* fill = style->firstStyleOfClass<TTReflectiveFillStyle>();
        ASSERT_TRUE(fill);
        EXPECT_TRUE(near(bytes(fill->color()), c.fill, 2));
    }
    // State 2 text is white at alpha 102, which is 0.4 of 255.
    EXPECT_TRUE(near(bytes(sheet->toolbarButtonTextColorForState(2).get()), Rgba8{255, 255, 255, 102}, 1));
}

TEST_F(TTDefaultStyleSheetTest, LauncherImagesDarkenOnlyWhenPressedOrSelected) {
    for (unsigned state : {0u, 1u, 2u, 4u}) {
        SCOPED_TRACE(state);
        Ref<TTStyle> style = sheet->styleWithSelector("launcherButtonImage:", state);
        // States 1 and 4 add two styles, making 5 instead of 3: a blend in mode 20 followed
        // directly by a black fill at alpha 128.
        bool pressed = state == 1 || state == 4;
        ASSERT_EQ(chainLength(style.get()), pressed ? 5 : 3);
        if (pressed) {
            auto* blend = style->firstStyleOfClass<TTBlendStyle>();
            ASSERT_TRUE(blend);
            EXPECT_EQ(blend->blendMode(), 20);
            auto* fill = dynamic_cast<TTSolidFillStyle*>(blend->next());
            ASSERT_TRUE(fill);
            EXPECT_TRUE(near(bytes(fill->color()), Rgba8{0, 0, 0, 128}, 1));
        }
    }
}

TEST_F(TTDefaultStyleSheetTest, LauncherImagePressedDarkensOnlyWhereThePictureIsOpaque) {
    // A 16 x 16 picture, red on its left half and clear on its right, centred in a 40 x 40 button.
    std::vector<uint8_t> pixels(16 * 16 * 4, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            pixels[size_t((y * 16 + x) * 4)] = 255;
            pixels[size_t((y * 16 + x) * 4 + 3)] = 255;
        }
    Ref<FakeView> view = make<FakeView>();
    view->image = Image::imageWithPixels(pixels.data(), 16, 16, 64, ImagePixelFormat::RGBA8);
    for (unsigned state : {0u, 1u}) {
        SCOPED_TRACE(state);
        Ref<TTStyle> style = sheet->styleWithSelector("launcherButtonImage:", state);
        // Centred in 40 x 40, the picture covers 12 to 28 on each axis, so (16, 20) falls on its
        // red half and (24, 20) on its clear half.
        Ref<Image> image = drawForView(style.get(), view.get(), makeRect(0, 0, 40, 40), Size{40, 40});
        fixtures::saveRender(image.get(), "launcherButtonImage-" + std::to_string(state));
        // Pressed, the red is halved to 128 where the picture is opaque; unpressed, it stays at
        // 255.
        EXPECT_TRUE(
            near(pixelAt(image.get(), 16, 20), state ? Rgba8{128, 0, 0, 255} : Rgba8{255, 0, 0, 255}));
        EXPECT_EQ(pixelAt(image.get(), 24, 20).a, 0) << "clear in the picture";
        EXPECT_EQ(pixelAt(image.get(), 4, 4).a, 0) << "outside the picture";
    }
}

TEST_F(TTDefaultStyleSheetTest, TabGridCornersAndPageDots) {
    auto shapeOf = [&](const char* name) {
        // Reads the shape of the first shape style in the given selector's state-0 chain.
        return sheet->styleWithSelector(name, 0)->firstStyleOfClass<TTShapeStyle>()->shape();
    };
    EXPECT_TRUE(dynamic_cast<TTRectangleShape*>(shapeOf("tabGridTabCenter:")));
    auto* left = dynamic_cast<TTRoundedRectangleShape*>(shapeOf("tabGridTabLeft:"));
    ASSERT_TRUE(left);
    // The left tab rounds only its two left corners, by 8.
    EXPECT_EQ(left->topLeftRadius(), 8);
    EXPECT_EQ(left->bottomLeftRadius(), 8);
    EXPECT_EQ(left->topRightRadius(), 0);
    EXPECT_EQ(left->bottomRightRadius(), 0);
    auto* bottomRight = dynamic_cast<TTRoundedRectangleShape*>(shapeOf("tabGridTabBottomRight:"));
    ASSERT_TRUE(bottomRight);
    EXPECT_EQ(bottomRight->bottomRightRadius(), 8);
    EXPECT_EQ(bottomRight->topLeftRadius(), 0);

    for (unsigned state : {0u, 1u, 2u, 4u}) {
        auto* fill = sheet->styleWithSelector("pageDot:", state)->firstStyleOfClass<TTSolidFillStyle>();
        ASSERT_TRUE(fill);
        // Only state 4 gives a white dot; states 0, 1 and 2 share the same grey.
        EXPECT_TRUE(
            near(bytes(fill->color()), state == 4 ? Rgba8{255, 255, 255, 255} : Rgba8{77, 77, 77, 255}, 1))
            << state;
    }
}

// Overrides the tint that toolbar chains ask for, and replaces the badge method with a 30-point
// variant.
class RedSheet : public TTDefaultStyleSheet {
public:
    Ref<Color> toolbarTintColor() override { return Color::redColor(); }
    Ref<TTStyle> badge() override { return badgeWithFontSize(30); }
};

TEST_F(TTDefaultStyleSheetTest, ASubclassSetAsTheGlobalSheetChangesEveryChainThatAsksForIt) {
    Ref<RedSheet> red = make<RedSheet>();
    TTStyleSheet::setGlobalStyleSheet(red.get());
    // Even the plain default sheet's chains take the tint from the global sheet.
    for (TTStyleSheet* asked :
         {static_cast<TTStyleSheet*>(red.get()), static_cast<TTStyleSheet*>(sheet.get())}) {
        auto* fill =
            asked->styleWithSelector("toolbarButton:", 0)->firstStyleOfClass<TTReflectiveFillStyle>();
        ASSERT_TRUE(fill);
        // Red above 0.5 and green below 0.1 show that the red tint reached the fill.
        EXPECT_GT(fill->color()->red(), 0.5f);
        EXPECT_LT(fill->color()->green(), 0.1f);
    }
    // The badge selector reaches the overridden method, so its text style carries the 30-point
    // font.
    Ref<TTStyle> badge = red->styleWithSelector("badge");
    ASSERT_TRUE(badge);
    auto* text = badge->firstStyleOfClass<TTTextStyle>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->font()->pointSize(), 30) << "the override is found by name";
}

TEST_F(TTDefaultStyleSheetTest, NilTintsGiveTransparentGradientStopsAndValuesAreAsSet) {
    EXPECT_EQ(sheet->tableHeaderTintColor(), nullptr);
    Ref<Image> header = fixtures::drawStyle(sheet->styleWithSelector("tableHeader").get(),
                                            makeRect(0, 0, 40, 20), Size{40, 20});
    // (20, 5) is in the upper body, where a nil tint leaves gradient stops transparent; row 19 is
    // the bottom border.
    EXPECT_EQ(pixelAt(header.get(), 20, 5).a, 0) << "no colour, no ink";
    EXPECT_GT(pixelAt(header.get(), 20, 19).a, 20) << "the bottom border still shows";
    // Fixed sheet values, compared as bytes or exactly.
    EXPECT_TRUE(near(bytes(sheet->tableGroupedBackgroundColor().get()), Rgba8{197, 204, 212, 255}, 1));
    auto* pickerBorder =
        sheet->styleWithSelector("pickerCell:", 0)->firstStyleOfClass<TTLinearGradientBorderStyle>();
    ASSERT_TRUE(pickerBorder);
    EXPECT_TRUE(near(bytes(pickerBorder->color1()), Rgba8{161, 187, 255, 255}, 1)) << "a blue of 283 / 255";
    EXPECT_EQ(sheet->tableRefreshHeaderTextShadowOffset(), (Size{0, 1}));
    EXPECT_EQ(sheet->tableSelectionStyle(), 1);
    EXPECT_EQ(sheet->buttonFont()->pointSize(), 12);
}

TEST_F(TTDefaultStyleSheetTest, ABadgeIsRedInAWhiteRingWithAShadowBelow) {
    Ref<FakeView> view = make<FakeView>();
    view->text = "3";
    Ref<Image> image = drawForView(sheet->styleWithSelector("badge").get(), view.get(),
                                   makeRect(0, 0, 40, 40), Size{40, 40});
    fixtures::saveRender(image.get(), "badge");
    // Fill (3, 1, 34, 27), ring around (2, 0, 36, 29), shadow 4 below.
    Rgba8 body = pixelAt(image.get(), 9, 20);
    // (9, 20) lies inside the fill: strongly red with little green.
    EXPECT_GT(body.r, 200);
    EXPECT_LT(body.g, 60);
    EXPECT_TRUE(near(pixelAt(image.get(), 20, 1), Rgba8{255, 255, 255, 255}, 12)) << "the ring";
    Rgba8 below = pixelAt(image.get(), 20, 31);
    EXPECT_GT(below.a, 60) << "the shadow";
    EXPECT_LT(below.r, 60);
    // Row 39 is past the shadow and stays clear.
    EXPECT_EQ(pixelAt(image.get(), 20, 39).a, 0);
}

TEST_F(TTDefaultStyleSheetTest, AHighlightedToolbarButtonCentresItsText) {
    Ref<FakeView> view = make<FakeView>();
    view->text = "Done";
    Ref<Image> image = drawForView(sheet->styleWithSelector("toolbarButton:", 1).get(), view.get(),
                                   makeRect(0, 0, 80, 30), Size{80, 30});
    fixtures::saveRender(image.get(), "toolbarButton-1");
    // Start values that any hit overwrites; with no near-white pixel, right stays below left and
    // the assertion fails.
    int left = 80, right = -1, top = 30, bottom = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            Rgba8 p = pixelAt(image.get(), x, y);
            // Near-white pixels, with every channel above 200, count as text ink.
            if (p.r > 200 && p.g > 200 && p.b > 200) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    ASSERT_GE(right, left) << "white text ink";
    // The ink must be centred within 3 of x 40, half the 80-wide frame, and within 4 of y 14.5,
    // the midpoint of rows 0 to 29.
    EXPECT_NEAR((left + right) / 2.0, 40, 3);
    EXPECT_NEAR((top + bottom) / 2.0, 14.5, 4);
    EXPECT_GT(right - left, 20);
}

} // namespace tt_default_style_sheet_test
