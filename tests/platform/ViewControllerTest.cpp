/*
 * Tests the view controller lifecycle inside a window. A view loads lazily and once, and a nib
 * name loads a plist layout whose outlets the controller must accept. Modal presentation reports
 * appear and disappear events in a fixed order, and a memory warning unloads views outside a
 * window. Device rotation reaches the root and its modal when they allow it. All controllers log
 * into the fixture's vector, so tests compare whole event sequences.
 */
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutLoader.h"
#include "tests/support/Assertions.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"

namespace view_controller_test {

using namespace platform;

// Every controller writes into one shared log, named.
struct Logged : ViewController {
    // Holds the log by reference, so the vector must outlive the controller; the fixture's member
    // does.
    Logged(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void viewDidLoad() override { log.push_back(name + " didLoad"); }
    void viewDidUnload() override { log.push_back(name + " didUnload"); }
    void viewWillAppear(bool) override { log.push_back(name + " willAppear"); }
    void viewDidAppear(bool) override { log.push_back(name + " didAppear"); }
    void viewWillDisappear(bool) override { log.push_back(name + " willDisappear"); }
    void viewDidDisappear(bool) override { log.push_back(name + " didDisappear"); }
    // Only the two landscape orientations are accepted, so a turn to portrait is refused.
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) override {
        return o == InterfaceOrientation::LandscapeLeft || o == InterfaceOrientation::LandscapeRight;
    }
    void willRotateToInterfaceOrientation(InterfaceOrientation o, double) override {
        log.push_back(name + " willRotate " + std::to_string(int(o)));
    }
    void willAnimateRotationToInterfaceOrientation(InterfaceOrientation o, double) override {
        log.push_back(name + " willAnimate " + std::to_string(int(o)));
    }
    void didRotateFromInterfaceOrientation(InterfaceOrientation o) override {
        log.push_back(name + " didRotate from " + std::to_string(int(o)));
    }
    std::string name;
    std::vector<std::string>& log;
};

class ViewControllerTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        window = makeView<Window>(Screen::mainScreen()->bounds());
        root = make<Logged>("root", log);
        window->setRootViewController(root.get());
        window->makeKeyAndVisible();
        // Drops the events from loading the root's view, so each test sees only what it causes.
        log.clear();
    }
    void advance(double seconds) {
        clock.advance(seconds);
        RunLoop::main().runOnce();
    }
    std::vector<std::string> log;
    Ref<Window> window;
    Ref<Logged> root;
};

// A controller with one outlet, for layouts.
struct WithOutlet : ViewController, LayoutOwner {
    // Accepts only an outlet named title bound to a Label; any other name or view class is
    // refused.
    bool acceptsOutlet(const std::string& name, View* view) const override {
        return name == "title" && dynamic_cast<Label*>(view);
    }
    // Keeps the view in title as a Label; the name is ignored since acceptsOutlet admits just one.
    void setOutlet(const std::string&, View* view) override { title.reset(static_cast<Label*>(view)); }
    Object* actionTarget() override { return this; }
    // No actions are named, so any action in a layout resolves to an empty one.
    Control::Action actionNamed(const std::string&) const override { return {}; }
    Ref<Label> title;
};

TEST_F(ViewControllerTest, ViewLoadsOnceOnDemand) {
    Ref<Logged> c = make<Logged>("c", log);
    EXPECT_FALSE(c->isViewLoaded());
    View* view = c->view();
    // A second call answers the same view, and the log shows a single didLoad.
    EXPECT_EQ(c->view(), view);
    EXPECT_EQ(log, std::vector<std::string>{"c didLoad"});
    // Without a layout, the view fills the application frame.
    EXPECT_EQ(view->frame(), Screen::mainScreen()->applicationFrame());
    EXPECT_EQ(root->view()->window(), window.get()) << "the root controller's view is in its window";
}

TEST_F(ViewControllerTest, ANibNameLoadsItsLayoutAndARefusedOneLeavesThePlainView) {
    fixtures::TempSandbox sandbox;
    // Builds a 200 by 100 layout holding one Label at {{1, 2}, {30, 40}}, with an outlet key only
    // when a name is given.
    auto layout = [](const char* outlet) {
        return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>size</key><string>{200, 100}</string><key>views</key><array>
<dict><key>class</key><string>Label</string><key>frame</key><string>{{1, 2}, {30, 40}}</string>)") +
               (outlet ? std::string("<key>outlet</key><string>") + outlet + "</string>" : "") +
               "</dict></array></dict></plist>";
    };
    sandbox.addBundleFile("Titled.plist", layout("title"));
    sandbox.addBundleFile("Bare.plist", layout(nullptr));
    struct Case {
        const char* nib;
        bool owner;
        Rect frame;
        bool outletSet;
    };
    const Rect plain = Screen::mainScreen()->applicationFrame();
    // A layout loads when every outlet is accepted or none is named. A refused outlet, a missing
    // file or an empty name leaves the plain application-frame view with the outlet unset.
    const Case cases[] = {
        {"Titled", true, makeRect(0, 0, 200, 100), true},
        {"Bare", false, makeRect(0, 0, 200, 100), false},
        {"Titled", false, plain, false}, // an outlet the controller does not have: refused
        {"Missing", true, plain, false},
        {"", true, plain, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nib << " " << c.owner);
        Ref<ViewController> controller =
            c.owner ? Ref<ViewController>(make<WithOutlet>()) : make<ViewController>();
        // initWithNibName succeeds even for a missing or empty name; the outcome shows only once
        // view() loads below.
        EXPECT_TRUE(controller->initWithNibName(c.nib, nullptr));
        EXPECT_EQ(controller->nibName(), c.nib);
        // Keeps log lines from refused or missing layouts out of the test output.
        LogCapture quiet;
        EXPECT_EQ(controller->view()->frame(), c.frame);
        auto* owner = dynamic_cast<WithOutlet*>(controller.get());
        EXPECT_EQ(owner && owner->title, c.outletSet);
        if (c.outletSet) {
            // The loaded Label sits inside the controller's view.
            EXPECT_EQ(owner->title->superview(), controller->view());
        }
    }
}

TEST_F(ViewControllerTest, ModalAppearsAndDisappearsInOrder) {
    // The same event order must hold with and without animation.
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated);
        log.clear();
        Ref<Logged> modal = make<Logged>("modal", log);
        root->presentModalViewController(modal.get(), animated);
        EXPECT_EQ(root->modalViewController(), modal.get());
        EXPECT_EQ(modal->parentViewController(), root.get());
        EXPECT_EQ(modal->view()->window(), window.get());
        if (animated) {
            // Animated, only the will events fire at once; the did events wait until the
            // transition duration has passed on the clock.
            EXPECT_EQ(log,
                      (std::vector<std::string>{"modal didLoad", "modal willAppear", "root willDisappear"}));
            advance(ViewController::kTransitionDuration);
        }
        EXPECT_EQ(log, (std::vector<std::string>{"modal didLoad", "modal willAppear", "root willDisappear",
                                                 "modal didAppear", "root didDisappear"}));
        log.clear();
        modal->dismissModalViewControllerAnimated(animated); // asks its presenter
        if (animated) advance(ViewController::kTransitionDuration);
        // Dismissal swaps the roles: the modal's disappear events bracket the root's reappearance.
        EXPECT_EQ(log, (std::vector<std::string>{"modal willDisappear", "root willAppear",
                                                 "modal didDisappear", "root didAppear"}));
        // Afterwards the links both ways are cleared and the modal's view has left the window.
        EXPECT_FALSE(root->modalViewController());
        EXPECT_FALSE(modal->parentViewController());
        EXPECT_FALSE(modal->view()->window());
    }
    root->dismissModalViewControllerAnimated(false); // nothing to dismiss
}

TEST_F(ViewControllerTest, PresentingMisuseIsAnAssertion) {
    Ref<Logged> modal = make<Logged>("modal", log);
    Ref<Logged> offscreen = make<Logged>("offscreen", log);
    // Three refusals follow: presenting from a view in no window, presenting a second modal while
    // one is shown, and presenting a controller already presented, even from itself.
    EXPECT_EQ(test::assertionMessage([&] { offscreen->presentModalViewController(modal.get(), false); }),
              "presentModalViewController: the presenting view is in no window");
    root->presentModalViewController(modal.get(), false);
    EXPECT_EQ(test::assertionMessage([&] { root->presentModalViewController(offscreen.get(), false); }),
              "presentModalViewController: a modal view controller is shown already");
    EXPECT_EQ(test::assertionMessage([&] { modal->presentModalViewController(modal.get(), false); }),
              "presentModalViewController: the controller is presented already");
}

TEST_F(ViewControllerTest, MemoryWarningReleasesOnlyViewsOffScreen) {
    Ref<Logged> offscreen = make<Logged>("offscreen", log);
    offscreen->view();
    log.clear();
    // Only the offscreen controller's view is unloaded; the root's view is in the window and
    // stays.
    Application::sharedApplication()->receiveMemoryWarning();
    EXPECT_EQ(log, std::vector<std::string>{"offscreen didUnload"});
    EXPECT_FALSE(offscreen->isViewLoaded());
    EXPECT_TRUE(root->isViewLoaded());
    // A released view reloads on demand.
    offscreen->view();
    EXPECT_EQ(log.back(), "offscreen didLoad");
}

TEST_F(ViewControllerTest, RootTurnsWithTheDeviceWhenItAgrees) {
    Ref<Logged> modal = make<Logged>("modal", log);
    root->presentModalViewController(modal.get(), false);
    log.clear();
    Device* device = Device::currentDevice();
    device->setOrientation(DeviceOrientation::Portrait); // refused
    device->setOrientation(DeviceOrientation::LandscapeRight);
    // The numbers are int values of InterfaceOrientation: 4 is the LandscapeLeft checked below,
    // which device LandscapeRight maps to, and 1 is the orientation held before. Each phase
    // reaches the root, then its modal, before the next phase begins.
    EXPECT_EQ(log, (std::vector<std::string>{"root willRotate 4", "modal willRotate 4", "root willAnimate 4",
                                             "modal willAnimate 4", "root didRotate from 1",
                                             "modal didRotate from 1"}));
    EXPECT_EQ(root->interfaceOrientation(), InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(modal->interfaceOrientation(), InterfaceOrientation::LandscapeLeft);
    // The status bar turns along with the root.
    EXPECT_EQ(Application::sharedApplication()->statusBarOrientation(), InterfaceOrientation::LandscapeLeft);
    log.clear();
    device->setOrientation(DeviceOrientation::FaceUp); // no interface orientation
    EXPECT_TRUE(log.empty());
}

} // namespace view_controller_test
