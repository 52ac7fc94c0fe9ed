/*
 * Tests the free functions over View. They read and set parts of a frame, add up offsets and
 * screen frames through the superview chain, swap sizes by status bar orientation, and search
 * ancestors and descendants by class. They also find a view's controller and cut a frame by the
 * shown keyboard. The orientation and keyboard tests change the shared Application and Keyboard
 * state.
 */
#include "uitoolkit/ui/TTViewAdditions.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "tests/support/TouchDriver.h"

namespace tt_view_additions_test {

using namespace platform;

// Panel and BlueButton form a two-level class hierarchy, so the class searches can be shown to
// match a subclass as well as the exact class.
class Panel : public View {};
class BlueButton : public Panel {};

using TTViewAdditionsTest = test::UITest;

TEST_F(TTViewAdditionsTest, EachSetterChangesItsPartAndKeepsTheRest) {
    // Each case applies one setter to a 10, 20, 30, 40 frame and gives the full frame expected
    // afterwards, so the parts that must stay are checked too.
    struct Case {
        const char* name;
        std::function<void(View*)> set;
        Rect frame;
    };
    const Case cases[] = {
        {"left", [](View* v) { setLeft(v, 1); }, makeRect(1, 20, 30, 40)},
        {"top", [](View* v) { setTop(v, 2); }, makeRect(10, 2, 30, 40)},
        {"width", [](View* v) { setWidth(v, 3); }, makeRect(10, 20, 3, 40)},
        {"height", [](View* v) { setHeight(v, 4); }, makeRect(10, 20, 30, 4)},
        {"origin",
         [](View* v) {
             setOrigin(v, Point{5, 6});
         },
         makeRect(5, 6, 30, 40)},
        {"size",
         [](View* v) {
             setSize(v, Size{7, 8});
         },
         makeRect(10, 20, 7, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh view per case keeps one setter's change from leaking into the next case.
        auto v = makeView(makeRect(10, 20, 30, 40));
        c.set(v.get());
        EXPECT_EQ(v->frame(), c.frame);
        EXPECT_EQ(left(v.get()), c.frame.origin.x);
        EXPECT_EQ(top(v.get()), c.frame.origin.y);
        // Right and bottom are origin plus size: for the "width" case 10 + 3 = 13, and bottom
        // stays 20 + 40 = 60.
        EXPECT_EQ(right(v.get()), c.frame.origin.x + c.frame.size.width);
        EXPECT_EQ(bottom(v.get()), c.frame.origin.y + c.frame.size.height);
        EXPECT_EQ(origin(v.get()), c.frame.origin);
        EXPECT_EQ(width(v.get()), c.frame.size.width);
        EXPECT_EQ(height(v.get()), c.frame.size.height);
    }
}

TEST_F(TTViewAdditionsTest, OffsetsAndScreenFramesFollowTheChain) {
    auto root = makeView(makeRect(100, 50, 300, 300));
    auto scrolled = makeView(makeRect(10, 20, 200, 200));
    auto leaf = makeView(makeRect(5, 5, 20, 10));
    root->addSubview(scrolled.get());
    scrolled->addSubview(leaf.get());
    // The offset sums the frame origins below root, (10 + 5, 20 + 5); root's own origin is not
    // part of it.
    EXPECT_EQ(offsetFromView(leaf.get(), root.get()), (Point{15, 25}));
    // The screen frame adds root's origin as well: (100 + 15, 50 + 25) = (115, 75), size
    // unchanged.
    EXPECT_EQ(screenFrame(leaf.get()), makeRect(115, 75, 20, 10));
    // Content scrolled by 5 down moves what is inside up.
    scrolled->setBounds(makeRect(0, 5, 200, 200));
    // The bounds origin of scrolled is subtracted: y becomes 25 - 5 = 20, and on screen 75 - 5 =
    // 70.
    EXPECT_EQ(offsetFromView(leaf.get(), root.get()), (Point{15, 20}));
    EXPECT_EQ(screenViewY(leaf.get()), 70);
    EXPECT_EQ(ttScreenY(leaf.get()), 70);
    EXPECT_EQ(screenViewX(leaf.get()), 115);
}

TEST_F(TTViewAdditionsTest, AScreenFrameGoesThroughTransformsAbove) {
    auto root = makeView(makeRect(100, 50, 300, 300));
    auto zoomed = makeView(makeRect(0, 0, 100, 100));
    auto leaf = makeView(makeRect(10, 10, 20, 10));
    root->addSubview(zoomed.get());
    zoomed->addSubview(leaf.get());
    // Twice the size around its middle (50, 50): the leaf's corners go to (-30, -30) and (10, -10).
    zoomed->setTransform(affineTransformMakeScale(2, 2));
    // Adding root's origin to the corner (-30, -30) gives (70, 20); the doubled size is 40 by 20.
    EXPECT_EQ(screenFrame(leaf.get()), makeRect(70, 20, 40, 20));
}

TEST_F(TTViewAdditionsTest, OrientationSizesSwapInLandscape) {
    auto v = makeView(makeRect(0, 0, 30, 40));
    Application* app = Application::sharedApplication();
    for (InterfaceOrientation o :
         {InterfaceOrientation::LandscapeLeft, InterfaceOrientation::LandscapeRight}) {
        // Only the status bar orientation changes; the view's frame stays 30 by 40 throughout.
        app->setStatusBarOrientation(o);
        EXPECT_EQ(orientationWidth(v.get()), 40);
        EXPECT_EQ(orientationHeight(v.get()), 30);
    }
    for (InterfaceOrientation o :
         {InterfaceOrientation::Portrait, InterfaceOrientation::PortraitUpsideDown}) {
        app->setStatusBarOrientation(o);
        EXPECT_EQ(orientationWidth(v.get()), 30);
        EXPECT_EQ(orientationHeight(v.get()), 40);
    }
}

TEST_F(TTViewAdditionsTest, FindsAncestorsAndDescendantsByClass) {
    auto panel = make<Panel>();
    panel->initWithFrame(makeRect(0, 0, 100, 100));
    auto middle = makeView(makeRect(0, 0, 50, 50));
    auto plain = makeView(makeRect(0, 0, 10, 10));
    auto button = make<BlueButton>();
    button->initWithFrame(makeRect(0, 0, 10, 10));
    panel->addSubview(middle.get());
    middle->addSubview(plain.get());
    middle->addSubview(button.get());
    // plain is no Panel, and neither is middle, so the search climbs to panel.
    EXPECT_EQ(ancestorOrSelfWithClass<Panel>(plain.get()), panel.get());
    EXPECT_EQ(ancestorOrSelfWithClass<Panel>(button.get()), button.get())
        << "itself first, a subclass matches";
    // button is a BlueButton but only plain's sibling, not its ancestor, so nothing is found.
    EXPECT_EQ(ancestorOrSelfWithClass<BlueButton>(plain.get()), nullptr);
    EXPECT_EQ(descendantOrSelfWithClass<BlueButton>(panel.get()), button.get());
    // middle itself and its first subview plain are plain views, so the search goes on to button,
    // which matches Panel as a subclass.
    EXPECT_EQ(descendantOrSelfWithClass<Panel>(middle.get()), button.get());

    // Removing the subviews also detaches them, so plain has no superview afterwards.
    removeAllSubviews(middle.get());
    EXPECT_TRUE(middle->subviews().empty());
    EXPECT_EQ(plain->superview(), nullptr);
}

TEST_F(TTViewAdditionsTest, AViewFindsItsController) {
    auto controller = make<ViewController>();
    auto child = makeView(makeRect(0, 0, 10, 10));
    controller->view()->addSubview(child.get());
    EXPECT_EQ(viewController(child.get()), controller.get());
    EXPECT_EQ(viewController(controller->view()), controller.get());

    // The Ref keeps the old view, and child inside it, alive after setView replaces it, so the
    // lookup below still runs on a live chain.
    Ref<View> old(controller->view());
    controller->setView(makeView(makeRect(0, 0, 10, 10)).get());
    EXPECT_EQ(viewController(child.get()), nullptr) << "the old view is no controller's any more";
    EXPECT_EQ(viewController(controller->view()), controller.get());
    // current is kept alive by its own Ref so the lookup runs on a live view after the controller
    // is released.
    Ref<View> current(controller->view());
    controller = nullptr;
    EXPECT_EQ(viewController(current.get()), nullptr) << "a controller gone is not answered";
}

TEST_F(TTViewAdditionsTest, TheKeyboardCutsTheFrameItCovers) {
    Rect screen = Screen::mainScreen()->bounds();
    auto full = makeView(makeRect(0, 0, screen.size.width, screen.size.height));
    auto high = makeView(makeRect(0, 0, screen.size.width, 40));
    // Before the keyboard is shown the frame comes back unchanged.
    EXPECT_EQ(frameWithKeyboardSubtracted(full.get(), 0), full->frame()) << "no keyboard up";
    Keyboard::sharedKeyboard()->show();
    float keyboardTop = rectMinY(Keyboard::sharedKeyboard()->frame());
    // full starts at y 0, so its cut height equals the keyboard's top edge; an extra offset of 10
    // removes 10 more.
    EXPECT_EQ(frameWithKeyboardSubtracted(full.get(), 0).size.height, keyboardTop);
    EXPECT_EQ(frameWithKeyboardSubtracted(full.get(), 10).size.height, keyboardTop - 10);
    EXPECT_EQ(frameWithKeyboardSubtracted(full.get(), 0).origin, PointZero);
    // high ends at y 40, above the keyboard, so nothing is cut.
    EXPECT_EQ(frameWithKeyboardSubtracted(high.get(), 0), high->frame()) << "clear of the keyboard";
}

} // namespace tt_view_additions_test
