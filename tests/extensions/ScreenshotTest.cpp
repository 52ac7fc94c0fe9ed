/*
 * Checks Screenshot. A screen of four coloured quarters is drawn, captured as a PNG and decoded
 * again. The test then expects each colour in its own corner and the image size listed for each
 * device orientation. It also checks that a texture capture has the window's size.
 */
#include "QuibExtensions/ClassesFreeSourceCode/Screenshot.h"

#include "engine/CCLayer.h"
#include "tests/extensions/ExtensionsTestSupport.h"

namespace screenshot_test {

using platform::Ref;

class ScreenshotTest : public ExtensionsTest {
protected:
    // The window in four coloured quarters, drawn once.
    void drawQuarters() {
        CGSize win = director->winSize();
        float w = win.width / 2, h = win.height / 2;
        const struct {
            ccColor4B color;
            CGPoint at;
        } quarters[] = {
            {kTopLeft, {0, h}}, {kTopRight, {w, h}}, {kBottomLeft, {0, 0}}, {kBottomRight, {w, 0}}};
        Ref<CCScene> quartered = CCScene::node();
        for (const auto& q : quarters) {
            Ref<CCColorLayer> layer = CCColorLayer::layerWithColor(q.color, w, h);
            layer->setPosition(q.at);
            quartered->addChild(layer.get());
        }
        director->replaceScene(quartered.get());
        // Two refreshes let the replaced scene be drawn before the capture.
        refreshes(2);
    }

    static void expectPixel(const platform::Image* image, int x, int y, ccColor4B expected) {
        SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
        // Rows run top to bottom with 4 bytes per pixel. At width 480, pixel (4, 4) starts at byte
        // (4 × 480 + 4) × 4 = 7696.
        const uint8_t* p = image->data() + (size_t(y) * image->width() + x) * 4;
        EXPECT_EQ(p[0], expected.r);
        EXPECT_EQ(p[1], expected.g);
        EXPECT_EQ(p[2], expected.b);
        EXPECT_EQ(p[3], 255);
    }

    static constexpr ccColor4B kTopLeft{255, 0, 0, 255}, kTopRight{0, 255, 0, 255},
        kBottomLeft{0, 0, 255, 255}, kBottomRight{255, 255, 255, 255};
};

TEST_F(ScreenshotTest, APNGRoundTripKeepsTopBottomLeftAndRightInEveryOrientation) {
    struct Case {
        int orientation;
        int width, height;
    };
    // Each orientation expects the width and height given here. In every case the red quarter must
    // stay at the top left.
    const Case cases[] = {
        {kCCDeviceOrientationPortrait, 480, 320},
        {kCCDeviceOrientationPortraitUpsideDown, 480, 320},
        {kCCDeviceOrientationLandscapeLeft, 320, 480},
        {kCCDeviceOrientationLandscapeRight, 320, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation);
        director->setDeviceOrientation(c.orientation);
        drawQuarters();
        std::vector<uint8_t> png = Screenshot::takeAsPNG();
        Ref<platform::Image> image = platform::Image::imageWithData(png);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width(), c.width);
        ASSERT_EQ(image->height(), c.height);
        // The pixels are converted to RGBA8 so that expectPixel's 4-byte layout holds, whatever
        // format the PNG decodes to.
        Ref<platform::Image> rgba =
            platform::Image::imageWithPixels(image->pixels(platform::ImagePixelFormat::RGBA8), c.width,
                                             c.height, platform::ImagePixelFormat::RGBA8);
        // The probes sit 5 pixels in from each edge, away from the quarter borders.
        const int right = c.width - 5, bottom = c.height - 5;
        expectPixel(rgba.get(), 4, 4, kTopLeft);
        expectPixel(rgba.get(), right, 4, kTopRight);
        expectPixel(rgba.get(), 4, bottom, kBottomLeft);
        expectPixel(rgba.get(), right, bottom, kBottomRight);
    }
}

TEST_F(ScreenshotTest, ATextureOfTheScreenHasTheWindowsSize) {
    drawQuarters();
    Ref<CCTexture2D> texture = Screenshot::takeAsTexture2D();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->contentSize(), (CGSize{480, 320}));
}

} // namespace screenshot_test
