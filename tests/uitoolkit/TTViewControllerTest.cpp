/*
 * Tests TTViewController. The tests cover the default view's frame and colour from the global
 * style sheet, the full-screen frame, layouts loaded by nib name, request queue suspension while
 * the screen appears, and release of records left by gone controllers. The fixture installs Sheet
 * with colours of its own and purges the main request queue in SetUp. TearDown removes the sheet,
 * purges the queue again and runs a collection so no test sees another's state.
 */
#include "uitoolkit/ui/TTViewController.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/ui/Screen.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/ui/TTScreenMetrics.h"

namespace tt_view_controller_test {

using namespace platform;

// Turns a colour into its components so EXPECT_EQ can compare them; a null colour yields an array
// of zeros.
std::array<float, 4> rgba(const Color* c) {
    return c ? std::array<float, 4>{c->red(), c->green(), c->blue(), c->alpha()} : std::array<float, 4>{};
}

// A sheet of its own colours, to tell them from anyone's defaults.
struct Sheet : TTDefaultStyleSheet {
    Ref<Color> navigationBarTintColor() override { return Color::colorWithRed(0.1f, 0.2f, 0.3f, 1); }
    Ref<Color> backgroundColor() override { return Color::colorWithRed(0.4f, 0.5f, 0.6f, 1); }
};

class TTViewControllerTest : public test::UITest {
protected:
    void SetUp() override {
        test::UITest::SetUp();
        TTURLRequestQueue::purgeMainQueue();
        // The sheet must be in place before a test creates its controller, since the tint and
        // background come from it.
        TTStyleSheet::setGlobalStyleSheet(make<Sheet>().get());
    }
    void TearDown() override {
        TTStyleSheet::setGlobalStyleSheet(nullptr);
        TTURLRequestQueue::purgeMainQueue();
        TTViewController::doGarbageCollection();
        test::UITest::TearDown();
    }
};

TEST_F(TTViewControllerTest, TheStyleSheetTintsTheBarAndColoursTheDefaultView) {
    auto screen = make<TTViewController>();
    EXPECT_EQ(rgba(screen->navigationBarTintColor()), (std::array<float, 4>{0.1f, 0.2f, 0.3f, 1}));

    View* view = screen->view();
    EXPECT_EQ(view->frame(), TTNavigationFrame());
    // The literal pins the size as well, since TTNavigationFrame alone would agree with any value.
    EXPECT_EQ(view->frame(), makeRect(0, 0, 480, 267));
    EXPECT_EQ(view->autoresizingMask(), 18u) << "flexible width and height";
    EXPECT_TRUE(view->autoresizesSubviews());
    EXPECT_EQ(rgba(view->backgroundColor()), (std::array<float, 4>{0.4f, 0.5f, 0.6f, 1}));
}

TEST_F(TTViewControllerTest, AFullScreenControllerCoversTheScreen) {
    auto screen = make<TTViewController>();
    screen->setWantsFullScreenLayout(true);
    // The full-screen frame is the whole screen bounds, 480 by 320 here.
    EXPECT_EQ(screen->view()->frame(), TTScreenBounds());
    EXPECT_EQ(screen->view()->frame(), makeRect(0, 0, 480, 320));
}

TEST_F(TTViewControllerTest, ANibNameLoadsItsLayoutInsteadOfTheDefaultView) {
    fixtures::TempSandbox sandbox;
    // The bundle file gives a size of {100, 50} and no views; initWithNibName loads it in place of
    // the default view.
    sandbox.addBundleFile("Plain.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>size</key><string>{100, 50}</string><key>views</key><array/></dict></plist>)");
    auto screen = make<TTViewController>();
    screen->initWithNibName("Plain", nullptr);
    EXPECT_EQ(screen->view()->frame(), makeRect(0, 0, 100, 50));
    EXPECT_EQ(screen->view()->backgroundColor(), nullptr) << "the layout's own look";
}

TEST_F(TTViewControllerTest, TheRequestQueueWaitsWhileTheScreenAnimatesIn) {
    auto screen = make<TTViewController>();
    TTURLRequestQueue* queue = TTURLRequestQueue::mainQueue();
    // The queue is suspended from viewWillAppear until viewDidAppear.
    screen->viewWillAppear(true);
    EXPECT_TRUE(queue->suspended());
    screen->viewDidAppear(true);
    EXPECT_FALSE(queue->suspended());
}

TEST_F(TTViewControllerTest, GarbageCollectionLetsGoOfWhatGoneControllersHeld) {
    Weak<ViewController> popup;
    {
        // A platform controller does not forget its records as it goes.
        auto plain = make<ViewController>();
        auto shown = make<TTViewController>();
        popup = shown.get();
        setPopupViewController(plain.get(), shown.get());
        setOriginalNavigatorURL(plain.get(), "tt://plain");
    }
    ASSERT_TRUE(popup.get()) << "held until collected";
    // The collection drops the popup record of the released plain controller, and with it the last
    // hold on shown.
    TTViewController::doGarbageCollection();
    EXPECT_FALSE(popup.get());
}

} // namespace tt_view_controller_test
