/*
 * Checks the image style: the size it adds to a measured size for each content mode, and where its
 * image comes from. It also checks how the style draws the image fitted and clipped to a shape,
 * and that an image named by URL is read from the shared URL cache once and then kept. A fixture
 * purges the shared caches before and after each test and gives each test a temporary sandbox for
 * bundle files.
 */
#include "uitoolkit/style/TTImageStyle.h"

#include <gtest/gtest.h>

#include "platform/ui/Color.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempSandbox.h"
#include "uitoolkit/network/TTURLCache.h"
#include "platform/ui/GraphicsContext.h"
#include "tests/support/RenderFixtures.h"
#include "uitoolkit/style/TTRoundedRectangleShape.h"
#include "uitoolkit/style/TTStyleContext.h"

namespace tt_image_style_test {

using namespace platform;

Ref<Image> redImage(float w, float h) {
    // Draws an opaque red rectangle offscreen; the image is read out before the context is ended.
    beginImageContext(Size{w, h});
    GraphicsContext::current()->setFillColor(Color::redColor().get());
    GraphicsContext::current()->fillRect(makeRect(0, 0, w, h));
    Ref<Image> image = imageFromCurrentImageContext();
    endImageContext();
    return image;
}

class ImageView : public Object, public TTStyleDelegate::ImageForLayer {
public:
    // Answers as the context's delegate with whatever image the test set.
    Ref<Image> imageForLayerWithStyle(TTStyle*) override { return image; }
    Ref<Image> image;
};

// Image styles read the shared URL cache: each test has its own sandbox and cache.
class TTImageStyleTest : public ::testing::Test {
protected:
    void SetUp() override { TTURLCache::purgeSharedCaches(); }
    void TearDown() override { TTURLCache::purgeSharedCaches(); }
    fixtures::TempSandbox sandbox;
};

TEST_F(TTImageStyleTest, MeasuresAFixedSizeOrAnUnscaledImage) {
    auto image = redImage(16, 16);
    auto context = make<TTStyleContext>();
    struct Case {
        ViewContentMode mode;
        Size fixed, added;
    };
    const Case cases[] = {
        {ViewContentMode::ScaleToFill, {20, 0}, {20, 0}},  {ViewContentMode::Center, {20, 0}, {20, 0}},
        {ViewContentMode::Center, {0, 0}, {16, 16}},       {ViewContentMode::TopLeft, {0, 0}, {16, 16}},
        {ViewContentMode::ScaleAspectFit, {0, 0}, {0, 0}}, {ViewContentMode::ScaleAspectFill, {0, 0}, {0, 0}},
        {ViewContentMode::ScaleToFill, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.fixed.width);
        auto style = TTImageStyle::styleWithImage(image.get(), nullptr, c.mode, c.fixed, nullptr);
        // A fixed size is added as given, 20 by 0 here, whatever the mode. Without one, Center and
        // TopLeft add the image's own 16 by 16, and the scaling modes add nothing.
        EXPECT_EQ(style->addToSize(Size{1, 1}, context.get()), (Size{1 + c.added.width, 1 + c.added.height}));
    }
    auto empty = TTImageStyle::styleWithImage(nullptr, nullptr, ViewContentMode::Center, SizeZero, nullptr);
    EXPECT_EQ(empty->addToSize(Size{1, 1}, context.get()), (Size{1, 1})) << "no image, nothing added";
}

TEST_F(TTImageStyleTest, TheViewSuppliesAnImageWhenTheStyleHasNone) {
    auto view = make<ImageView>();
    view->image = redImage(8, 8);
    auto context = make<TTStyleContext>();
    context->setDelegate(view.get());
    auto style = TTImageStyle::styleWithImageURL("bundle://missing.png", nullptr);
    EXPECT_EQ(style->image(), nullptr) << "not in the cache, and never downloaded here";
    // With no image of its own, the style takes the one the context's delegate supplies.
    EXPECT_EQ(style->imageForContext(context.get()), view->image);
    auto own = redImage(2, 2);
    style->setImage(own.get());
    // An image set on the style wins over the delegate's.
    EXPECT_EQ(style->imageForContext(context.get()), own);
}

TEST_F(TTImageStyleTest, DrawsFittedAndClippedToTheShape) {
    auto image = redImage(40, 40);
    auto context = make<TTStyleContext>();
    context->setFrame(makeRect(0, 0, 60, 40));
    context->setContentFrame(makeRect(0, 0, 60, 40));
    context->setShape(TTRoundedRectangleShape::shapeWithRadius(10).get());
    auto style = TTImageStyle::styleWithImage(image.get(), nullptr, ViewContentMode::ScaleAspectFit, SizeZero,
                                              nullptr);
    beginImageContext(Size{60, 40});
    // The 40 by 40 image fits the 60 by 40 content frame at 40 wide, centred from x 10 to 50.
    style->draw(context.get());
    Ref<Image> drawn = imageFromCurrentImageContext();
    endImageContext();
    fixtures::saveRender(drawn.get(), "image-style-fit-rounded");
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(drawn.get(), 30, 20), fixtures::Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(fixtures::pixelAt(drawn.get(), 5, 20).a, 0) << "aspect fit leaves the sides";
    // (11, 1) lies inside the fitted image's square and inside the 60 by 40 frame's rounded
    // outline, whose corner arc ends at x 10. It is clear only because the shape is applied around
    // the fitted square.
    EXPECT_EQ(fixtures::pixelAt(drawn.get(), 11, 1).a, 0) << "the rounded corner clips";
}

TEST_F(TTImageStyleTest, AnImageURLIsReadFromTheCacheOnceAndHeld) {
    std::vector<uint8_t> png = fixtures::makePNG(3, 2, fixtures::solid({255, 0, 0, 255}));
    sandbox.addBundleFile("Zodov20.bundle/images/dot.png", std::string(png.begin(), png.end()));
    auto style = TTImageStyle::styleWithImageURL("bundle://Zodov20.bundle/images/dot.png", nullptr);
    // The image is found through the URL cache from the file just added to the sandbox.
    Image* image = style->image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size{3, 2}));
    TTURLCache::purgeSharedCaches();
    // Purging the cache does not drop the image the style already holds.
    EXPECT_EQ(style->image(), image) << "held, not asked again";
}

} // namespace tt_image_style_test
