#include "uitoolkit/ui/TTNavigator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/ui/TTModelViewController.h"
#include "uitoolkit/ui/TTNavigationController.h"
#include "uitoolkit/ui/TTNavigatorWindow.h"
#include "uitoolkit/ui/TTPopupViewController.h"

namespace tt_navigator_test {

using namespace platform;

// A model whose loads are recorded, not run.
struct Model : TTModel {
    void load(int cachePolicy, bool more) override {
        loads.push_back(std::to_string(cachePolicy) + (more ? " more" : ""));
    }
    std::vector<std::string> loads;
};

class Screen : public TTModelViewController {
public:
    void createModel() override { setModel(make<Model>().get()); }
    // Returns null if the model is not this file's recording Model.
    Model* recording() { return dynamic_cast<Model*>(model()); }
};

// Records where it was shown.
class Popup : public TTPopupViewController {
public:
    // Records the target view and the animation flag instead of showing anything.
    void showInView(View* view, bool animated) override {
        shownIn = view;
        shownAnimated = animated;
    }
    View* shownIn = nullptr;
    bool shownAnimated = false;
};

// Pops with a transition only on record, so the transition chosen can be read.
class RecordingNavigation : public TTNavigationController {
public:
    Ref<ViewController>
    popViewControllerAnimatedWithTransition(View::AnimationTransition transition) override {
        // Logs the transition as an int, then calls the base class so the pop still takes place.
        pops.push_back(int(transition));
        return TTNavigationController::popViewControllerAnimatedWithTransition(transition);
    }
    std::vector<int> pops;
};

class RecordingNavigator : public TTNavigator {
protected:
    Ref<TTBaseNavigationController> newNavigationController() override { return make<RecordingNavigation>(); }
};

class TTNavigatorTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        TTURLRequestQueue::purgeMainQueue();
        ClassRegistry& r = ClassRegistry::shared();
        screen = r.define<Screen>("TNScreen").get();
        popup = r.define<Popup>("TNPopup").get();
    }
    void TearDown() override {
        // Controllers are removed while the navigator is still global, before it is cleared.
        if (TTBaseNavigator* navigator = TTBaseNavigator::globalNavigator())
            navigator->removeAllViewControllers();
        TTBaseNavigator::setGlobalNavigator(nullptr);
        doNavigatorGarbageCollection();
        doCommonGarbageCollection();
        ClassRegistry::shared().remove("TNScreen");
        ClassRegistry::shared().remove("TNPopup");
        TTURLRequestQueue::purgeMainQueue();
        UITest::TearDown();
    }
    void runFor(double seconds) {
        // clock is the UITest time source; advancing it and running the loop once lets timers that
        // are due fire.
        clock.advance(seconds);
        RunLoop::main().runOnce();
    }
    void map(TTNavigator* navigator) {
        navigator->URLMap()->fromToViewController("tt://list", screen);
        navigator->URLMap()->fromToViewController("tt://flip", screen, 1);
        navigator->URLMap()->fromToViewController("tt://popup", popup);
    }

    Class* screen = nullptr;
    Class* popup = nullptr;
};

TEST_F(TTNavigatorTest, TheGlobalNavigatorIsMadeOnFirstUseWithItsOwnWindowAndNavigation) {
    TTNavigator* navigator = TTNavigator::navigator();
    ASSERT_TRUE(navigator);
    EXPECT_EQ(TTNavigator::navigator(), navigator);
    EXPECT_EQ(TTBaseNavigator::globalNavigator(), navigator);
    // The navigator also becomes the source of the queries screens make, such as whether
    // navigation is delayed.
    EXPECT_EQ(TTGlobalNavigatorQueries(), navigator) << "what the screens ask";
    map(navigator);
    Ref<ViewController> list = TTOpenURL("tt://list");
    ASSERT_TRUE(list);
    EXPECT_TRUE(dynamic_cast<TTNavigatorWindow*>(navigator->window()));
    EXPECT_TRUE(dynamic_cast<TTNavigationController*>(navigator->rootViewController()));

    // Only a navigator of this class answers as the global TTNavigator.
    TTBaseNavigator::setGlobalNavigator(make<TTBaseNavigator>().get());
    // With a base navigator installed as global, TTNavigator::navigator() returns null and
    // TTOpenURL opens nothing.
    EXPECT_EQ(TTNavigator::navigator(), nullptr);
    EXPECT_FALSE(TTOpenURL("tt://list"));
}

TEST_F(TTNavigatorTest, AShakeReloadsTheVisibleModelScreenWhenSupported) {
    {
        // The braces end the lone window's life before a navigator exists, so the shake later in
        // the test meets only the navigator's window.
        auto lone = makeView<TTNavigatorWindow>(Rect{{0, 0}, {320, 480}});
        lone->makeKeyAndVisible();
        Application::sharedApplication()->sendMotionEvent(EventSubtype::MotionShake);
        EXPECT_EQ(TTBaseNavigator::globalNavigator(), nullptr) << "a shake makes no navigator";
    }
    TTNavigator* navigator = TTNavigator::navigator();
    map(navigator);
    Ref<ViewController> list = TTOpenURL("tt://list");
    Model* model = dynamic_cast<Screen*>(list.get())->recording();
    // Clears the load started when the screen was opened, so only shake loads are counted.
    model->loads.clear();
    Application::sharedApplication()->sendMotionEvent(EventSubtype::MotionShake);
    EXPECT_TRUE(model->loads.empty()) << "shake-to-reload is off";
    navigator->setSupportsShakeToReload(true);
    Application::sharedApplication()->sendMotionEvent(EventSubtype::None);
    EXPECT_TRUE(model->loads.empty()) << "not a shake";
    Application::sharedApplication()->sendMotionEvent(EventSubtype::MotionShake);
    // With shake-to-reload on, one shake starts exactly one load on the visible screen's model.
    EXPECT_EQ(model->loads, std::vector<std::string>{"4"});
}

TEST_F(TTNavigatorTest, APopupIsShownOverItsParentAndNeverCountsAsTheTop) {
    TTNavigator* navigator = TTNavigator::navigator();
    map(navigator);
    Ref<ViewController> list = TTOpenURL("tt://list");
    Ref<ViewController> opened = TTOpenURL("tt://popup");
    auto* shown = dynamic_cast<Popup*>(opened.get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(popupViewController(list.get()), shown);
    EXPECT_EQ(superController(shown), list.get());
    // The popup is shown inside the parent's view, animated, and stays out of the navigator's
    // top-controller answer.
    EXPECT_EQ(shown->shownIn, list->view());
    EXPECT_TRUE(shown->shownAnimated);
    EXPECT_EQ(navigator->topViewController(), list.get());
}

TEST_F(TTNavigatorTest, PoppingAScreenOpenedWithATransitionPlaysTheInverse) {
    // A RecordingNavigator is made and installed directly, because TTNavigator::navigator() would
    // make a plain navigator.
    auto navigator = make<RecordingNavigator>();
    TTBaseNavigator::setGlobalNavigator(navigator.get());
    map(navigator.get());
    struct Case {
        const char* url;
        std::vector<int> pops;
    };
    const Case cases[] = {{"tt://flip", {2}}, {"tt://list", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Each case starts from an empty stack, so exactly two screens are on it before the pop.
        navigator->removeAllViewControllers();
        TTOpenURL("tt://list");
        TTOpenURL(c.url);
        auto* nav = dynamic_cast<RecordingNavigation*>(navigator->rootViewController());
        ASSERT_TRUE(nav);
        ASSERT_EQ(nav->viewControllers().size(), 2u);
        nav->popViewControllerAnimated(true);
        EXPECT_EQ(nav->pops, c.pops);
        EXPECT_EQ(nav->viewControllers().size(), 1u);
        // Lets the pop's transition finish before the next case begins.
        runFor(kTTTransitionDuration);
    }
}

TEST_F(TTNavigatorTest, TheQueueIsSuspendedForTheWholeTransition) {
    TTNavigator* navigator = TTNavigator::navigator();
    map(navigator);
    TTOpenURL("tt://list");
    runFor(ViewController::kTransitionDuration); // the list's animated push ends
    TTURLRequestQueue* queue = TTURLRequestQueue::mainQueue();
    // The queue is resumed by hand, so the check below shows that the flip itself suspended it.
    queue->setSuspended(false);
    Ref<ViewController> flipped = TTOpenURL("tt://flip");
    auto* nav = dynamic_cast<TTNavigationController*>(navigator->rootViewController());
    ASSERT_TRUE(nav);
    EXPECT_EQ(nav->topViewController(), flipped.get()) << "pushed at once";
    EXPECT_TRUE(queue->suspended());
    // 0.01 before the end the queue is still suspended and 0.01 later it resumes, so suspension
    // lasts exactly kTTTransitionDuration.
    runFor(kTTTransitionDuration - 0.01);
    EXPECT_TRUE(queue->suspended());
    runFor(0.01);
    EXPECT_FALSE(queue->suspended());

    // The same for a pop with a transition, which ends through the same stop.
    nav->popViewControllerAnimated(true);
    EXPECT_TRUE(queue->suspended());
    runFor(kTTTransitionDuration);
    EXPECT_FALSE(queue->suspended());
}

TEST_F(TTNavigatorTest, InvertingTransitions) {
    using T = View::AnimationTransition;
    // Flips and curls swap direction and None stays None; the value cast from 7 also inverts to
    // None.
    const std::pair<T, T> cases[] = {{T::None, T::None},
                                     {T::FlipFromLeft, T::FlipFromRight},
                                     {T::FlipFromRight, T::FlipFromLeft},
                                     {T::CurlUp, T::CurlDown},
                                     {T::CurlDown, T::CurlUp},
                                     {T(7), T::None}};
    for (auto [given, inverse] : cases)
        EXPECT_EQ(TTBaseNavigationController::invertTransition(given), inverse) << int(given);
}

} // namespace tt_navigator_test
