// The link: its action and the touches it takes, the highlight while pressed, and a tap opening its URL
// through the navigator.
#include "uitoolkit/ui/TTLink.h"

#include <gtest/gtest.h>

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/style/TTStyleSheet.h"
#include "uitoolkit/ui/TTViewControllerAdditions.h"
#include "uitoolkit/ui/TTNavigator.h"

namespace tt_link_test {

using namespace platform;

// An empty controller subclass, registered under a name so the URL map can create it and a test
// can recognize it with dynamic_cast.
class Opened : public ViewController {};

class TTLinkTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The main request queue is purged here and again in TearDown, so requests from one test
        // do not carry into the next.
        TTURLRequestQueue::purgeMainQueue();
        opened = ClassRegistry::shared().define<Opened>("TLOpened").get();
        window = makeView<Window>(Screen::mainScreen()->bounds());
        under = makeView<View>(makeRect(0, 0, 300, 300));
        link = makeView<TTLink>(makeRect(100, 100, 80, 20)); // screen 100...180 x 100...120
        window->addSubview(under.get());
        under->addSubview(link.get());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window = nullptr;
        // The navigator's controllers are removed and the global navigator is cleared before
        // garbage collection runs, and the registered class is removed only after that.
        if (TTBaseNavigator* navigator = TTBaseNavigator::globalNavigator())
            navigator->removeAllViewControllers();
        TTBaseNavigator::setGlobalNavigator(nullptr);
        doNavigatorGarbageCollection();
        doCommonGarbageCollection();
        ClassRegistry::shared().remove("TLOpened");
        TTURLRequestQueue::purgeMainQueue();
        UITest::TearDown();
    }
    TTNavigator* mappedNavigator() {
        TTNavigator* navigator = TTNavigator::navigator();
        navigator->URLMap()->fromToViewController("tt://opened", opened);
        return navigator;
    }

    Class* opened = nullptr;
    Ref<Window> window;
    Ref<View> under;
    Ref<TTLink> link;
};

TEST_F(TTLinkTest, WithoutAnActionItTakesNoTouches) {
    // With no URL the link takes no touches, so a hit at (140, 110) inside it falls through to the
    // view underneath.
    EXPECT_FALSE(link->isUserInteractionEnabled());
    EXPECT_EQ(window->hitTest(Point{140, 110}, nullptr), under.get());
    link->setURL("tt://opened");
    // Setting a URL creates an animated URL action and turns touches on.
    EXPECT_TRUE(link->isUserInteractionEnabled());
    EXPECT_EQ(link->URL(), "tt://opened");
    ASSERT_TRUE(link->URLAction());
    EXPECT_TRUE(link->URLAction()->animated());
    EXPECT_EQ(window->hitTest(Point{140, 110}, nullptr), link.get());
    // Clearing the action also empties the URL and turns touches off again.
    link->setURLAction(nullptr);
    EXPECT_EQ(link->URL(), "");
    EXPECT_EQ(window->hitTest(Point{140, 110}, nullptr), under.get());
}

TEST_F(TTLinkTest, ATapOpensItsURLThroughTheNavigator) {
    TTNavigator* navigator = mappedNavigator();
    link->setURL("tt://opened");
    touches.down({140, 110});
    // Pressing the link creates a highlight view that covers its bounds, uses the
    // "linkHighlighted" style and takes no touches itself.
    ASSERT_TRUE(link->highlightView());
    EXPECT_FALSE(link->highlightView()->isHidden());
    EXPECT_EQ(link->highlightView()->frame(), makeRect(0, 0, 80, 20));
    EXPECT_EQ(link->highlightView()->style(),
              TTStyleSheet::globalStyleSheet()->styleWithSelector("linkHighlighted").get());
    EXPECT_FALSE(link->highlightView()->isUserInteractionEnabled());
    // Nothing is opened while the finger is still down.
    EXPECT_FALSE(navigator->visibleViewController());
    touches.up();
    EXPECT_TRUE(link->highlightView()->isHidden());
    // Releasing hides the highlight and shows an Opened controller through the navigator.
    EXPECT_TRUE(dynamic_cast<Opened*>(navigator->visibleViewController()));
}

TEST_F(TTLinkTest, DraggingOffUnhighlightsAndOpensNothing) {
    TTNavigator* navigator = mappedNavigator();
    link->setURL("tt://opened");
    touches.down({140, 110});
    // (150, 115) is still inside the link's screen area of 100...180 x 100...120.
    touches.move({150, 115});
    EXPECT_TRUE(link->isHighlighted()) << "still inside";
    // Just outside: within the control's usual slop, yet the link lets go.
    touches.move({150, 125});
    EXPECT_FALSE(link->isHighlighted());
    EXPECT_TRUE(link->highlightView()->isHidden());
    // Leaving the link also ends tracking, so the later move back inside does not restart it.
    EXPECT_FALSE(link->isTracking());
    touches.move({150, 112});
    EXPECT_FALSE(link->isHighlighted()) << "coming back does not press it again";
    touches.up();
    // A release after leaving the link opens nothing.
    EXPECT_FALSE(navigator->visibleViewController());
}

} // namespace tt_link_test
