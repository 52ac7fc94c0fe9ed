/*
 * Tests the begin/commit and block forms of view animation. Property changes take their final
 * values at once. The stop callback runs from the main run loop once the test clock passes the
 * duration plus any delay, and only once. Begin/commit state is global and bound to the main
 * thread, and misuse raises an assertion with a fixed message.
 */
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "tests/support/Assertions.h"
#include "tests/support/TouchDriver.h"

namespace view_animation_test {

using namespace platform;

// Did-stop delegate: records each call as the animation id with finished or cut, plus the context
// pointer given to beginAnimations.
struct Recorder : Object {
    void didStop(std::string id, bool finished, void* context) {
        calls.push_back(id + (finished ? " finished" : " cut"));
        contexts.push_back(context);
    }
    std::vector<std::string> calls;
    std::vector<void*> contexts;
};

class ViewAnimationTest : public test::UITest {
protected:
    // Advances the clock and runs one pass of the main loop.
    void advance(double seconds) {
        clock.advance(seconds);
        RunLoop::main().runOnce();
    }
};

TEST_F(ViewAnimationTest, FinalValuesAtOnceAndDidStopAfterTheDuration) {
    Ref<View> view = makeView<View>(makeRect(0, 0, 100, 100));
    Ref<Recorder> recorder = make<Recorder>();
    int context = 7;
    View::beginAnimations("fade", &context);
    View::setAnimationDuration(0.4);
    View::setAnimationDelegate(recorder.get());
    View::setAnimationDidStopSelector(SEL(Recorder, didStop));
    view->setAlpha(0.25f);
    view->setFrame(makeRect(0, 20, 100, 100));
    // isAnimating is true only between begin and commit.
    EXPECT_TRUE(View::isAnimating());
    View::commitAnimations();
    EXPECT_FALSE(View::isAnimating());

    EXPECT_EQ(view->alpha(), 0.25f) << "the final frame shows at once";
    EXPECT_EQ(view->frame().origin.y, 20.0f);
    // With a duration of 0.4 the callback falls due at exactly 0.4: 0.399 is just short, and the
    // further 0.001 reaches it.
    advance(0.399);
    EXPECT_TRUE(recorder->calls.empty()) << "not before the duration";
    advance(0.001);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"fade finished"});
    EXPECT_EQ(recorder->contexts, std::vector<void*>{&context});
    // Ten more seconds bring no second call.
    advance(10);
    EXPECT_EQ(recorder->calls.size(), 1u);
}

TEST_F(ViewAnimationTest, BlockFormDelayNestingAndAGoneDelegate) {
    std::vector<std::string> calls;
    Ref<View> view = makeView<View>(makeRect(0, 0, 10, 10));
    // Changes apply at once; completion runs with finished true after 0.3 seconds.
    View::animateWithDuration(
        0.3, [&] { view->setAlpha(0); }, [&](bool finished) { calls.push_back(finished ? "block" : "cut"); });
    EXPECT_EQ(view->alpha(), 0.0f);

    // A block inside a begin/commit pair ends on its own schedule; the delay adds to the duration.
    Ref<Recorder> gone = make<Recorder>();
    // Timeline from here: the inner block ends at 0.2, the first block at 0.3 and the outer pair
    // at 0.5 + 0.1 = 0.6. The advances land at 0.2, 0.3 and 1.3, so by the last check the outer
    // pair has ended without a call.
    View::beginAnimations("outer");
    View::setAnimationDelay(0.5);
    View::setAnimationDuration(0.1);
    View::setAnimationDelegate(gone.get());
    View::setAnimationDidStopSelector(SEL(Recorder, didStop));
    View::animateWithDuration(
        0.2, [] {}, [&](bool) { calls.push_back("inner"); });
    View::commitAnimations();
    gone = nullptr; // a delegate gone by the end is not called

    advance(0.2);
    EXPECT_EQ(calls, std::vector<std::string>{"inner"});
    advance(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"inner", "block"}));
    advance(1);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ViewAnimationTest, MisuseIsAnAssertion) {
    EXPECT_EQ(test::assertionMessage([] { View::commitAnimations(); }),
              "commitAnimations: no animation was begun");
    EXPECT_EQ(test::assertionMessage([] { View::setAnimationDuration(1); }),
              "setAnimationDuration: no animation was begun");
    std::string fromThread;
    // The thread is joined before its message is read.
    std::thread([&] { fromThread = test::assertionMessage([] { View::beginAnimations(); }); }).join();
    EXPECT_EQ(fromThread, "beginAnimations: animations belong to the main thread");
    // The refused calls leave no animation open.
    EXPECT_FALSE(View::isAnimating());
}

} // namespace view_animation_test
