/*
 * Tests the progress overlay's lifecycle, layout, indicator modes and drawing inside a key window
 * sized to the main screen. SetUp makes the overlay for that window, adds it, sets a recorder as
 * delegate to log when hides complete, and runs one main-loop pass because the indicator is built
 * there. Background work is modelled by Task, which blocks until the test releases it, so a test
 * can keep a task open across grace and minimum-show timers and then wait for the clean-up it
 * posts to the main loop. All timing uses the test clock stepped by advance.
 */
#include "ClassesUIKit/QuibProgressHUD.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ClassesUIKit/ZQRoundProgressView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/Window.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"

namespace quib_progress_hud_test {

using namespace platform;
using fixtures::pixelAt;

// Stores the test clock reading at every hudWasHidden call, so the size tells how many hides
// completed and the values tell when.
struct HiddenRecorder : Object, QuibProgressHUDDelegate {
    void hudWasHidden() override { times.push_back(Clock::now()); }
    std::vector<double> times;
};

// A task that runs until the test lets it end.
struct Task : Object {
    // Runs on the overlay's worker: it stores the argument, signals that it has started, then
    // blocks until release; with fail set it throws after release so the overlay's failure path
    // runs.
    void run(Object* argument) {
        std::unique_lock<std::mutex> lock(mutex);
        got = argument;
        ran = true;
        changed.notify_all();
        // The predicate covers spurious wakeups and a release that came before the wait began.
        changed.wait(lock, [this] { return released; });
        if (fail) throw Exception("TaskFailed", "the task gave up");
    }
    // Sets the flag under the lock so the waiting run cannot miss it between its check and its
    // wait.
    void release() {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false, ran = false, fail = false;
    Object* got = nullptr;
};

class QuibProgressHUDTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        window = makeView<Window>(Screen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        hud = make<QuibProgressHUD>();
        ASSERT_TRUE(hud->initWithWindow(window.get()));
        window->addSubview(hud.get());
        hud->setDelegate(recorder.get());
        RunLoop::main().runOnce(); // the indicator is built on the main loop's next pass
    }
    void TearDown() override {
        hud = nullptr;
        window = nullptr;
        UITest::TearDown();
    }
    void advance(double seconds) {
        clock.advance(seconds);
        RunLoop::main().runOnce();
    }
    // Lets the task end and runs the main loop until the clean-up it sends has run.
    void finish(Task* task) {
        task->release();
        // Waits, bounded by 10, for taskInProgress to clear, which the posted clean-up does; a
        // timeout fails the expectation instead of hanging.
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return !hud->taskInProgress(); }, 10));
    }
    // Counts spinner and pie subviews, so an old indicator left behind by a mode change shows up
    // as a count above 1.
    int indicatorsInTree() const {
        int n = 0;
        for (const Ref<View>& subview : hud->subviews())
            n += dynamic_cast<ActivityIndicatorView*>(subview.get()) ||
                 dynamic_cast<ZQRoundProgressView*>(subview.get());
        return n;
    }

    Ref<Window> window;
    Ref<QuibProgressHUD> hud;
    Ref<HiddenRecorder> recorder = make<HiddenRecorder>();
};

// The frame is checked exactly; the overlay starts transparent and not opaque, in indeterminate
// mode, with a large white spinner already animating.
TEST_F(QuibProgressHUDTest, StartsHiddenAsACentredBoxWithItsDefaults) {
    EXPECT_EQ(hud->frame(), makeRect(165, 97, 150, 125));
    EXPECT_EQ(hud->alpha(), 0);
    EXPECT_FALSE(hud->isOpaque());
    EXPECT_EQ(hud->mode(), QuibProgressHUDModeIndeterminate);
    EXPECT_FLOAT_EQ(hud->opacity(), 0.9f);
    EXPECT_EQ(hud->labelFont()->pointSize(), 22);
    EXPECT_EQ(hud->detailsLabelFont()->pointSize(), 16);
    auto* spinner = dynamic_cast<ActivityIndicatorView*>(hud->indicator());
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->activityIndicatorViewStyle(), ActivityIndicatorViewStyle::WhiteLarge);
}

// initWithView on null throws a platform Exception with this name and reason; ADD_FAILURE marks
// the case where nothing is thrown.
TEST_F(QuibProgressHUDTest, ANullViewRaisesTheNamedException) {
    Ref<QuibProgressHUD> none = make<QuibProgressHUD>();
    try {
        none->initWithView(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), "QuibProgressHUDViewIsNillException");
        EXPECT_EQ(e.reason(), "The view used in the QuibProgressHUD initializer is nil.");
    }
}

// With a grace time of 0.5, a task ended at 0.2 is cleaned up before the grace timer fires at 0.5,
// so alpha stays 0 and the delegate is never told; a second task still running at 0.5 brings the
// overlay up at that moment.
TEST_F(QuibProgressHUDTest, ATaskEndingWithinTheGraceTimeNeverShowsTheOverlay) {
    hud->setGraceTime(0.5f);
    Ref<Task> task = make<Task>();
    Ref<Object> argument = make<Object>();
    hud->showWhileExecuting(SEL(Task, run), task.get(), argument.get(), true);
    EXPECT_TRUE(hud->taskInProgress());
    EXPECT_EQ(hud->alpha(), 0);
    advance(0.2);
    finish(task.get());
    EXPECT_EQ(task->got, argument.get());
    advance(0.3); // the grace timer fires and finds no task
    advance(1);
    EXPECT_EQ(hud->alpha(), 0);
    EXPECT_TRUE(recorder->times.empty());
    // A retain count of 1 means only this test's Ref still holds the argument once the clean-up
    // has run.
    EXPECT_EQ(argument->retainCount(), 1u) << "the task's object is let go at the clean-up";

    // A task still running when the grace time is up shows the overlay then.
    Ref<Task> longer = make<Task>();
    hud->showWhileExecuting(SEL(Task, run), longer.get(), nullptr, false);
    // 0.49 and then 0.01 bracket the 0.5 grace time, showing the overlay appears at 0.5 and not
    // before.
    advance(0.49);
    EXPECT_EQ(hud->alpha(), 0);
    advance(0.01);
    EXPECT_EQ(hud->alpha(), 1);
    finish(longer.get());
    EXPECT_EQ(hud->alpha(), 0) << "a hide without animation is at once";
    EXPECT_EQ(recorder->times.size(), 1u);
}

// Shown at 0 and hidden at 0.3 with a minimum of 1, the hide waits on a timer until 1 and then
// fades; at 1.39 nothing is reported and at 1.4 alpha is 0 and the delegate is called, so the fade
// here takes 0.4.
TEST_F(QuibProgressHUDTest, TheMinimumShowTimeHoldsAHideBackThenItFades) {
    hud->setMinShowTime(1);
    double start = Clock::now();
    hud->show(true);
    EXPECT_EQ(hud->alpha(), 1);
    EXPECT_EQ(hud->showStarted(), start);
    advance(0.3);
    hud->hide(true);
    EXPECT_TRUE(hud->minShowTimer());
    advance(0.69);
    EXPECT_EQ(hud->alpha(), 1);
    advance(0.01);
    EXPECT_FLOAT_EQ(hud->alpha(), QuibProgressHUD::kFadeOutAlpha) << "fading from 1 s on";
    EXPECT_FALSE(hud->isFinished());
    advance(0.39);
    EXPECT_TRUE(recorder->times.empty());
    advance(0.01);
    EXPECT_EQ(hud->alpha(), 0);
    EXPECT_TRUE(hud->isFinished());
    ASSERT_EQ(recorder->times.size(), 1u);
    EXPECT_NEAR(recorder->times[0] - start, 1.4, 1e-9);

    // A second hide finds nothing shown and must not call the delegate again.
    hud->hide(true); // already hidden: nothing
    advance(1);
    EXPECT_EQ(recorder->times.size(), 1u);
}

// A show 0.2 into the fade-out stops the hide from completing: alpha goes back to 1 and no hide is
// reported.
TEST_F(QuibProgressHUDTest, AShowDuringTheFadeOutKeepsTheOverlayUp) {
    hud->show(true);
    hud->hide(true);
    advance(0.2);
    hud->show(true);
    advance(1);
    EXPECT_EQ(hud->alpha(), 1);
    EXPECT_TRUE(recorder->times.empty());
}

// The box is at least 77 square, widens to the label's width plus 40 up to 110, and grows by each
// laid-out line's height plus 4; the indicator moves up by each line's half height plus 2,
// floored, from y 44, which is (125 - 37) / 2 with no text.
TEST_F(QuibProgressHUDTest, LayoutOfTheBoxLabelsAndIndicator) {
    Ref<Font> bold22 = Font::boldSystemFontOfSize(22), bold16 = Font::boldSystemFontOfSize(16);
    Size wait = sizeWithFont("Wait", bold22.get());
    Size line = sizeWithFont("Fetching the latest", bold16.get());
    Size soon = sizeWithFont("Soon", bold16.get());
    // A short label makes the box its width plus 40, never narrower than 77.
    float labelBox = std::max(77.0f, wait.width + 40);
    // These asserts pin the fixture texts to the sides of the 110 limit the cases depend on.
    ASSERT_LT(wait.width, 110);
    ASSERT_GT(line.width, 110);
    ASSERT_GT(sizeWithFont("Downloading levels", bold22.get()).width, 110);
    struct Case {
        const char *label, *details;
        float width, height; // of the box
        float labelWidth;    // 0: no label laid out
        float detailsWidth;  // 0: no details laid out
        float indicatorY;
    } cases[] = {
        {"", "", 77, 77, 0, 0, 44},
        {"", "Fetching the latest", 77, 77, 0, 0, 44}, // details alone: only the indicator
        {"Wait", "", labelBox, 77 + wait.height + 4, wait.width, 0, 44 - std::floor(wait.height / 2 + 2)},
        {"Downloading levels", "", 110, 77 + wait.height + 4, 70, 0, 44 - std::floor(wait.height / 2 + 2)},
        // A details line of 70 (cut) to 110 points fits the box the label made; a wider box needs a label.
        {"Wait", "Fetching the latest", labelBox, 77 + wait.height + 4 + line.height + 4, wait.width, 70,
         44 - std::floor(wait.height / 2 + 2) - std::floor(line.height / 2 + 2)},
        {"Wait", "Soon", labelBox, 77 + wait.height + 4 + soon.height + 4, wait.width, soon.width,
         44 - std::floor(wait.height / 2 + 2) - std::floor(soon.height / 2 + 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + "/" + c.details);
        hud->setLabelText(c.label);
        hud->setDetailsLabelText(c.details);
        RunLoop::main().runOnce();
        hud->layoutIfNeeded();
        EXPECT_FLOAT_EQ(hud->width(), c.width);
        EXPECT_FLOAT_EQ(hud->height(), c.height);
        // x 56 is (150 - 37) / 2 = 56.5 floored, centring the 37-point indicator across the
        // 150-wide view.
        EXPECT_EQ(hud->indicator()->frame().origin, (Point{56, c.indicatorY}));
        Label* label = hud->label();
        // Details text alone is not laid out, so a label in the tree and laid-out details both
        // need a non-empty label.
        EXPECT_EQ(label->superview() == hud.get(), c.labelWidth > 0);
        if (c.labelWidth > 0) {
            EXPECT_EQ(label->text(), c.label);
            EXPECT_FLOAT_EQ(label->frame().size.width, c.labelWidth);
            EXPECT_FLOAT_EQ(label->frame().origin.x, std::floor((150 - c.labelWidth) / 2));
            // The label sits 4 below the bottom of the 37-point indicator.
            EXPECT_FLOAT_EQ(label->frame().origin.y, c.indicatorY + 37 + 4);
            EXPECT_FALSE(label->adjustsFontSizeToFitWidth()) << "cut, not shrunk";
        }
        Label* details = hud->detailsLabel();
        EXPECT_EQ(details->superview() == hud.get(), c.detailsWidth > 0);
        if (c.detailsWidth > 0) {
            EXPECT_FLOAT_EQ(details->frame().size.width, c.detailsWidth);
            EXPECT_FLOAT_EQ(details->frame().origin.y, rectMaxY(label->frame()) + 4);
        }
    }
}

// setMode only schedules the new indicator, so the old one stays until the next main-loop pass;
// setting determinate again keeps the same pie, while indeterminate builds a new spinner every
// time, and one indicator remains in the tree after every swap.
TEST_F(QuibProgressHUDTest, ModeChangesBuildTheIndicatorOnTheMainLoop) {
    hud->setMode(QuibProgressHUDModeDeterminate);
    EXPECT_TRUE(dynamic_cast<ActivityIndicatorView*>(hud->indicator())) << "built on the next pass";
    RunLoop::main().runOnce();
    Ref<View> pie(hud->indicator());
    ASSERT_TRUE(dynamic_cast<ZQRoundProgressView*>(pie.get()));
    EXPECT_EQ(pie->frame().size, (Size{37, 37}));
    hud->setMode(QuibProgressHUDModeDeterminate); // the same pie stays
    RunLoop::main().runOnce();
    EXPECT_EQ(hud->indicator(), pie.get());
    EXPECT_EQ(indicatorsInTree(), 1);

    // A progress set from another thread reaches the pie after a main-loop pass.
    std::thread([&] { hud->setProgress(0.25f); }).join();
    RunLoop::main().runOnce();
    EXPECT_FLOAT_EQ(static_cast<ZQRoundProgressView*>(pie.get())->progress(), 0.25f);

    hud->setMode(QuibProgressHUDModeIndeterminate);
    RunLoop::main().runOnce();
    Ref<View> spinner(hud->indicator());
    hud->setMode(QuibProgressHUDModeIndeterminate); // a spinner is always built again
    RunLoop::main().runOnce();
    EXPECT_NE(hud->indicator(), spinner.get());
    EXPECT_EQ(indicatorsInTree(), 1);
    EXPECT_FALSE(pie->superview());
}

// labelText reads back at once after a set on another thread, but the label view follows after a
// main-loop pass and layout; empty text takes the label out of the overlay.
TEST_F(QuibProgressHUDTest, TextsSetOnAnotherThreadReachTheLabelsOnTheMainLoop) {
    std::thread([&] { hud->setLabelText("Loading"); }).join();
    EXPECT_EQ(hud->labelText(), "Loading");
    RunLoop::main().runOnce();
    hud->layoutIfNeeded();
    EXPECT_EQ(hud->label()->text(), "Loading");
    hud->setLabelText("");
    RunLoop::main().runOnce();
    hud->layoutIfNeeded();
    EXPECT_FALSE(hud->label()->superview()) << "no text hides the label";
}

// With the no-clean-up flag set, cleanUpOnMainThread still drops the indicator and ends the task,
// yet the next show puts back a 77 box with one indicator; three rounds give three reported hides.
TEST_F(QuibProgressHUDTest, AShowAfterACleanUpKeepsTheFirstBox) {
    hud->setActivityIndicatorThreadShouldNotCleanUp(true);
    for (int show = 0; show < 3; ++show) {
        SCOPED_TRACE(show);
        // With no selector or target nothing runs, and the overlay stays up until the explicit
        // clean-up below.
        hud->showWhileExecuting({}, nullptr, nullptr, true);
        hud->layoutIfNeeded();
        EXPECT_EQ(hud->alpha(), 1);
        EXPECT_EQ(hud->width(), 77);
        EXPECT_EQ(hud->height(), 77);
        EXPECT_EQ(indicatorsInTree(), 1);
        advance(0.1);
        EXPECT_EQ(hud->alpha(), 1) << "the task's end leaves it up";
        hud->cleanUpOnMainThread();
        RunLoop::main().runOnce();
        EXPECT_FALSE(hud->indicator());
        EXPECT_FALSE(hud->taskInProgress());
        advance(QuibProgressHUD::kFadeDuration);
        EXPECT_EQ(hud->alpha(), 0);
    }
    EXPECT_EQ(recorder->times.size(), 3u);
}

// A throw from the task does not escape; it is logged with this prefix and the clean-up still
// hides the overlay.
TEST_F(QuibProgressHUDTest, ATaskThatThrowsIsLoggedAndStillCleansUp) {
    Ref<Task> task = make<Task>();
    task->fail = true;
    LogCapture log;
    hud->showWhileExecuting(SEL(Task, run), task.get(), nullptr, false);
    EXPECT_EQ(hud->alpha(), 1);
    finish(task.get());
    EXPECT_EQ(hud->alpha(), 0);
    EXPECT_TRUE(log.contains("QuibProgressHUD: the task failed"));
}

// Pixel checks on a render of the pie at a quarter progress; saveRender keeps the images for a
// person to look at.
TEST_F(QuibProgressHUDTest, TheBoxAndThePieAsDrawn) {
    hud->setMode(QuibProgressHUDModeDeterminate);
    hud->setProgress(0.25f);
    RunLoop::main().runOnce();
    hud->show(false);
    Ref<Image> image = Renderer::renderView(hud.get());
    ASSERT_TRUE(image);
    fixtures::saveRender(image.get(), "QuibProgressHUD-pie");
    EXPECT_EQ(pixelAt(image.get(), 2, 2).a, 0) << "outside the box";
    EXPECT_EQ(pixelAt(image.get(), 38, 25).a, 0) << "the box is 77 x 77 in the middle";
    // Inside the box, clear of the pie: black at the box's opacity.
    EXPECT_TRUE(fixtures::near(pixelAt(image.get(), 45, 62), {0, 0, 0, 230}));
    // 230 is the 0.9 opacity times 255, 229.5, rounded.
    EXPECT_TRUE(fixtures::near(pixelAt(image.get(), 75, 30), {0, 0, 0, 230}));
    // The pie's centre is (74.5, 62.5): only its top-right quarter is filled.
    EXPECT_TRUE(fixtures::near(pixelAt(image.get(), 82, 55), {255, 255, 255, 255}));
    // The pie's origin (56, 44) plus half of 37 gives its centre; these three points lie in the
    // unfilled quarters, so their red stays dark.
    for (Point p : {Point{67, 55}, Point{67, 70}, Point{82, 70}})
        EXPECT_LT(pixelAt(image.get(), int(p.x), int(p.y)).r, 80) << p.x << "," << p.y;

    // The spinner with both labels, over a scene, for a person to look at.
    hud->setMode(QuibProgressHUDModeIndeterminate);
    hud->setLabelText("Loading");
    hud->setDetailsLabelText("More games");
    window->setBackgroundColor(Color::colorWithRed(0.35f, 0.6f, 0.3f, 1).get());
    RunLoop::main().runOnce();
    // The whole screen is rendered so the overlay shows over the coloured window.
    fixtures::saveRender(Renderer::renderScreen().get(), "QuibProgressHUD-labels");
}

} // namespace quib_progress_hud_test
