/*
 * Tests View's geometry and lookup helpers. These cover frame setters that change one part at a
 * time and offsets and screen coordinates along the superview chain, with bounds scrolling. Class
 * searches run up and down the tree, a view finds the controller that owns it, and a frame can be
 * cut to stay clear of the shared keyboard.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"

using namespace platform;

namespace {

// Classes for the class searches; a BlueButton is a kind of Panel.
class Panel : public View {};
class BlueButton : public Panel {};

class ViewConveniencesTest : public test::UITest {
protected:
    // The keyboard is shared across tests, so the one shown here is reset before the base
    // teardown.
    void TearDown() override {
        Keyboard::resetSharedKeyboard();
        test::UITest::TearDown();
    }
};

} // namespace

TEST_F(ViewConveniencesTest, EachSetterChangesItsPartAndKeepsTheRest) {
    struct Case {
        const char* name;
        std::function<void(View&)> set;
        Rect frame;
    };
    // Each case starts from (10, 20, 30, 40) and changes one part. left and bottom are checked
    // against the result, bottom being y plus height: 20 + 40 = 60 when only left changes.
    const Case cases[] = {
        {"left", [](View& v) { v.setLeft(1); }, makeRect(1, 20, 30, 40)},
        {"top", [](View& v) { v.setTop(2); }, makeRect(10, 2, 30, 40)},
        {"width", [](View& v) { v.setWidth(3); }, makeRect(10, 20, 3, 40)},
        {"height", [](View& v) { v.setHeight(4); }, makeRect(10, 20, 30, 4)},
        {"origin",
         [](View& v) {
             v.setOrigin(Point{5, 6});
         },
         makeRect(5, 6, 30, 40)},
        {"size",
         [](View& v) {
             v.setSize(Size{7, 8});
         },
         makeRect(10, 20, 7, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto v = makeView(makeRect(10, 20, 30, 40));
        c.set(*v);
        EXPECT_EQ(v->frame(), c.frame);
        EXPECT_EQ(v->left(), c.frame.origin.x);
        EXPECT_EQ(v->bottom(), c.frame.origin.y + c.frame.size.height);
    }
}

TEST_F(ViewConveniencesTest, OffsetsAndScreenFramesFollowTheChain) {
    auto root = makeView(makeRect(100, 50, 300, 300));
    auto scrolled = makeView(makeRect(10, 20, 200, 200));
    auto leaf = makeView(makeRect(5, 5, 20, 10));
    root->addSubview(scrolled.get());
    scrolled->addSubview(leaf.get());
    // Offsets add the frame origins below root: (5 + 10, 5 + 20) = (15, 25). The screen frame adds
    // root's own origin, giving (115, 75), since root has no superview.
    EXPECT_EQ(leaf->offsetFromView(root.get()), (Point{15, 25}));
    EXPECT_EQ(leaf->screenFrame(), makeRect(115, 75, 20, 10));
    // Content scrolled by 5 down moves what is inside up.
    scrolled->setBounds(makeRect(0, 5, 200, 200));
    // A bounds origin of y 5 subtracts 5 from everything inside: 25 - 5 = 20, and on screen 75 - 5
    // = 70.
    EXPECT_EQ(leaf->offsetFromView(root.get()), (Point{15, 20}));
    EXPECT_EQ(leaf->screenViewY(), 70);
    EXPECT_EQ(leaf->screenViewX(), 115);
}

TEST_F(ViewConveniencesTest, FindsAncestorsAndDescendantsByClass) {
    auto panel = make<Panel>();
    panel->initWithFrame(makeRect(0, 0, 100, 100));
    auto middle = makeView(makeRect(0, 0, 50, 50));
    auto plain = makeView(makeRect(0, 0, 10, 10));
    auto button = make<BlueButton>();
    button->initWithFrame(makeRect(0, 0, 10, 10));
    panel->addSubview(middle.get());
    middle->addSubview(plain.get());
    middle->addSubview(button.get());
    EXPECT_EQ(plain->ancestorOrSelfWithClass<Panel>(), panel.get());
    EXPECT_EQ(button->ancestorOrSelfWithClass<Panel>(), button.get()) << "itself first, a subclass matches";
    EXPECT_EQ(plain->ancestorOrSelfWithClass<BlueButton>(), nullptr);
    EXPECT_EQ(panel->descendantOrSelfWithClass<BlueButton>(), button.get());
    // middle, a plain View, does not match itself; button does, as a BlueButton is a Panel.
    EXPECT_EQ(middle->descendantOrSelfWithClass<Panel>(), button.get());

    // Removing all subviews also clears each one's superview.
    middle->removeAllSubviews();
    EXPECT_TRUE(middle->subviews().empty());
    EXPECT_EQ(plain->superview(), nullptr);
}

TEST_F(ViewConveniencesTest, AViewFindsItsController) {
    auto controller = make<ViewController>();
    auto child = makeView(makeRect(0, 0, 10, 10));
    controller->view()->addSubview(child.get());
    // A subview answers the controller of the view it sits in, as the controller's own view does.
    EXPECT_EQ(child->viewController(), controller.get());
    EXPECT_EQ(controller->view()->viewController(), controller.get());

    // Keeps the old view alive so child, still inside it, can be asked after the controller drops
    // it.
    Ref<View> old(controller->view());
    controller->setView(makeView(makeRect(0, 0, 10, 10)).get());
    EXPECT_EQ(child->viewController(), nullptr) << "the old view is no controller's any more";
    EXPECT_EQ(controller->view()->viewController(), controller.get());
    Ref<View> current(controller->view());
    // Releases the last reference to the controller; its view, kept by current, then answers no
    // controller.
    controller = nullptr;
    EXPECT_EQ(current->viewController(), nullptr) << "a controller gone is not answered";
}

TEST_F(ViewConveniencesTest, TheKeyboardCutsTheFrameItCovers) {
    Rect screen = Screen::mainScreen()->bounds();
    auto full = makeView(makeRect(0, 0, screen.size.width, screen.size.height));
    auto high = makeView(makeRect(0, 0, screen.size.width, 40));
    EXPECT_EQ(full->frameWithKeyboardSubtracted(0), full->frame()) << "no keyboard up";
    Keyboard::sharedKeyboard()->show();
    float keyboardTop = rectMinY(Keyboard::sharedKeyboard()->frame());
    // With the keyboard up, a full-screen view at origin 0 is cut to end where the keyboard
    // begins. The argument is a further margin: height keyboardTop - 10.
    EXPECT_EQ(full->frameWithKeyboardSubtracted(0).size.height, keyboardTop);
    EXPECT_EQ(full->frameWithKeyboardSubtracted(10).size.height, keyboardTop - 10);
    EXPECT_EQ(full->frameWithKeyboardSubtracted(0).origin, PointZero);
    EXPECT_EQ(high->frameWithKeyboardSubtracted(0), high->frame()) << "clear of the keyboard";
}
