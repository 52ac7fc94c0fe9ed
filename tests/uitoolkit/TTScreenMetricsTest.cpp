#include "uitoolkit/ui/TTScreenMetrics.h"

#include <gtest/gtest.h>

#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "tests/support/TouchDriver.h"

namespace tt_screen_metrics_test {

using namespace platform;

// Stands in for the global navigator.
struct Navigator : Object, TTNavigatorQueries {
    // Never reports a delay, and returns visible as the visible controller; it is null until a
    // test sets it.
    bool isDelayed() override { return false; }
    ViewController* visibleViewController() override { return visible.get(); }
    Ref<ViewController> visible;
};

class TTScreenMetricsTest : public test::UITest {
protected:
    void TearDown() override {
        // Clears the global navigator queries, so a navigator set in one test cannot reach the
        // next.
        TTSetGlobalNavigatorQueries(nullptr);
        test::UITest::TearDown();
    }
    static void setOrientation(int orientation) {
        Application::sharedApplication()->setStatusBarOrientation(
            static_cast<InterfaceOrientation>(orientation));
    }
    // Switching the idiom to pad is what makes TTIsPad true and widens the supported orientations.
    static void usePad() { Device::currentDevice()->setUserInterfaceIdiom(UserInterfaceIdiom::Pad); }
};

TEST_F(TTScreenMetricsTest, PerOrientationFigures) {
    struct Case {
        int orientation;
        float toolbar, keyboard;
        bool onPhone;
        float angle; // 0: the identity
    };
    // Each orientation pairs toolbar 44 with keyboard 216, or toolbar 33 with keyboard 160. An
    // angle of 0 expects the identity transform, and any other angle expects a rotation by that
    // many radians.
    const Case cases[] = {
        {0, 33, 160, false, 0},         {1, 44, 216, true, 0},         {2, 44, 216, false, -3.1415927f},
        {3, 33, 160, true, 1.5707964f}, {4, 33, 160, true, 4.712389f}, {5, 33, 160, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        auto o = static_cast<InterfaceOrientation>(c.orientation);
        EXPECT_EQ(TTToolbarHeightForOrientation(o), c.toolbar);
        EXPECT_EQ(TTKeyboardHeightForOrientation(o), c.keyboard);
        EXPECT_EQ(TTIsSupportedOrientation(o), c.onPhone);
        AffineTransform expected =
            c.angle == 0 ? AffineTransformIdentity : affineTransformMakeRotation(c.angle);
        EXPECT_EQ(TTRotateTransformForOrientation(o), expected);
    }
    EXPECT_FALSE(TTIsPad());
    usePad();
    EXPECT_TRUE(TTIsPad());
    // On a pad, 0 through 4 are all supported, including 0 and 2, which the phone case rejects.
    for (int o : {0, 1, 2, 3, 4})
        EXPECT_TRUE(TTIsSupportedOrientation(static_cast<InterfaceOrientation>(o)))
            << "a pad turns every way";
}

TEST_F(TTScreenMetricsTest, BarsAndFramesFollowTheInterfaceOrientation) {
    struct Case {
        int orientation;
        Size screen;
        bool statusBarHidden;
        float status, bars, toolbar, keyboard;
        Rect screenBounds, navigation, toolbarNavigation, keyboardNavigation;
    };
    // In case 1 the bars are the status bar 20 plus the toolbar 44, 64 in all. The navigation
    // frame is 480 − 64 = 416 high, which less the toolbar 44 is 372 and less the keyboard 216 is
    // 200. With the status bar hidden (case 4) the bars are only the toolbar, so 320 − 33 = 287.
    const Case cases[] = {
        {1,
         {320, 480},
         false,
         20,
         64,
         44,
         216,
         makeRect(0, 0, 320, 480),
         makeRect(0, 0, 320, 416),
         makeRect(0, 0, 320, 372),
         makeRect(0, 0, 320, 200)},
        {3,
         {480, 320},
         false,
         20,
         53,
         33,
         160,
         makeRect(0, 0, 480, 320),
         makeRect(0, 0, 480, 267),
         makeRect(0, 0, 480, 234),
         makeRect(0, 0, 480, 107)},
        {4,
         {480, 320},
         true,
         0,
         33,
         33,
         160,
         makeRect(0, 0, 480, 320),
         makeRect(0, 0, 480, 287),
         makeRect(0, 0, 480, 254),
         makeRect(0, 0, 480, 127)},
        {2,
         {320, 480},
         true,
         0,
         44,
         44,
         216,
         makeRect(0, 0, 320, 480),
         makeRect(0, 0, 320, 436),
         makeRect(0, 0, 320, 392),
         makeRect(0, 0, 320, 220)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        setOrientation(c.orientation);
        Application::sharedApplication()->setStatusBarHidden(c.statusBarHidden);
        // The screen's bounds are set to match the case, and the next test shows that
        // TTScreenBounds turns them to the interface orientation anyway.
        Screen::mainScreen()->setBounds(Rect{{0, 0}, c.screen});
        EXPECT_EQ(int(TTInterfaceOrientation()), c.orientation);
        EXPECT_EQ(TTStatusHeight(), c.status);
        EXPECT_EQ(TTBarsHeight(), c.bars);
        EXPECT_EQ(TTToolbarHeight(), c.toolbar);
        EXPECT_EQ(TTKeyboardHeight(), c.keyboard);
        EXPECT_EQ(TTScreenBounds(), c.screenBounds);
        EXPECT_EQ(TTNavigationFrame(), c.navigation);
        EXPECT_EQ(TTToolbarNavigationFrame(), c.toolbarNavigation);
        EXPECT_EQ(TTKeyboardNavigationFrame(), c.keyboardNavigation);
    }
}

TEST_F(TTScreenMetricsTest, TheScreenBoundsTurnWithTheInterfaceWhateverWayTheScreenIsSet) {
    Screen::mainScreen()->setBounds(makeRect(0, 0, 320, 480));
    // The screen is set 320 by 480 but orientation 3 reads as 480 by 320, and the reverse setting
    // with orientation 1 reads as 320 by 480.
    setOrientation(3);
    EXPECT_EQ(TTScreenBounds(), makeRect(0, 0, 480, 320));
    Screen::mainScreen()->setBounds(makeRect(0, 0, 480, 320));
    setOrientation(1);
    EXPECT_EQ(TTScreenBounds(), makeRect(0, 0, 320, 480));
}

TEST_F(TTScreenMetricsTest, AnUnknownStatusBarOrientationAsksTheNavigatorsVisibleController) {
    // Orientation 0 is the unknown one here, and with no navigator or no visible controller it
    // falls back to Portrait.
    setOrientation(0);
    EXPECT_EQ(TTInterfaceOrientation(), InterfaceOrientation::Portrait) << "no navigator";
    Ref<Navigator> navigator = make<Navigator>();
    TTSetGlobalNavigatorQueries(navigator.get());
    EXPECT_EQ(TTInterfaceOrientation(), InterfaceOrientation::Portrait) << "nothing visible";

    struct Landscape : ViewController {
        bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation) override { return true; }
    };
    navigator->visible = make<Landscape>();
    // Once the visible controller has rotated, its LandscapeLeft is used, and the toolbar height
    // follows it to 33.
    navigator->visible->rotateToInterfaceOrientation(InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(TTInterfaceOrientation(), InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(TTToolbarHeight(), 33);

    setOrientation(1);
    EXPECT_EQ(TTInterfaceOrientation(), InterfaceOrientation::Portrait) << "a known status bar wins";

    setOrientation(0);
    // The test holds the only reference to the navigator, so dropping it leaves the global queries
    // null.
    navigator = nullptr;
    EXPECT_EQ(TTGlobalNavigatorQueries(), nullptr) << "a navigator gone reads as none";
    EXPECT_EQ(TTInterfaceOrientation(), InterfaceOrientation::Portrait);
}

} // namespace tt_screen_metrics_test
