/*
 * Tests CocoaHelper's single shown view controller. Showing puts its view on the director's GL
 * view and pauses the director, and hiding removes the view and resumes. Hiding with none shown,
 * or showing a second, asserts and leaves the state as it was.
 */
#include "QuibExtensions/ClassesFreeSourceCode/CocoaHelper.h"

#include "engine/EAGLView.h"
#include "platform/foundation/RunLoop.h"
#include "tests/extensions/ExtensionsTestSupport.h"

namespace cocoa_helper_test {

using namespace platform;

class CocoaHelperTest : public ExtensionsTest {
protected:
    // The helper's shown controller is class-wide, so it is reset before the director fixture
    // tears down.
    void TearDown() override {
        CocoaHelper::reset();
        ExtensionsTest::TearDown();
    }
};

TEST_F(CocoaHelperTest, ShowPausesAndHideResumes) {
    Ref<ViewController> shown = make<ViewController>();
    CocoaHelper::showUIViewController(shown.get());
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ(shown->view()->superview(), director->openGLView());
    EXPECT_EQ(CocoaHelper::viewController(), shown.get());
    // Running the loop once after the flip duration lets the flip finish; the view must still sit
    // on the GL view.
    clock.advance(CocoaHelper::kFlipDuration);
    RunLoop::main().runOnce();
    EXPECT_EQ(shown->view()->superview(), director->openGLView()) << "in place after the flip";

    CocoaHelper::hideUIViewController();
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(shown->view()->superview(), nullptr);
    EXPECT_EQ(CocoaHelper::viewController(), nullptr);
}

TEST_F(CocoaHelperTest, MisuseAssertsAndChangesNothing) {
    // assertionMessage returns the message of the assertion raised; the failed hide must not
    // unpause the director.
    EXPECT_EQ(test::assertionMessage([] { CocoaHelper::hideUIViewController(); }),
              "CocoaHelper - no viewController is in use!");
    EXPECT_FALSE(director->isPaused());

    Ref<ViewController> first = make<ViewController>(), second = make<ViewController>();
    CocoaHelper::showUIViewController(first.get());
    EXPECT_EQ(test::assertionMessage([&] { CocoaHelper::showUIViewController(second.get()); }),
              "CocoaHelper - a viewController is already in use!");
    EXPECT_EQ(CocoaHelper::viewController(), first.get());
    // The refused controller's view is never loaded, so the check comes before the helper touches
    // it.
    EXPECT_FALSE(second->isViewLoaded());
    EXPECT_EQ(first->view()->superview(), director->openGLView());
    CocoaHelper::hideUIViewController();
}

} // namespace cocoa_helper_test
