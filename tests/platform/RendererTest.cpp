/*
 * Renders views and the whole screen to images and checks pixels at known points. It covers custom
 * drawRect drawing, scale, alpha and hidden rules in a view tree, transforms and clipping, window
 * order by level, a progress view and an alert. pixelAt reads an RGBA8 value, and near compares
 * two values with a tolerance. Rendering clears a view's needsDisplay flag, and both render calls
 * assert when made off the main thread.
 */
#include "platform/ui/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/Assertions.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"

namespace renderer_test {

using namespace platform;
using fixtures::near;
using fixtures::pixelAt;
using fixtures::Rgba8;

// Fully transparent black, which is what a pixel with nothing drawn reads back as.
constexpr Rgba8 kClear{0, 0, 0, 0};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};

// Fills a rounded rectangle over its bounds in drawRect.
struct RoundedView : View {
    bool drawsContent() const override { return true; }
    void drawRect(Rect rect) override {
        GraphicsContext* gc = GraphicsContext::current();
        // Drawing works only while the renderer has set a current context.
        ASSERT_TRUE(gc);
        gc->beginPath();
        gc->addRoundedRect(rect, 20);
        gc->setFillColor(Color::redColor().get());
        gc->fillPath();
        // Counted so a test can see drawRect ran once per render.
        ++draws;
    }
    int draws = 0;
};

// A plain view whose background color alone fills its frame.
Ref<View> colored(Rect frame, Ref<Color> color) {
    Ref<View> v = makeView<View>(frame);
    v->setBackgroundColor(color.get());
    return v;
}

using RendererTest = test::UITest;

TEST_F(RendererTest, DrawRectDrawsInTheBoundsAndClearsNeedsDisplay) {
    Ref<RoundedView> view = makeView<RoundedView>(makeRect(30, 40, 100, 60));
    EXPECT_TRUE(view->needsDisplay());
    // The image covers the view's bounds rather than its frame, so the 30, 40 origin does not
    // shift any pixels.
    Ref<Image> image = Renderer::renderView(view.get());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 100);
    EXPECT_EQ(image->height(), 60);
    EXPECT_EQ(view->draws, 1);
    EXPECT_FALSE(view->needsDisplay());
    EXPECT_TRUE(near(pixelAt(image.get(), 50, 30), kRed));
    EXPECT_TRUE(near(pixelAt(image.get(), 50, 1), kRed));  // a straight edge
    EXPECT_TRUE(near(pixelAt(image.get(), 1, 1), kClear)); // cut by the corner
    // The opposite corner is cut the same way.
    EXPECT_TRUE(near(pixelAt(image.get(), 98, 58), kClear));
}

TEST_F(RendererTest, ScaleMultipliesThePixels) {
    Ref<View> view = colored(makeRect(0, 0, 10, 8), Color::whiteColor());
    // Scale 2 doubles each side, so pixel (19, 15) is the last one of a 20 by 16 image.
    Ref<Image> image = Renderer::renderView(view.get(), 2);
    EXPECT_EQ(image->width(), 20);
    EXPECT_EQ(image->height(), 16);
    EXPECT_EQ(image->scale(), 2.0f);
    EXPECT_TRUE(near(pixelAt(image.get(), 19, 15), kWhite));
}

TEST_F(RendererTest, TreeRules) {
    struct Case {
        const char* name;
        std::function<void(View* root, View* child)> setUp;
        Rgba8 atChild; // at (30, 30), inside the child
    };
    // The root is white over 0 to 100 and the red child covers 20 to 40, so (30, 30) shows the
    // child. It reads dimmed to alpha 128 under a half-transparent root, white when the child is
    // hidden or transparent, and clear when the root is hidden, since the holder draws nothing
    // itself.
    const Case cases[] = {
        {"plain", [](View*, View*) {}, kRed},
        {"half-transparent parent dims its child", [](View* root, View*) { root->setAlpha(0.5f); },
         Rgba8{255, 0, 0, 128}},
        {"hidden child is absent", [](View*, View* child) { child->setHidden(true); }, kWhite},
        {"hidden parent hides its subviews", [](View* root, View*) { root->setHidden(true); }, kClear},
        {"transparent child", [](View*, View* child) { child->setAlpha(0); }, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<View> root = colored(makeRect(0, 0, 100, 100), Color::whiteColor());
        Ref<View> child = colored(makeRect(20, 20, 20, 20), Color::redColor());
        root->addSubview(child.get());
        Ref<View> holder = makeView<View>(makeRect(0, 0, 100, 100));
        holder->addSubview(root.get());
        c.setUp(root.get(), child.get());
        Ref<Image> image = Renderer::renderView(holder.get());
        // A tolerance of 3 covers rounding of half alpha, 255 times 0.5.
        EXPECT_TRUE(near(pixelAt(image.get(), 30, 30), c.atChild, 3));
    }
}

TEST_F(RendererTest, TransformsAndClipping) {
    Ref<View> root = makeView<View>(makeRect(0, 0, 100, 100));
    // A 60 x 10 bar turned a quarter: upright through the middle.
    Ref<View> bar = colored(makeRect(20, 45, 60, 10), Color::redColor());
    // The bar turns about its center (50, 50) and ends up covering y 20 to 80, so (50, 25) is red
    // while (25, 50), once inside the flat bar, is now clear.
    bar->setTransform(affineTransformMakeRotation(float(M_PI / 2)));
    root->addSubview(bar.get());
    Ref<Image> image = Renderer::renderView(root.get());
    EXPECT_TRUE(near(pixelAt(image.get(), 50, 25), kRed));
    EXPECT_TRUE(near(pixelAt(image.get(), 25, 50), kClear));

    // A clipping parent cuts its child at its bounds; a non-clipping one does not.
    for (bool clips : {true, false}) {
        SCOPED_TRACE(clips);
        Ref<View> holder = makeView<View>(makeRect(0, 0, 100, 100));
        Ref<View> parent = makeView<View>(makeRect(0, 0, 50, 50));
        parent->setClipsToBounds(clips);
        parent->addSubview(colored(makeRect(25, 25, 50, 50), Color::redColor()).get());
        holder->addSubview(parent.get());
        Ref<Image> clipped = Renderer::renderView(holder.get());
        EXPECT_TRUE(near(pixelAt(clipped.get(), 40, 40), kRed));
        // The child spans 25 to 75. (40, 40) lies inside the 50-point parent either way, while
        // (60, 60) lies outside it and is red only without clipping.
        EXPECT_TRUE(near(pixelAt(clipped.get(), 60, 60), clips ? kClear : kRed));
    }
}

TEST_F(RendererTest, ScreenDrawsVisibleWindowsByLevel) {
    Ref<Window> low = makeView<Window>(Screen::mainScreen()->bounds());
    low->setBackgroundColor(Color::whiteColor().get());
    low->makeKeyAndVisible();
    Ref<Window> high = makeView<Window>(makeRect(0, 0, 100, 100));
    high->setBackgroundColor(Color::redColor().get());
    high->setWindowLevel(10);
    // Never made visible, so it is left out of the render even though it would cover the top-left
    // corner in blue.
    Ref<Window> hidden = makeView<Window>(makeRect(0, 0, 50, 50));
    hidden->setBackgroundColor(Color::blueColor().get());
    high->makeKeyAndVisible();
    low->makeKeyWindow(); // the key window does not decide the order; the level does

    Ref<Image> image = Renderer::renderScreen();
    // The signature must hold across a repeated render, and it changes once a window is hidden
    // even without a new render, so it follows window state directly.
    uint64_t before = Renderer::screenSignature();
    EXPECT_EQ(image->width(), 480);
    EXPECT_TRUE(near(pixelAt(image.get(), 20, 20), kRed));
    EXPECT_TRUE(near(pixelAt(image.get(), 200, 200), kWhite));
    Renderer::renderScreen();
    EXPECT_EQ(Renderer::screenSignature(), before) << "rendering again changes nothing shown";
    high->setHidden(true);
    EXPECT_NE(Renderer::screenSignature(), before);
}

TEST_F(RendererTest, ProgressViewFillsToItsProgress) {
    Ref<ProgressView> progress = make<ProgressView>();
    ASSERT_TRUE(progress->initWithProgressViewStyle(ProgressViewStyle::Default));
    progress->setFrame(makeRect(0, 0, 200, 9));
    progress->setProgress(0.5f);
    Ref<Image> image = Renderer::renderView(progress.get());
    fixtures::saveRender(image.get(), "progress-half");
    Rgba8 filled = pixelAt(image.get(), 50, 4), empty = pixelAt(image.get(), 150, 4);
    // Left of halfway the fill is clearly blue, at least 60 above red.
    EXPECT_GT(filled.b, filled.r + 60) << "blue fill left of the middle";
    EXPECT_GT(empty.r, 180) << "light track right of it";
    EXPECT_NEAR(empty.r, empty.b, 20);

    // Progress is clamped to 0 through 1, and NaN becomes 0.
    progress->setProgress(2);
    EXPECT_EQ(progress->progress(), 1.0f);
    progress->setProgress(NAN);
    EXPECT_EQ(progress->progress(), 0.0f);
}

TEST_F(RendererTest, AlertReadsBackWithTitleAndTwoButtons) {
    Ref<Window> main = makeView<Window>(Screen::mainScreen()->bounds());
    main->setBackgroundColor(Color::colorWithRed(0.2f, 0.6f, 0.3f, 1).get());
    main->makeKeyAndVisible();
    Ref<AlertView> alert = make<AlertView>();
    ASSERT_TRUE(alert->initWithTitle("Rate this game", "Enjoying it? Tell others with a rating.", nullptr,
                                     "No Thanks", {"Rate It!"}));
    alert->show();
    // Rendered at scale 2, so point coordinates are doubled below to find pixels.
    Ref<Image> image = Renderer::renderScreen(2);
    fixtures::saveRender(image.get(), "alert-two-buttons");

    Rect frame = alert->frame();
    // The alert's center at (240, 160) is the middle of a 480 by 320 screen.
    EXPECT_NEAR(rectMidX(frame), 240, 1);
    EXPECT_NEAR(rectMidY(frame), 160, 1);
    // White ink somewhere along the title's line.
    Rect title = alert->titleLabel()->convertRectToView(alert->titleLabel()->bounds(), nullptr);
    int whiteInk = 0;
    // Scans one pixel row through the title's middle, counting near-white pixels.
    for (int x = int(title.origin.x) * 2; x < int(rectMaxX(title)) * 2; ++x) {
        Rgba8 p = pixelAt(image.get(), x, int(rectMidY(title) * 2));
        if (p.r > 200 && p.g > 200 && p.b > 200) ++whiteInk;
    }
    EXPECT_GT(whiteInk, 10);
    // Two buttons side by side in one row, each showing its title.
    Button* cancel = alert->buttonAtIndex(0);
    Button* other = alert->buttonAtIndex(1);
    ASSERT_TRUE(cancel && other);
    EXPECT_EQ(cancel->frame().origin.y, other->frame().origin.y);
    EXPECT_LT(cancel->frame().origin.x, other->frame().origin.x);
    EXPECT_EQ(cancel->titleLabel()->text(), "No Thanks");
    // The dimmed game behind the alert, the panel's dark blue inside it.
    Rgba8 behind = pixelAt(image.get(), 20, 20);
    // The background's green was 0.6; behind the alert it must read below 70 percent of that
    // value.
    EXPECT_LT(behind.g, 0.6 * 255 * 0.7);
    // A point 20 points in from the panel's left edge and 2 points below the title, inside the
    // panel but clear of the text.
    Rgba8 panel = pixelAt(image.get(), int(frame.origin.x + 20) * 2, int(rectMaxY(title) + 2) * 2);
    EXPECT_GT(panel.b, panel.r);
}

TEST_F(RendererTest, RenderingOffTheMainThreadIsAnAssertion) {
    Ref<View> view = makeView<View>(makeRect(0, 0, 10, 10));
    std::string forView, forScreen;
    // Both render calls run on a spawned thread, and assertionMessage returns the text of the
    // assertion each one raises there.
    std::thread([&] {
        forView = test::assertionMessage([&] { Renderer::renderView(view.get()); });
        forScreen = test::assertionMessage([] { Renderer::renderScreen(); });
    }).join();
    EXPECT_EQ(forView, "renderView: rendering belongs to the main thread");
    EXPECT_EQ(forScreen, "renderScreen: rendering belongs to the main thread");
}

} // namespace renderer_test
