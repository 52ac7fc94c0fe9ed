/*
 * Checks NavigationController's stack, appearance notices, bar contents and rendering inside a
 * visible window. Page appends each lifecycle call to a log vector shared by the test. The fixture
 * builds a window whose root is a controller holding one "root" Page, then empties the log so each
 * test sees only its own calls. Animated transitions only finish when runFor moves the test clock
 * and turns the main run loop. Taps go through the touch driver at points in window coordinates
 * from middleOf. CountingNavigation overrides push and pop to show which paths go through them.
 */
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Exception.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"

namespace navigation_controller_test {

using namespace platform;
using fixtures::pixelAt;

// Records its appearing as "<name> willAppear" and so on, into a log shared by the test's controllers.
struct Page : ViewController {
    // The title is the name, so the bar's title and any back button pointing to this page show it.
    Page(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {
        setTitle(this->name);
    }
    void viewWillAppear(bool) override { log.push_back(name + " willAppear"); }
    void viewDidAppear(bool) override { log.push_back(name + " didAppear"); }
    void viewWillDisappear(bool) override { log.push_back(name + " willDisappear"); }
    void viewDidDisappear(bool) override { log.push_back(name + " didDisappear"); }
    void cancel(Object*) { log.push_back(name + " cancel"); }
    std::string name;
    std::vector<std::string>& log;
};

class NavigationControllerTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        window = makeView<Window>(Screen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        root = make<Page>("root", log);
        nav = make<NavigationController>();
        // Fails the setup at once if the controller cannot take its root.
        ASSERT_TRUE(nav->initWithRootViewController(root.get()));
        window->setRootViewController(nav.get());
        window->layoutIfNeeded();
        // Drops the root's appearance calls from setup so the tests' expected logs start empty.
        log.clear();
    }
    void runFor(double seconds) {
        // Moves the clock forward by the given seconds, then runs one pass of the main loop, so
        // work due by then, such as the end of a transition, runs.
        clock.advance(seconds);
        RunLoop::main().runOnce();
    }
    // The middle of a view, in the window.
    Point middleOf(View* view) {
        // Passing nullptr converts the bounds into window coordinates, the space the touch driver
        // taps in.
        Rect r = view->convertRectToView(view->bounds(), nullptr);
        return Point{rectMidX(r), rectMidY(r)};
    }

    std::vector<std::string> log;
    Ref<Window> window;
    Ref<Page> root;
    Ref<NavigationController> nav;
};

// An animated push gives both will-notices at once. The did-notices come only once a full
// kTransitionDuration has passed: halfway through the log still has 2 entries.
TEST_F(NavigationControllerTest, PushAndPopAppearInOrderAndTheBarShowsTheTop) {
    Ref<Page> second = make<Page>("second", log);
    nav->pushViewController(second.get(), true);
    EXPECT_EQ(second->navigationController(), nav.get());
    EXPECT_EQ(nav->topViewController(), second.get());
    // The new view is in place at once; the did-notices wait for the transition.
    EXPECT_EQ(second->view()->superview(), nav->view());
    EXPECT_FALSE(root->view()->superview());
    EXPECT_EQ(log, (std::vector<std::string>{"root willDisappear", "second willAppear"}));
    runFor(ViewController::kTransitionDuration / 2);
    EXPECT_EQ(log.size(), 2u);
    runFor(ViewController::kTransitionDuration / 2);
    EXPECT_EQ(log, (std::vector<std::string>{"root willDisappear", "second willAppear", "root didDisappear",
                                             "second didAppear"}));
    window->layoutIfNeeded();
    EXPECT_EQ(nav->navigationBar()->shownTitle(), "second");
    // The content sits below the bar.
    EXPECT_EQ(second->view()->frame().origin.y, NavigationBar::kHeight);

    log.clear();
    // Without animation all four notices arrive before the call returns, in the order will, will,
    // did, did.
    Ref<ViewController> popped = nav->popViewControllerAnimated(false);
    EXPECT_EQ(popped.get(), second.get());
    EXPECT_EQ(second->navigationController(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"second willDisappear", "root willAppear", "second didDisappear",
                                             "root didAppear"}));
    window->layoutIfNeeded();
    EXPECT_EQ(nav->navigationBar()->shownTitle(), "root");
    // Popping when only the root is left returns null and leaves the stack unchanged.
    EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr) << "the root stays";
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(NavigationControllerTest, BackButtonPopsAndTitleChangesShow) {
    Ref<Page> second = make<Page>("second", log);
    nav->pushViewController(second.get(), false);
    window->layoutIfNeeded();
    NavigationBar* bar = nav->navigationBar();
    ASSERT_TRUE(bar->leftView());
    auto* back = dynamic_cast<BarButtonItemView*>(bar->leftView());
    ASSERT_TRUE(back);
    // The back button carries the title of the controller below the top, not the top's own title.
    EXPECT_EQ(back->item()->title(), "root") << "titled with the level below";

    // Renaming the top controller shows at the next layout, with no push or pop.
    second->setTitle("Renamed");
    window->layoutIfNeeded();
    EXPECT_EQ(bar->shownTitle(), "Renamed");

    // A back-button tap pops with animation, so the test waits a full transition before checking
    // the stack.
    touches.tap(middleOf(bar->leftView()));
    runFor(ViewController::kTransitionDuration);
    EXPECT_EQ(nav->topViewController(), root.get());
    EXPECT_EQ(bar->items().size(), 1u);
}

TEST_F(NavigationControllerTest, CancelItemActsOncePerTap) {
    Ref<BarButtonItem> cancel =
        BarButtonItem::itemWithSystemItem(BarButtonSystemItem::Cancel, root.get(), SEL(Page, cancel));
    EXPECT_EQ(cancel->title(), "Cancel");
    root->navigationItem()->setLeftBarButtonItem(cancel.get());
    window->layoutIfNeeded();
    View* button = nav->navigationBar()->leftView();
    ASSERT_TRUE(button);
    touches.tap(middleOf(button));
    // One tap gives exactly one action.
    EXPECT_EQ(log, std::vector<std::string>{"root cancel"});

    // Disabled, or with its target gone, the item does nothing.
    cancel->setEnabled(false);
    window->layoutIfNeeded();
    touches.tap(middleOf(nav->navigationBar()->leftView()));
    EXPECT_EQ(log.size(), 1u);
    Ref<BarButtonItem> orphan;
    {
        std::vector<std::string> gone;
        // target is the only owner of this Page, so it dies at the closing brace and leaves orphan
        // with a target that is gone.
        Ref<Page> target = make<Page>("gone", gone);
        orphan =
            BarButtonItem::itemWithTitle("Go", BarButtonItemStyle::Bordered, target.get(), SEL(Page, cancel));
    }
    // No expectation follows: the test only needs this send to return without throwing.
    orphan->sendAction();
}

TEST_F(NavigationControllerTest, PushingAControllerTwiceAsserts) {
    Ref<Page> second = make<Page>("second", log);
    nav->pushViewController(second.get(), false);
    // Pushing a controller already on the stack, whether it is the top or the root, throws
    // AssertionFailure and leaves the stack at 2.
    EXPECT_THROW(nav->pushViewController(second.get(), false), AssertionFailure);
    EXPECT_THROW(nav->pushViewController(root.get(), false), AssertionFailure);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(NavigationControllerTest, PopToRootTellsTheOldTopAndTheRoot) {
    Ref<Page> second = make<Page>("second", log), third = make<Page>("third", log);
    nav->pushViewController(second.get(), false);
    nav->pushViewController(third.get(), false);
    log.clear();
    // The popped controllers come back from the bottom up, as second and then third.
    std::vector<Ref<ViewController>> popped = nav->popToRootViewControllerAnimated(false);
    ASSERT_EQ(popped.size(), 2u);
    EXPECT_EQ(popped[0].get(), second.get());
    EXPECT_EQ(popped[1].get(), third.get());
    // Only the old top and the root get notices. second is removed without being told.
    EXPECT_EQ(log, (std::vector<std::string>{"third willDisappear", "root willAppear", "third didDisappear",
                                             "root didAppear"}));
    window->layoutIfNeeded();
    EXPECT_EQ(nav->navigationBar()->shownTitle(), "root");
    EXPECT_FALSE(nav->navigationBar()->leftView()) << "no back button on the root";
}

// Pops only the controllers above the given one. It returns them from the bottom up and clears
// their navigationController.
TEST_F(NavigationControllerTest, PopToAControllerKeepsItAndWhatIsBelow) {
    Ref<Page> second = make<Page>("second", log), third = make<Page>("third", log),
              fourth = make<Page>("fourth", log);
    for (Page* page : {second.get(), third.get(), fourth.get()})
        nav->pushViewController(page, false);
    log.clear();
    std::vector<Ref<ViewController>> popped = nav->popToViewController(second.get(), false);
    ASSERT_EQ(popped.size(), 2u);
    EXPECT_EQ(popped[0].get(), third.get());
    EXPECT_EQ(popped[1].get(), fourth.get());
    EXPECT_EQ(third->navigationController(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"fourth willDisappear", "second willAppear",
                                             "fourth didDisappear", "second didAppear"}));
    window->layoutIfNeeded();
    EXPECT_EQ(nav->navigationBar()->shownTitle(), "second");

    log.clear();
    Ref<Page> stranger = make<Page>("stranger", log);
    // Popping to the current top, or to a controller not on the stack, returns an empty list,
    // changes nothing and logs nothing.
    EXPECT_TRUE(nav->popToViewController(second.get(), false).empty()) << "on top already";
    EXPECT_TRUE(nav->popToViewController(stranger.get(), false).empty()) << "not on the stack";
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_TRUE(log.empty());
}

TEST_F(NavigationControllerTest, ABarWithCancelDraws) {
    NavigationBar* bar = nav->navigationBar();
    root->navigationItem()->setLeftBarButtonItem(
        BarButtonItem::itemWithSystemItem(BarButtonSystemItem::Cancel, root.get(), SEL(Page, cancel)).get());
    root->setTitle("Twitter Info");
    root->view()->setBackgroundColor(Color::whiteColor().get());
    // Renders the whole controller view, bar and content together, and saves a copy under the
    // given name.
    Ref<Image> image = Renderer::renderView(nav->view());
    ASSERT_TRUE(image);
    fixtures::saveRender(image.get(), "navigation-bar-cancel");
    Rect cancel = bar->leftView()->convertRectToView(bar->leftView()->bounds(), nav->view());
    // The bar's blue-grey, darker at its foot; the button's box; white content below.
    fixtures::Rgba8 top = pixelAt(image.get(), 400, 2), foot = pixelAt(image.get(), 400, 41);
    EXPECT_GT(top.b, top.r);
    EXPECT_GT(top.r + top.g + top.b, foot.r + foot.g + foot.b);
    // Reads 3 points inside the left edge of the Cancel button, at its vertical middle, where its
    // box is darker than the bar.
    fixtures::Rgba8 box =
        pixelAt(image.get(), static_cast<int>(cancel.origin.x) + 3, static_cast<int>(rectMidY(cancel)));
    EXPECT_LT(box.r + box.g + box.b, top.r + top.g + top.b);
    // The point (240, 200) falls in the content below the bar, which was set to white.
    EXPECT_TRUE(fixtures::near(pixelAt(image.get(), 240, 200), fixtures::Rgba8{255, 255, 255, 255}));
    // Some white title text across the middle of the bar.
    int bright = 0;
    // Scans x 180 to 299 on the line y 22 for near-white pixels. More than 3 of them means title
    // text was drawn.
    for (int x = 180; x < 300; ++x) {
        fixtures::Rgba8 p = pixelAt(image.get(), x, 22);
        if (p.r > 230 && p.g > 230 && p.b > 230) ++bright;
    }
    EXPECT_GT(bright, 3);
}

// Pushes and pops its own way: records the calls, then does what the platform does.
struct CountingNavigation : NavigationController {
    // Records each call as push or pop with "animated" or "at once", then does what the base class
    // does.
    void pushViewController(ViewController* controller, bool animated) override {
        calls.push_back(std::string("push ") + (animated ? "animated" : "at once"));
        NavigationController::pushViewController(controller, animated);
    }
    Ref<ViewController> popViewControllerAnimated(bool animated) override {
        calls.push_back(std::string("pop ") + (animated ? "animated" : "at once"));
        return NavigationController::popViewControllerAnimated(animated);
    }
    std::vector<std::string> calls;
};

// Shows that the overrides also run for the root push inside initWithRootViewController and for
// the pop after a back-button tap. Hence the log holds two non-animated pushes followed by one
// animated pop.
TEST_F(NavigationControllerTest, PushAndPopAreOverriddenAlsoForTheRootAndTheBackButton) {
    auto custom = make<navigation_controller_test::CountingNavigation>();
    Ref<Page> first = make<Page>("first", log), second = make<Page>("second", log);
    ASSERT_TRUE(custom->initWithRootViewController(first.get()));
    window->setRootViewController(custom.get());
    custom->pushViewController(second.get(), false);
    window->layoutIfNeeded();
    touches.tap(middleOf(custom->navigationBar()->leftView()));
    runFor(ViewController::kTransitionDuration);
    EXPECT_EQ(custom->calls, (std::vector<std::string>{"push at once", "push at once", "pop animated"}));
    EXPECT_EQ(custom->topViewController(), first.get());
}

} // namespace navigation_controller_test
