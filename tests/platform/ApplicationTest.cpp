/*
 * Tests the shared Application: which delegate calls and notifications each lifecycle step
 * produces, the launch rules, the unowned delegate, the Info key that hides the status bar, window
 * registration and hit testing, and status bar settings and geometry. The Recorder logs each
 * delegate call by name and answers launch with launchAnswer. The lifecycle cases list steps as
 * member-function pointers. The shared application is reset before each case, so every case starts
 * unlaunched.
 */
#include "platform/ui/Application.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Exception.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"

namespace application_test {

using namespace platform;

struct Recorder : Object, ApplicationDelegate {
    // Logs the number of launch options, and its return value becomes launch's result.
    bool applicationDidFinishLaunchingWithOptions(Application*, const Value& options) override {
        calls.push_back("launch:" + std::to_string(options.size()));
        return launchAnswer;
    }
    void applicationWillResignActive(Application*) override { calls.push_back("willResignActive"); }
    void applicationDidBecomeActive(Application*) override { calls.push_back("didBecomeActive"); }
    void applicationDidEnterBackground(Application*) override { calls.push_back("didEnterBackground"); }
    void applicationWillEnterForeground(Application*) override { calls.push_back("willEnterForeground"); }
    void applicationWillTerminate(Application*) override { calls.push_back("willTerminate"); }
    void applicationDidReceiveMemoryWarning(Application*) override { calls.push_back("memoryWarning"); }
    void applicationSignificantTimeChange(Application*) override { calls.push_back("timeChange"); }
    std::vector<std::string> calls;
    bool launchAnswer = true;
};

class ApplicationTest : public test::UITest {
protected:
    Application* app() { return Application::sharedApplication(); }
};

TEST_F(ApplicationTest, LifecycleStepsTellTheDelegateOnlyOnRealChanges) {
    using Step = void (Application::*)();
    // Each step is a pointer to a no-argument Application member, so the cases can list steps as
    // data.
    struct Case {
        const char* name;
        std::vector<Step> steps; // after launching
        std::vector<std::string> calls;
        ApplicationState state;
    };
    // Missing steps are filled in and repeated steps are silent. Going to the background from
    // active resigns first, and becoming active from the background enters the foreground first.
    // enterForeground outside the background does nothing. After terminate no step tells anything,
    // and the state stays Inactive.
    const std::vector<Case> cases = {
        {"launch", {}, {}, ApplicationState::Active},
        {"resign twice",
         {&Application::resignActive, &Application::resignActive},
         {"willResignActive"},
         ApplicationState::Inactive},
        {"background from active resigns first",
         {&Application::enterBackground},
         {"willResignActive", "didEnterBackground"},
         ApplicationState::Background},
        {"active from background enters the foreground first",
         {&Application::enterBackground, &Application::becomeActive},
         {"willResignActive", "didEnterBackground", "willEnterForeground", "didBecomeActive"},
         ApplicationState::Active},
        {"foreground only from background",
         {&Application::enterForeground, &Application::becomeActive},
         {},
         ApplicationState::Active},
        {"terminate resigns, once, and ends the lifecycle",
         {&Application::terminate, &Application::terminate, &Application::becomeActive,
          &Application::enterBackground},
         {"willResignActive", "willTerminate"},
         ApplicationState::Inactive},
        {"warnings in any state",
         {&Application::receiveMemoryWarning, &Application::resignActive,
          &Application::significantTimeChange},
         {"memoryWarning", "willResignActive", "timeChange"},
         ApplicationState::Inactive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application::resetSharedApplication();
        Ref<Recorder> delegate = make<Recorder>();
        app()->setDelegate(delegate.get());
        EXPECT_TRUE(app()->launch());
        // Launch tells the delegate about the launch with zero options, then sends
        // didBecomeActive.
        ASSERT_EQ(delegate->calls, (std::vector<std::string>{"launch:0", "didBecomeActive"}));
        delegate->calls.clear();
        // Each step is called through its member pointer on the current shared instance.
        for (Step step : c.steps)
            (app()->*step)();
        EXPECT_EQ(delegate->calls, c.calls);
        EXPECT_EQ(app()->applicationState(), c.state);
    }
}

TEST_F(ApplicationTest, EachStepIsAlsoPostedWithTheApplicationAsSender) {
    std::vector<std::string> posted;
    // An empty name observes every notification whose sender is the application.
    Ref<Object> token = NotificationCenter::defaultCenter().addObserverForName(
        "", app(), [&](Notification* n) { posted.push_back(n->name()); });
    app()->launch();
    app()->enterBackground();
    app()->becomeActive();
    app()->receiveMemoryWarning();
    app()->significantTimeChange();
    app()->terminate();
    NotificationCenter::defaultCenter().removeObserver(token.get());
    // Posts follow the delegate order: becomeActive from the background posts willEnterForeground
    // first, and terminate resigns before it terminates.
    EXPECT_EQ(
        posted,
        (std::vector<std::string>{
            kApplicationDidFinishLaunchingNotification, kApplicationDidBecomeActiveNotification,
            kApplicationWillResignActiveNotification, kApplicationDidEnterBackgroundNotification,
            kApplicationWillEnterForegroundNotification, kApplicationDidBecomeActiveNotification,
            kApplicationDidReceiveMemoryWarningNotification, kApplicationSignificantTimeChangeNotification,
            kApplicationWillResignActiveNotification, kApplicationWillTerminateNotification}));
    // Fixes the string value of one notification constant.
    EXPECT_EQ(std::string(kApplicationWillResignActiveNotification),
              "UIApplicationWillResignActiveNotification");
}

TEST_F(ApplicationTest, NothingHappensBeforeLaunchAndLaunchIsOnce) {
    Ref<Recorder> delegate = make<Recorder>();
    // Before launch, lifecycle steps tell the delegate nothing and leave the application
    // unlaunched.
    delegate->launchAnswer = false;
    app()->setDelegate(delegate.get());
    app()->becomeActive();
    app()->enterBackground();
    app()->terminate();
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_FALSE(app()->isLaunched());

    Value options = Value::dictionary();
    options.set("url", Value("parkdash://x"));
    // launch returns the delegate's answer, false here, yet the application still counts as
    // launched; the one option shows as launch:1.
    EXPECT_FALSE(app()->launch(options)); // the delegate's answer
    EXPECT_EQ(delegate->calls.front(), "launch:1");
    EXPECT_TRUE(app()->isLaunched());
    // A second launch is an assertion failure.
    EXPECT_THROW(app()->launch(), AssertionFailure);
}

TEST_F(ApplicationTest, TheInfoKeyUIStatusBarHiddenHidesTheStatusBarFromLaunch) {
    // Only a true value hides the bar. A false value or a missing key leaves the bar shown, and
    // the application frame then starts 20 points down.
    const struct {
        Value value;
        bool hidden;
    } cases[] = {{Value(true), true}, {Value(false), false}, {Value(), false}};
    for (const auto& c : cases) {
        // Each case gets a sandbox with its own Info dictionary, which a fresh shared application
        // reads at launch.
        fixtures::TempSandbox sandbox;
        Value info = Value::dictionary();
        if (!c.value.isNull()) info.set("UIStatusBarHidden", c.value);
        sandbox.setInfoDictionary(info);
        Application::resetSharedApplication();
        app()->launch();
        EXPECT_EQ(app()->isStatusBarHidden(), c.hidden);
        EXPECT_EQ(Screen::mainScreen()->applicationFrame().origin.y, c.hidden ? 0 : 20);
    }
}

TEST_F(ApplicationTest, DelegateIsNotOwned) {
    Ref<Recorder> delegate = make<Recorder>();
    app()->setDelegate(delegate.get());
    EXPECT_EQ(app()->delegate(), static_cast<ApplicationDelegate*>(delegate.get()));
    // Dropping the last Ref clears the delegate, and launch still succeeds without one and becomes
    // Active.
    delegate = nullptr;
    EXPECT_EQ(app()->delegate(), nullptr);
    EXPECT_TRUE(app()->launch());
    EXPECT_EQ(app()->applicationState(), ApplicationState::Active);
}

TEST_F(ApplicationTest, WindowsBelongToTheApplicationWhileTheyLive) {
    Ref<Window> first = makeView<Window>(Screen::mainScreen()->bounds());
    Ref<Window> second = makeView<Window>(makeRect(0, 0, 100, 100));
    // Windows register on creation, in creation order, and start hidden; none is key until
    // makeKeyAndVisible.
    EXPECT_EQ(app()->windows(), (std::vector<Window*>{first.get(), second.get()}));
    EXPECT_TRUE(first->isHidden());
    EXPECT_EQ(app()->keyWindow(), nullptr);
    second->makeKeyAndVisible();
    EXPECT_FALSE(second->isHidden());
    EXPECT_TRUE(second->isKeyWindow());
    // Destroying the key window removes it from the list and leaves no key window.
    second = nullptr;
    EXPECT_EQ(app()->windows(), (std::vector<Window*>{first.get()}));
    EXPECT_EQ(app()->keyWindow(), nullptr);
}

TEST_F(ApplicationTest, WindowAtScreenPointPrefersLevelThenKeyThenNewest) {
    Ref<Window> main = makeView<Window>(makeRect(0, 0, 480, 320));
    Ref<Window> newer = makeView<Window>(makeRect(0, 0, 480, 320));
    Ref<Window> alert = makeView<Window>(makeRect(140, 60, 200, 200));
    Ref<Window> hidden = makeView<Window>(makeRect(0, 0, 480, 320));
    main->makeKeyAndVisible();
    newer->setHidden(false);
    alert->setHidden(false);
    hidden->setWindowLevel(100);
    // hidden has the highest level but is hidden, so it is skipped. main and newer both cover the
    // point at the same level, and the key one wins.
    EXPECT_EQ(app()->windowAtScreenPoint(Point{10, 10}), main.get()); // key before newer
    main->setHidden(true);
    EXPECT_EQ(app()->windowAtScreenPoint(Point{10, 10}), newer.get());
    alert->setWindowLevel(2000);
    // Raising alert's level puts it above newer where they overlap, and a point outside every
    // window gives null.
    EXPECT_EQ(app()->windowAtScreenPoint(Point{150, 70}), alert.get());
    EXPECT_EQ(app()->windowAtScreenPoint(Point{500, 10}), nullptr);
}

TEST_F(ApplicationTest, SettingsAreStored) {
    // LandscapeRight is the default, and 4 cast to the enum reads back as LandscapeLeft.
    EXPECT_EQ(app()->statusBarOrientation(), InterfaceOrientation::LandscapeRight);
    app()->setStatusBarOrientation(static_cast<InterfaceOrientation>(4), false);
    EXPECT_EQ(app()->statusBarOrientation(), InterfaceOrientation::LandscapeLeft);
    EXPECT_FALSE(app()->isIdleTimerDisabled());
    app()->setIdleTimerDisabled(true);
    EXPECT_TRUE(app()->isIdleTimerDisabled());

    // With the bar shown, the application frame loses the top 20 points of the screen; with the
    // bar hidden, it is the whole screen.
    EXPECT_EQ(Screen::mainScreen()->applicationFrame(), makeRect(0, 20, 480, 300));
    app()->setStatusBarHidden(true);
    EXPECT_EQ(Screen::mainScreen()->applicationFrame(), makeRect(0, 0, 480, 320));
}

TEST_F(ApplicationTest, TheStatusBarFrameLiesAlongTheTopOfItsOrientationInPortraitCoordinates) {
    struct Case {
        InterfaceOrientation orientation;
        Rect frame;
    };
    // Frames are in the portrait coordinates of a 320 by 480 screen, with the 20-point bar along
    // the orientation's top edge. Upside down it sits at y 460, and landscape-left at x 300. A
    // hidden bar has an empty frame.
    const Case cases[] = {
        {InterfaceOrientation::Portrait, makeRect(0, 0, 320, 20)},
        {InterfaceOrientation::PortraitUpsideDown, makeRect(0, 460, 320, 20)},
        {InterfaceOrientation::LandscapeRight, makeRect(0, 0, 20, 480)},
        {InterfaceOrientation::LandscapeLeft, makeRect(300, 0, 20, 480)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        app()->setStatusBarOrientation(c.orientation);
        app()->setStatusBarHidden(false);
        EXPECT_EQ(app()->statusBarFrame(), c.frame);
        app()->setStatusBarHidden(true);
        EXPECT_EQ(app()->statusBarFrame(), Rect{});
    }
    // A screen whose bounds are given upright answers the same frame.
    Screen::mainScreen()->setBounds(makeRect(0, 0, 320, 480));
    app()->setStatusBarHidden(false);
    EXPECT_EQ(app()->statusBarFrame(), makeRect(300, 0, 20, 480));
}

} // namespace application_test
