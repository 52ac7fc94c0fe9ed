/*
 * Drives synthetic touches through a window holding two side-by-side pads and checks how touch
 * input is routed and reported. The fixture builds a 480 by 320 key window. Its left half is a pad
 * that takes one finger at a time, and its right half is a pad with multiple touch enabled. Each
 * pad records every phase call with its touch count, the touch locations and previous locations in
 * its own coordinates, and the event's total touch count. Each test presses, moves, lifts, taps or
 * cancels fingers by index through the base fixture's driver and clock, then compares the recorded
 * lists.
 */
#include "platform/ui/TouchInput.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"

namespace touch_input_test {

using namespace platform;

// Records what it is sent: one entry per call, "phase:count".
struct Pad : View {
    void touchesBegan(const TouchSet& t, Event* e) override { record("began", t, e); }
    void touchesMoved(const TouchSet& t, Event* e) override { record("moved", t, e); }
    void touchesEnded(const TouchSet& t, Event* e) override { record("ended", t, e); }
    void touchesCancelled(const TouchSet& t, Event* e) override { record("cancelled", t, e); }
    // Appends one calls entry per call but one locations and one previous entry per touch in the
    // set, so locations and previous stay aligned with each other, not with calls.
    void record(const char* phase, const TouchSet& touches, Event* event) {
        calls.push_back(std::string(phase) + ":" + std::to_string(touches.count()));
        for (const Ref<Touch>& touch : touches) {
            locations.push_back(touch->locationInView(this));
            previous.push_back(touch->previousLocationInView(this));
        }
        // Counts the touches the whole event carries, not just this set; in the multi-finger test
        // this reads 2 while only one finger moves.
        allTouches.push_back(static_cast<int>(event->allTouches().count()));
    }
    std::vector<std::string> calls;
    std::vector<Point> locations, previous;
    std::vector<int> allTouches;
};

class TouchInputTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The window sits at 0,0, so window and screen points coincide here: the left pad covers x
        // 0 to 239 and the right pad x 240 to 479.
        window = makeView<Window>(makeRect(0, 0, 480, 320));
        window->makeKeyAndVisible();
        left = makeView<Pad>(makeRect(0, 0, 240, 320));
        right = makeView<Pad>(makeRect(240, 0, 240, 320));
        // Only the right pad takes a second finger; the left pad keeps the default, which a later
        // test shows accepts one finger at a time.
        right->setMultipleTouchEnabled(true);
        window->addSubview(left.get());
        window->addSubview(right.get());
    }

    Ref<Window> window;
    Ref<Pad> left, right;
};

TEST_F(TouchInputTest, ATouchStaysWithTheViewItBeganIn) {
    double start = clock.now();
    Ref<Touch> touch = touches.down(Point{100, 50});
    EXPECT_EQ(touch->view(), left.get());
    EXPECT_EQ(touch->window(), window.get());
    EXPECT_EQ(touch->phase(), TouchPhase::Began);
    // The driver stamps the began touch one frame, 1/60, after the clock reading taken above.
    EXPECT_DOUBLE_EQ(touch->timestamp(), start + 1.0 / 60);
    touches.move(Point{300, 60}); // over the other view now
    touches.up(Point{310, 70});
    EXPECT_EQ(touch->phase(), TouchPhase::Ended);
    EXPECT_EQ(left->calls, (std::vector<std::string>{"began:1", "moved:1", "ended:1"}));
    EXPECT_TRUE(right->calls.empty());
    EXPECT_EQ(left->locations, (std::vector<Point>{{100, 50}, {300, 60}, {310, 70}}));
    // The previous location lags one event behind; on began it equals the current point, so 100,50
    // appears twice.
    EXPECT_EQ(left->previous, (std::vector<Point>{{100, 50}, {100, 50}, {300, 60}}));
    // Locations in another view and in the window.
    EXPECT_EQ(touch->locationInView(right.get()), (Point{70, 70}));
    // The right pad's origin is x 240, so the window point 310,70 is 70,70 in it; a null view
    // gives window coordinates unchanged.
    EXPECT_EQ(touch->locationInView(nullptr), (Point{310, 70}));
}

TEST_F(TouchInputTest, TapsCountUpWhenQuickAndClose) {
    struct Case {
        const char* name;
        double pause;
        Point second;
        int tapCount;
    };
    // Each case taps 100,50, waits, then taps again: 0.1 apart and 5 points away counts 2, while
    // 0.4 apart or 40 points away starts over at 1.
    const Case cases[] = {
        {"quick and close", 0.1, {105, 52}, 2},
        {"too slow", 0.4, {100, 50}, 1},
        {"too far", 0.1, {140, 50}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock.advance(10); // nothing to follow
        EXPECT_EQ(touches.tap(Point{100, 50})->tapCount(), 1);
        clock.advance(c.pause);
        EXPECT_EQ(touches.tap(c.second)->tapCount(), c.tapCount);
    }
    clock.advance(10);
    // With no clock advance between them, three taps chain to a count of 3, so the count keeps
    // rising past 2.
    touches.tap(Point{100, 50});
    touches.tap(Point{100, 50});
    EXPECT_EQ(touches.tap(Point{100, 50})->tapCount(), 3);
}

TEST_F(TouchInputTest, SeveralFingersOnAMultipleTouchView) {
    Ref<Touch> a = touches.down(Point{300, 10}, 0);
    Ref<Touch> b = touches.down(Point{400, 10}, 1);
    // Only b changed in this event, so a, already down, reports Stationary.
    EXPECT_EQ(a->phase(), TouchPhase::Stationary);
    touches.move(Point{300, 20}, 0);
    EXPECT_EQ(b->phase(), TouchPhase::Stationary);
    touches.up(0);
    touches.up(1);
    EXPECT_EQ(right->calls,
              (std::vector<std::string>{"began:1", "began:1", "moved:1", "ended:1", "ended:1"}));
    // a's began sees 1 touch, b's began 2, a's move 2, a's end still 2 because the ending touch is
    // counted, and b's end 1.
    EXPECT_EQ(right->allTouches, (std::vector<int>{1, 2, 2, 2, 1}));
    EXPECT_EQ(touches.input().fingersDown(), 0);
}

TEST_F(TouchInputTest, AViewWithoutMultipleTouchGetsOnlyItsFirstFinger) {
    Ref<Touch> first = touches.down(Point{10, 10}, 0);
    Ref<Touch> second = touches.down(Point{20, 10}, 1);
    EXPECT_EQ(first->view(), left.get());
    // The left pad lacks multiple touch, so the second finger is bound to no view and its move and
    // up reach no pad.
    EXPECT_EQ(second->view(), nullptr);
    touches.move(Point{30, 10}, 1);
    touches.up(1);
    touches.up(0);
    EXPECT_EQ(left->calls, (std::vector<std::string>{"began:1", "ended:1"}));
    // Once the first finger is up, a new one is taken.
    EXPECT_EQ(touches.down(Point{20, 10}, 1)->view(), left.get());
}

TEST_F(TouchInputTest, CancelAllCancelsEveryFingerDown) {
    touches.down(Point{10, 10}, 0);
    touches.down(Point{300, 10}, 1);
    touches.cancelAll();
    // Each pad gets one cancelled call for its own finger, and the input's finger count drops to
    // 0.
    EXPECT_EQ(left->calls.back(), "cancelled:1");
    EXPECT_EQ(right->calls.back(), "cancelled:1");
    EXPECT_EQ(touches.input().fingersDown(), 0);
    EXPECT_FALSE(touches.up(0)); // nothing left to lift
}

TEST_F(TouchInputTest, FingersOutsideEveryWindowOrOutOfOrderAreIgnored) {
    // x 500 lies past the window's 480 width, so no window is hit and down returns false.
    EXPECT_FALSE(touches.down(Point{500, 10}));
    // With no finger down, move and up have nothing to act on and return false.
    EXPECT_FALSE(touches.move(Point{10, 10}));
    EXPECT_FALSE(touches.up(Point{10, 10}));
    EXPECT_TRUE(touches.down(Point{10, 10}));
    EXPECT_FALSE(touches.input().down(0, Point{12, 10})); // down twice
    window->setHidden(true);
    // A hidden window takes no touches, even inside its frame.
    EXPECT_FALSE(touches.down(Point{10, 10}, 1));
    // Only the one accepted down reached the left pad.
    EXPECT_EQ(left->calls, (std::vector<std::string>{"began:1"}));
}

TEST_F(TouchInputTest, TouchesGoToTheWindowUnderTheFinger) {
    // The alert spans x 100 to 199 and y 100 to 149 at level 1; the tap at 150,110 lies inside
    // both windows and the test expects the alert to win.
    Ref<Window> alert = makeView<Window>(makeRect(100, 100, 100, 50));
    alert->setWindowLevel(1);
    alert->setHidden(false);
    Ref<Pad> button = makeView<Pad>(makeRect(0, 0, 100, 50));
    alert->addSubview(button.get());
    Ref<Touch> touch = touches.tap(Point{150, 110});
    EXPECT_EQ(touch->window(), alert.get());
    EXPECT_EQ(button->calls, (std::vector<std::string>{"began:1", "ended:1"}));
    // 150,110 minus the alert's origin 100,100 gives 50,10 in the button, which sits at the
    // alert's own origin.
    EXPECT_EQ(button->locations.front(), (Point{50, 10}));
    EXPECT_TRUE(left->calls.empty());
}

} // namespace touch_input_test
