/*
 * Checks Layer through views rendered by Renderer and through animations run on a test clock.
 * Animations are added under keys, and each stop reaches a Watcher delegate as a string built from
 * a stored value plus whether the animation finished or was cut. runFor advances the clock and
 * runs the main run loop once, so animations that have come due end. RedView supplies a
 * BitmapLayer whose display sets a chosen image as its contents, and counters on both show whether
 * display or drawRect ran for each render.
 */
#include "platform/ui/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Exception.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Color.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/View.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"

namespace layer_test {

using namespace platform;
using fixtures::pixelAt;

// Reading the value back through the animation ties each report to openTransition, so "done
// finished" means that transition ran its full duration.
struct Watcher : Object, AnimationDelegate {
    void animationDidStop(Animation* animation, bool finished) override {
        stops.push_back(animation->valueForKey("openTransition").stringValue() +
                        (finished ? " finished" : " cut"));
    }
    std::vector<std::string> stops;
};

class LayerTest : public test::UITest {
protected:
    // The clock moves before the loop pass, so whatever falls due within the new time is handled
    // in that single pass.
    void runFor(double seconds) {
        clock.advance(seconds);
        RunLoop::main().runOnce();
    }
};

// Paints red through drawRect, counting the calls.
struct RedView : View {
    bool drawsContent() const override { return true; }
    void drawRect(Rect rect) override {
        GraphicsContext::current()->setFillColor(Color::redColor().get());
        GraphicsContext::current()->fillRect(rect);
        ++draws;
    }
    // Defined below BitmapLayer, because make<BitmapLayer> needs that type to be complete.
    Ref<Layer> makeLayer() override;
    int draws = 0;
};

// Shows `shown` as its contents whenever it is asked to display.
struct BitmapLayer : Layer {
    void display() override {
        ++displays;
        // Contents are set even when shown is null, and that is what gives the view's own drawing
        // back.
        setContents(shown.get());
    }
    Ref<Image> shown;
    int displays = 0;
};

Ref<Layer> RedView::makeLayer() {
    return make<BitmapLayer>();
}

// Repeats the four bytes of c once per pixel, so a 1 by 1 image is four bytes.
Ref<Image> solidImage(int width, int height, fixtures::Rgba8 c) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
    return Image::imageWithPixels(std::move(pixels), width, height, ImagePixelFormat::RGBA8);
}

Ref<Transition> openTransition(Watcher* delegate) {
    Ref<Transition> t = Transition::animation();
    t->setType(kTransitionPush);
    t->setSubtype(kTransitionFromTop);
    t->setDuration(0.5);
    t->setTimingFunction(kMediaTimingFunctionEaseInEaseOut);
    t->setDelegate(delegate);
    t->setValue("openTransition", "done");
    return t;
}

TEST_F(LayerTest, CornerRadiusClearsTheCornersAndClipsContent) {
    Ref<View> box = makeView<View>(makeRect(0, 0, 200, 60));
    box->setBackgroundColor(Color::colorWithWhite(0, 1).get());
    box->layer()->setCornerRadius(10);
    box->layer()->setMasksToBounds(true);
    // Masking the layer to its bounds is seen through the view as clipsToBounds.
    EXPECT_TRUE(box->clipsToBounds());
    Ref<View> content = makeView<View>(makeRect(0, 0, 200, 30));
    content->setBackgroundColor(Color::whiteColor().get());
    box->addSubview(content.get());
    Ref<Image> image = Renderer::renderView(box.get());
    ASSERT_TRUE(image);
    // The corners fall outside the 10-point radius and come out transparent. 100,45 lies in the
    // black lower half, and 100,15 and 10,15 lie in the white upper half below the curve, so the
    // subview is cut only at the corner.
    EXPECT_EQ(pixelAt(image.get(), 0, 0).a, 0) << "the white subview is clipped at the corner too";
    EXPECT_EQ(pixelAt(image.get(), 199, 59).a, 0);
    EXPECT_TRUE(fixtures::near(pixelAt(image.get(), 100, 45), fixtures::Rgba8{0, 0, 0, 255}));
    EXPECT_TRUE(fixtures::near(pixelAt(image.get(), 100, 15), fixtures::Rgba8{255, 255, 255, 255}));
    EXPECT_TRUE(fixtures::near(pixelAt(image.get(), 10, 15), fixtures::Rgba8{255, 255, 255, 255}));
}

TEST_F(LayerTest, APushTransitionStopsAfterItsDurationWithItsValues) {
    Ref<View> view = makeView<View>(makeRect(0, 0, 320, 480));
    Ref<Watcher> watcher = make<Watcher>();
    Ref<Transition> t = openTransition(watcher.get());
    view->layer()->addAnimation(t.get(), "open");
    EXPECT_EQ(view->layer()->animationForKey("open"), t.get());
    runFor(0.49);
    EXPECT_TRUE(watcher->stops.empty());
    // Together this makes 0.5 seconds, the transition's duration, so it stops exactly here as
    // finished and its key is cleared.
    runFor(0.01);
    EXPECT_EQ(watcher->stops, std::vector<std::string>{"done finished"});
    EXPECT_EQ(view->layer()->animationForKey("open"), nullptr);
    runFor(1);
    EXPECT_EQ(watcher->stops.size(), 1u);
}

TEST_F(LayerTest, RemovedOrReplacedAnimationsStopUnfinished) {
    Ref<View> view = makeView<View>(makeRect(0, 0, 10, 10));
    Ref<Watcher> watcher = make<Watcher>();
    view->layer()->addAnimation(openTransition(watcher.get()).get(), "open");
    // Adding under the same key replaces the first transition, which is reported as cut at once,
    // before any time passes.
    view->layer()->addAnimation(openTransition(watcher.get()).get(), "open");
    EXPECT_EQ(watcher->stops, std::vector<std::string>{"done cut"});
    // The remaining transition is cut too, which gives the second report. Nothing more comes when
    // the clock runs on.
    view->layer()->removeAllAnimations();
    EXPECT_EQ(watcher->stops.size(), 2u);
    runFor(1);
    EXPECT_EQ(watcher->stops.size(), 2u);
    EXPECT_THROW(view->layer()->addAnimation(nullptr, "x"), AssertionFailure);
}

TEST_F(LayerTest, AnAnimationWhoseViewWentIsNotReported) {
    Ref<Watcher> watcher = make<Watcher>();
    {
        Ref<View> view = makeView<View>(makeRect(0, 0, 10, 10));
        // The view is released at the end of this scope, before the half second passes, so the
        // transition's end is never reported.
        view->layer()->addAnimation(openTransition(watcher.get()).get(), "");
    }
    runFor(1);
    EXPECT_TRUE(watcher->stops.empty());
    // A delegate that went is not called either.
    Ref<View> view = makeView<View>(makeRect(0, 0, 10, 10));
    {
        Ref<Watcher> gone = make<Watcher>();
        view->layer()->addAnimation(openTransition(gone.get()).get(), "");
    }
    runFor(1);
    // The transition still ends and leaves the layer even though its delegate is gone.
    EXPECT_TRUE(view->layer()->animationKeys().empty());
}

TEST_F(LayerTest, AContentsImageIsShownStretchedInPlaceOfDrawRect) {
    Ref<RedView> view = makeView<RedView>(makeRect(0, 0, 40, 20));
    auto* layer = dynamic_cast<BitmapLayer*>(view->layer());
    ASSERT_TRUE(layer) << "the view's own layer class";
    // Left half green, right half blue: stretched over the bounds, the halves follow.
    std::vector<uint8_t> pixels = {0, 255, 0, 255, 0, 0, 255, 255};
    layer->shown = Image::imageWithPixels(std::move(pixels), 2, 1, ImagePixelFormat::RGBA8);
    Ref<Image> image = Renderer::renderView(view.get());
    ASSERT_TRUE(image);
    fixtures::saveRender(image.get(), "layer-contents");
    // One display and no drawRect: the contents image stood in for the view's drawing.
    EXPECT_EQ(layer->displays, 1);
    EXPECT_EQ(view->draws, 0);
    // Two pixels stretched over 40 points: x 5 lands in the green half and x 35 in the blue half.
    EXPECT_TRUE(fixtures::near(pixelAt(image.get(), 5, 10), fixtures::Rgba8{0, 255, 0, 255}));
    EXPECT_TRUE(fixtures::near(pixelAt(image.get(), 35, 10), fixtures::Rgba8{0, 0, 255, 255}));

    // Drawn again without needing display: the contents stay and display is not asked again.
    image = Renderer::renderView(view.get());
    EXPECT_EQ(layer->displays, 1);
    EXPECT_TRUE(fixtures::near(pixelAt(image.get(), 35, 10), fixtures::Rgba8{0, 0, 255, 255}));

    // Clearing the contents gives the view's own drawing back.
    layer->shown = nullptr;
    layer->setNeedsDisplay();
    image = Renderer::renderView(view.get());
    // display runs again and sets null contents, so drawRect draws red for the first time.
    EXPECT_EQ(layer->displays, 2);
    EXPECT_EQ(view->draws, 1);
    EXPECT_TRUE(fixtures::near(pixelAt(image.get(), 35, 10), fixtures::Rgba8{255, 0, 0, 255}));
}

TEST_F(LayerTest, SettingContentsAsksForARedrawAndTheBaseDisplayKeepsThem) {
    Ref<View> view = makeView<View>(makeRect(0, 0, 10, 10));
    Renderer::renderView(view.get());
    // The first render leaves nothing pending, so the next check shows that setContents alone
    // marked the view.
    EXPECT_FALSE(view->needsDisplay());
    Ref<Image> white = solidImage(1, 1, fixtures::Rgba8{255, 255, 255, 255});
    view->layer()->setContents(white.get());
    EXPECT_TRUE(view->needsDisplay());
    Ref<Image> image = Renderer::renderView(view.get());
    // The base display leaves contents set from outside in place, and the 1 by 1 white image fills
    // the 10 by 10 view.
    EXPECT_EQ(view->layer()->contents(), white.get());
    EXPECT_TRUE(fixtures::near(pixelAt(image.get(), 5, 5), fixtures::Rgba8{255, 255, 255, 255}));
}

} // namespace layer_test
