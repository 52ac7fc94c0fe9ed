/*
 * Checks TTBaseViewController's bar styles, appearance flags, keyboard hooks, memory-warning
 * freezing and popup-aware rotation. Logged records every keyboard hook and rotation call, and
 * Popup turns every way and supplies its own bars. SetUp fixes a 320 by 480 portrait screen so the
 * keyboard frames in posted notices and the bounds the hooks log agree. postKeyboardNotice builds
 * a notice whose begin and end frames are rect strings. TearDown runs the garbage-collection
 * passes so no observing controller or popup outlives its test.
 */
#include "uitoolkit/ui/TTBaseViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"

namespace tt_base_view_controller_test {

using namespace platform;

// Formats one log line, e.g. "willAppear animated {{0, 0}, {320, 216}} in an animation", where the
// last part is added only while View::isAnimating() is true.
std::string describe(const char* hook, bool animated, Rect bounds) {
    return std::string(hook) + (animated ? " animated " : " at once ") + stringFromRect(bounds) +
           (View::isAnimating() ? " in an animation" : "");
}

// Logs its keyboard hooks and rotation calls; saves one field.
class Logged : public TTBaseViewController {
public:
    // Each keyboard hook only logs, so the tests see which hooks ran, the animated flag and the
    // bounds.
    void keyboardWillAppear(bool animated, Rect bounds) override {
        log.push_back(describe("willAppear", animated, bounds));
    }
    void keyboardWillDisappear(bool animated, Rect bounds) override {
        log.push_back(describe("willDisappear", animated, bounds));
    }
    void keyboardDidAppear(bool animated, Rect bounds) override {
        log.push_back(describe("didAppear", animated, bounds));
    }
    void keyboardDidDisappear(bool animated, Rect bounds) override {
        log.push_back(describe("didDisappear", animated, bounds));
    }
    // Logs the question and then returns the base answer, which hands the question to a popup when
    // one is set.
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) override {
        log.push_back("should " + std::to_string(int(o)));
        return TTBaseViewController::shouldAutorotateToInterfaceOrientation(o);
    }
    void willAnimateRotationToInterfaceOrientation(InterfaceOrientation o, double duration) override {
        log.push_back("willAnimate " + std::to_string(int(o)));
        TTBaseViewController::willAnimateRotationToInterfaceOrientation(o, duration);
    }
    void didRotateFromInterfaceOrientation(InterfaceOrientation o) override {
        log.push_back("didRotate " + std::to_string(int(o)));
        TTBaseViewController::didRotateFromInterfaceOrientation(o);
    }
    View* rotatingHeaderView() override {
        log.push_back("header");
        return TTBaseViewController::rotatingHeaderView();
    }
    View* rotatingFooterView() override {
        log.push_back("footer");
        return TTBaseViewController::rotatingFooterView();
    }
    // Saves field, so the memory-warning test can find it in the frozen state.
    bool persistView(Value& state) override {
        state.set("field", Value(field));
        return true;
    }

    std::vector<std::string> log;
    std::string field;
};

// A popup that turns every way and has bars of its own.
class Popup : public Logged {
public:
    // Answers yes to every orientation but still logs the question.
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) override {
        log.push_back("should " + std::to_string(int(o)));
        return true;
    }
    // Returns its own 10 by 10 views, which the screen must pass on once this popup is set.
    View* rotatingHeaderView() override { return header.get(); }
    View* rotatingFooterView() override { return footer.get(); }
    Ref<View> header = makeView<View>(makeRect(0, 0, 10, 10));
    Ref<View> footer = makeView<View>(makeRect(0, 0, 10, 10));
};

class TTBaseViewControllerTest : public test::UITest {
protected:
    void SetUp() override {
        test::UITest::SetUp();
        // Portrait, as the keyboard's figures are given.
        Screen::mainScreen()->setBounds(makeRect(0, 0, 320, 480));
        Application::sharedApplication()->setStatusBarOrientation(InterfaceOrientation::Portrait);
    }
    void TearDown() override {
        doNavigatorGarbageCollection();
        doCommonGarbageCollection();
        test::UITest::TearDown();
    }
    // Posts a keyboard notice with the begin and end frames stored as rect strings under the
    // platform's keys.
    static void postKeyboardNotice(const char* name, Rect begin, Rect end) {
        Value info = Value::dictionary();
        info.set(kKeyboardFrameBeginUserInfoKey, stringFromRect(begin));
        info.set(kKeyboardFrameEndUserInfoKey, stringFromRect(end));
        NotificationCenter::defaultCenter().postNotificationName(name, nullptr, std::move(info));
    }
};

// While a popup is set, viewWillAppear leaves the navigation bar and status bar at their defaults;
// once it is cleared, the screen's black style, red tint and opaque status bar are applied.
TEST_F(TTBaseViewControllerTest, AppearingAppliesTheBarAndStatusBarStylesUnlessAPopupShows) {
    auto screen = make<Logged>();
    auto nav = make<NavigationController>();
    nav->initWithRootViewController(screen.get());
    Ref<Color> tint = Color::redColor();
    screen->setNavigationBarTintColor(tint.get());
    screen->setNavigationBarStyle(BarStyle::Black);
    screen->setStatusBarStyle(StatusBarStyle::BlackOpaque);

    auto popup = make<Logged>();
    setPopupViewController(screen.get(), popup.get());
    screen->viewWillAppear(false);
    EXPECT_EQ(nav->navigationBar()->barStyle(), BarStyle::Default) << "the popup keeps the bars";
    EXPECT_EQ(nav->navigationBar()->tintColor(), nullptr);
    EXPECT_EQ(Application::sharedApplication()->statusBarStyle(), StatusBarStyle::Default);

    setPopupViewController(screen.get(), nullptr);
    screen->viewWillAppear(false);
    EXPECT_EQ(nav->navigationBar()->barStyle(), BarStyle::Black);
    EXPECT_EQ(nav->navigationBar()->tintColor(), tint.get());
    EXPECT_EQ(Application::sharedApplication()->statusBarStyle(), StatusBarStyle::BlackOpaque);
}

// viewWillDisappear clears isViewAppearing, but hasViewAppeared stays true.
TEST_F(TTBaseViewControllerTest, AppearingFlagsFollowTheViewsAppearance) {
    auto screen = make<Logged>();
    EXPECT_FALSE(screen->isViewAppearing());
    EXPECT_FALSE(screen->hasViewAppeared());
    screen->viewWillAppear(false);
    EXPECT_TRUE(screen->isViewAppearing());
    EXPECT_TRUE(screen->hasViewAppeared());
    screen->viewWillDisappear(false);
    EXPECT_FALSE(screen->isViewAppearing());
    EXPECT_TRUE(screen->hasViewAppeared());
}

// An appearing screen gets will and did on show and on hide, the will hook of showing and the did
// hook of hiding inside an animation. One that is not appearing gets only didAppear and
// willDisappear.
TEST_F(TTBaseViewControllerTest, KeyboardNoticesReachTheHooks) {
    const std::string up = "{{0, 0}, {320, 216}}";
    struct Case {
        bool appearing;
        std::vector<std::string> showing, hiding;
    };
    const Case cases[] = {
        {true,
         {"willAppear animated " + up + " in an animation", "didAppear animated " + up},
         {"willDisappear animated " + up, "didDisappear animated " + up + " in an animation"}},
        {false, {"didAppear animated " + up}, {"willDisappear animated " + up}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appearing);
        auto screen = make<Logged>();
        screen->setAutoresizesForKeyboard(true);
        // A second observer would log each line twice.
        screen->setAutoresizesForKeyboard(true); // observes once
        if (c.appearing) screen->viewWillAppear(false);
        Keyboard::sharedKeyboard()->show();
        EXPECT_EQ(screen->log, c.showing);
        screen->log.clear();
        Keyboard::sharedKeyboard()->hide();
        EXPECT_EQ(screen->log, c.hiding);
    }
}

// A show whose begin and end frames match runs the hook at once, not animated. The logged bounds
// are the end frame's size, e.g. {480, 160} for the hide.
TEST_F(TTBaseViewControllerTest, AKeyboardThatDoesNotMoveResizesWithoutAnimation) {
    auto screen = make<Logged>();
    screen->setAutoresizesForKeyboard(true);
    screen->viewWillAppear(false);
    Rect frame = makeRect(0, 264, 320, 216);
    postKeyboardNotice(kKeyboardWillShowNotification, frame, frame);
    postKeyboardNotice(kKeyboardDidHideNotification, frame, makeRect(0, 264, 480, 160));
    EXPECT_EQ(screen->log, (std::vector<std::string>{"willAppear at once {{0, 0}, {320, 216}}",
                                                     "didDisappear at once {{0, 0}, {480, 160}}"}));
}

// Turning autoresizing off stops the hooks; releasing the last reference must also stop them, or
// the next show would call into a freed controller.
TEST_F(TTBaseViewControllerTest, KeyboardObservingEndsWhenTurnedOffOrTheControllerGoes) {
    auto screen = make<Logged>();
    screen->setAutoresizesForKeyboard(true);
    screen->setAutoresizesForKeyboard(false);
    Keyboard::sharedKeyboard()->show();
    EXPECT_TRUE(screen->log.empty());
    Keyboard::sharedKeyboard()->hide();

    screen->setAutoresizesForKeyboard(true);
    screen = nullptr;
    Keyboard::sharedKeyboard()->show(); // the sanitizer catches a call into the gone controller
    Keyboard::sharedKeyboard()->hide();
}

// A warning unloads the view in all three cases; only a view that appeared and is now off screen
// has its state frozen and its appeared flag reset.
TEST_F(TTBaseViewControllerTest, AMemoryWarningOffScreenFreezesTheStateOfAnAppearedView) {
    struct Case {
        bool appeared, appearingNow;
        bool frozen;
    };
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.appeared << c.appearingNow);
        auto screen = make<Logged>();
        screen->field = "scrolled";
        screen->view();
        if (c.appeared) screen->viewWillAppear(false);
        if (c.appeared && !c.appearingNow) screen->viewWillDisappear(false);
        Application::sharedApplication()->receiveMemoryWarning();
        EXPECT_FALSE(screen->isViewLoaded()) << "the view is in no window";
        if (c.frozen) {
            EXPECT_EQ(screen->frozenState()["field"].stringValue(), "scrolled");
            EXPECT_FALSE(screen->hasViewAppeared());
        } else {
            EXPECT_TRUE(screen->frozenState().isNull());
            EXPECT_EQ(screen->hasViewAppeared(), c.appeared);
        }
    }
}

// Without a popup the base refuses landscape and there is no header. With the popup set, rotation
// is handed to it, so both logs show the same sequence and the popup's bars become the screen's.
TEST_F(TTBaseViewControllerTest, RotationGoesToThePopupShownOverTheController) {
    auto screen = make<Logged>();
    EXPECT_FALSE(screen->shouldAutorotateToInterfaceOrientation(InterfaceOrientation::LandscapeLeft))
        << "the platform's answer: portrait only";
    EXPECT_EQ(screen->rotatingHeaderView(), nullptr);

    auto popup = make<Popup>();
    setPopupViewController(screen.get(), popup.get());
    screen->log.clear();
    EXPECT_TRUE(screen->rotateToInterfaceOrientation(InterfaceOrientation::LandscapeLeft));
    EXPECT_EQ(popup->log, (std::vector<std::string>{"should 4", "willAnimate 4", "didRotate 1"}));
    EXPECT_EQ(screen->log, (std::vector<std::string>{"should 4", "willAnimate 4", "didRotate 1"}))
        << "the controller's own overrides ran and handed over";
    EXPECT_EQ(screen->rotatingHeaderView(), popup->header.get());
    EXPECT_EQ(screen->rotatingFooterView(), popup->footer.get());
}

// On the pad idiom every orientation is allowed and the popup is never asked.
TEST_F(TTBaseViewControllerTest, APadTurnsEveryWayWhateverThePopupSays) {
    Device::currentDevice()->setUserInterfaceIdiom(UserInterfaceIdiom::Pad);
    auto screen = make<Logged>();
    auto popup = make<Popup>();
    setPopupViewController(screen.get(), popup.get());
    EXPECT_TRUE(screen->shouldAutorotateToInterfaceOrientation(InterfaceOrientation::PortraitUpsideDown));
    EXPECT_TRUE(popup->log.empty()) << "the popup is not asked";
}

// After the scope ends, only the screen holds the popup, so releasing the screen must release the
// popup too.
TEST_F(TTBaseViewControllerTest, AGoneControllerLetsGoOfItsPopup) {
    auto screen = make<Logged>();
    Weak<ViewController> popup;
    {
        auto shown = make<Popup>();
        popup = shown.get();
        setPopupViewController(screen.get(), shown.get());
        setSuperController(shown.get(), screen.get());
    }
    ASSERT_TRUE(popup.get()) << "the controller holds its popup";
    screen = nullptr;
    EXPECT_FALSE(popup.get());
}

} // namespace tt_base_view_controller_test
