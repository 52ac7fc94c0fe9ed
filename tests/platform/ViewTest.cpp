/*
 * Checks View's geometry, hierarchy, layout, autoresizing, hit testing, coordinate conversion and
 * touch delivery. Each test builds a small tree of views through makeView or make. It then checks
 * what the view reports after a series of calls. The Probe subclass overrides the hierarchy and
 * layout hooks. It records each call as "name.hook" in a shared log, so tests can assert the order
 * in which a move tells the views. Tests that need a window or the run loop rely on the UITest
 * fixture and RunLoop::main().
 */
#include "platform/ui/View.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Exception.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"

namespace view_test {

using namespace platform;

// A quarter turn in radians. It is computed in float, so the rotation cases land near their
// expected values rather than exactly on them.
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// Compares each of the four components within 1e-3, because frames derived through float rotation
// and division are not exact.
void expectRect(Rect got, Rect want) {
    EXPECT_NEAR(got.origin.x, want.origin.x, 1e-3);
    EXPECT_NEAR(got.origin.y, want.origin.y, 1e-3);
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3);
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3);
}

void expectPoint(Point got, Point want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
}

// Records the calls a view gets.
struct Probe : View {
    // The log pointer may be null. The probe then only counts layouts, and note does nothing.
    explicit Probe(std::string name = "", std::vector<std::string>* log = nullptr)
        : name_(std::move(name)), log_(log) {}
    void layoutSubviews() override {
        ++layouts;
        note("layout");
    }
    void willMoveToSuperview(View* s) override {
        note(s ? "willMoveToSuperview" : "willMoveToSuperview(nil)");
    }
    void didMoveToSuperview() override { note("didMoveToSuperview"); }
    void willMoveToWindow(Window* w) override { note(w ? "willMoveToWindow" : "willMoveToWindow(nil)"); }
    void didMoveToWindow() override { note("didMoveToWindow"); }
    void didAddSubview(View*) override { note("didAddSubview"); }
    void willRemoveSubview(View*) override { note("willRemoveSubview"); }
    // Each entry is prefixed with the probe's name, so entries from several probes in one shared
    // log can be told apart.
    void note(const std::string& what) {
        if (log_) log_->push_back(name_ + "." + what);
    }
    int layouts = 0;
    std::string name_;
    std::vector<std::string>* log_;
};

// Builds a view of type V with the given frame. The template argument lets the same helper make
// windows and test subclasses.
template <class V = View> Ref<V> view(float x, float y, float w, float h) {
    return makeView<V>(makeRect(x, y, w, h));
}

class ViewTest : public test::UITest {};

TEST_F(ViewTest, FrameFollowsCenterBoundsAndTransform) {
    struct Case {
        const char* name;
        Point center;
        Rect bounds;
        AffineTransform transform;
        Rect frame;
    };
    // The frame is the bounds' size passed through the transform, centred on the center. For
    // identity: 60 − 100/2 = 10 and 45 − 50/2 = 20. Scale (2, 0.5) gives 200 × 25 at (60 − 100, 45
    // − 12.5) = (−40, 32.5). A quarter turn swaps the size to 50 × 100 at (35, −5). Translation
    // (5, −5) shifts the identity frame to (15, 15).
    const Case cases[] = {
        {"identity", {60, 45}, {{0, 0}, {100, 50}}, AffineTransformIdentity, {{10, 20}, {100, 50}}},
        {"bounds origin does not move the frame",
         {60, 45},
         {{30, -5}, {100, 50}},
         AffineTransformIdentity,
         {{10, 20}, {100, 50}}},
        {"scale about the center",
         {60, 45},
         {{0, 0}, {100, 50}},
         affineTransformMakeScale(2, 0.5f),
         {{-40, 32.5f}, {200, 25}}},
        {"quarter turn",
         {60, 45},
         {{0, 0}, {100, 50}},
         affineTransformMakeRotation(kHalfPi),
         {{35, -5}, {50, 100}}},
        {"translation",
         {60, 45},
         {{0, 0}, {100, 50}},
         affineTransformMakeTranslation(5, -5),
         {{15, 15}, {100, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh view per case, so no transform or bounds carries over from the previous case.
        Ref<View> v = make<View>();
        v->setBounds(c.bounds);
        v->setCenter(c.center);
        v->setTransform(c.transform);
        expectRect(v->frame(), c.frame);
    }
}

TEST_F(ViewTest, SettingTheFrameSetsCenterAndBoundsSize) {
    Ref<View> v = view(10, 20, 100, 50);
    v->setBounds(makeRect(7, 8, 100, 50));
    // With an identity transform the center becomes the frame's middle: (0 + 40/2, 0 + 30/2) =
    // (20, 15). Only the bounds' size follows the frame.
    v->setFrame(makeRect(0, 0, 40, 30));
    EXPECT_EQ(v->center(), (Point{20, 15}));
    EXPECT_EQ(v->bounds(), makeRect(7, 8, 40, 30)); // the bounds' origin stays
    v->setFrame(makeRect(50, 50, -20, -10));        // standardised
    // A negative width or height is flipped: (50 − 20, 50 − 10) = (30, 40) with size 20 × 10.
    EXPECT_EQ(v->frame(), makeRect(30, 40, 20, 10));
}

TEST_F(ViewTest, SubviewsInsertAtIndexAboveAndBelow) {
    Ref<View> parent = view(0, 0, 100, 100);
    Ref<View> a = view(0, 0, 1, 1), b = view(0, 0, 1, 1), c = view(0, 0, 1, 1), d = view(0, 0, 1, 1);
    parent->addSubview(a.get());
    parent->addSubview(b.get());
    // Index 1 lands between a and b, giving a, c, b. An index past the end appends rather than
    // asserting.
    parent->insertSubview(c.get(), 1);
    parent->insertSubview(d.get(), 99); // past the end: appended
    EXPECT_EQ(parent->subviews(), (std::vector<Ref<View>>{a, c, b, d}));
    // Moving d below c removes d from the end and reinserts it just before c: a, d, c, b.
    parent->insertSubviewBelowSubview(d.get(), c.get());
    EXPECT_EQ(parent->subviews(), (std::vector<Ref<View>>{a, d, c, b}));
    parent->insertSubviewAboveSubview(a.get(), b.get());
    EXPECT_EQ(parent->subviews(), (std::vector<Ref<View>>{d, c, b, a}));
    // Front means the end of the list and back means index 0. So from d, c, b, a this gives c, b,
    // a, d and then a, c, b, d.
    parent->bringSubviewToFront(d.get());
    parent->sendSubviewToBack(a.get());
    EXPECT_EQ(parent->subviews(), (std::vector<Ref<View>>{a, c, b, d}));
    // Swapping the first and last entries turns a, c, b, d into d, c, b, a.
    parent->exchangeSubviewAtIndex(0, 3);
    EXPECT_EQ(parent->subviews(), (std::vector<Ref<View>>{d, c, b, a}));
    parent->addSubview(c.get()); // already here: to the front
    EXPECT_EQ(parent->subviews(), (std::vector<Ref<View>>{d, b, a, c}));
    EXPECT_EQ(c->superview(), parent.get());

    // Removal drops b from the list and clears its superview pointer. The others keep their
    // relative order.
    b->removeFromSuperview();
    EXPECT_EQ(b->superview(), nullptr);
    EXPECT_EQ(parent->subviews(), (std::vector<Ref<View>>{d, a, c}));
}

TEST_F(ViewTest, HierarchyMisuseIsAnAssertion) {
    Ref<View> parent = view(0, 0, 10, 10), child = view(0, 0, 1, 1);
    parent->addSubview(child.get());
    // Each case is rejected with AssertionFailure: adding a view to itself, adding an ancestor
    // under its descendant, a null view, a negative index, index 1 when only index 0 exists, and a
    // sibling that is not a subview.
    EXPECT_THROW(parent->addSubview(parent.get()), AssertionFailure);
    EXPECT_THROW(child->addSubview(parent.get()), AssertionFailure);
    EXPECT_THROW(parent->addSubview(nullptr), AssertionFailure);
    EXPECT_THROW(parent->insertSubview(view(0, 0, 1, 1).get(), -1), AssertionFailure);
    EXPECT_THROW(parent->exchangeSubviewAtIndex(0, 1), AssertionFailure);
    EXPECT_THROW(parent->insertSubviewAboveSubview(view(0, 0, 1, 1).get(), view(0, 0, 1, 1).get()),
                 AssertionFailure);
    // None of the failed calls changed the tree; the single child is still the only subview.
    EXPECT_EQ(parent->subviews().size(), 1u);
}

TEST_F(ViewTest, MovingBetweenSuperviewsAndWindowsTellsTheViewsInOrder) {
    std::vector<std::string> log;
    Ref<Window> window = view<Window>(0, 0, 480, 320);
    Ref<Probe> box = make<Probe>("box", &log), child = make<Probe>("child", &log),
               other = make<Probe>("other", &log);
    box->addSubview(child.get());
    // Clearing here keeps box's own didAddSubview for child out of the sequences checked below.
    log.clear();

    // The window is a plain Window, not a Probe, so its own hooks are not in the log. The window
    // hooks run on box, then its descendant, before and after the move. The superview hooks wrap
    // both.
    window->addSubview(box.get());
    EXPECT_EQ(log, (std::vector<std::string>{"box.willMoveToSuperview", "box.willMoveToWindow",
                                             "child.willMoveToWindow", "box.didMoveToWindow",
                                             "child.didMoveToWindow", "box.didMoveToSuperview"}));
    EXPECT_EQ(child->window(), window.get());

    log.clear();
    other->addSubview(box.get()); // from the window to a view outside any window
    // Leaving the window passes nil to the window hook for box and child. The new superview's
    // didAddSubview is logged last.
    EXPECT_EQ(log, (std::vector<std::string>{"box.willMoveToSuperview", "box.willMoveToWindow(nil)",
                                             "child.willMoveToWindow(nil)", "box.didMoveToWindow",
                                             "child.didMoveToWindow", "box.didMoveToSuperview",
                                             "other.didAddSubview"}));
    EXPECT_TRUE(window->subviews().empty());
    EXPECT_EQ(child->window(), nullptr);

    log.clear();
    // Box has no window any more, so only the superview hooks and the old parent's
    // willRemoveSubview fire.
    box->removeFromSuperview();
    EXPECT_EQ(log, (std::vector<std::string>{"box.willMoveToSuperview(nil)", "other.willRemoveSubview",
                                             "box.didMoveToSuperview"}));
}

TEST_F(ViewTest, SubviewsOutliveTheirSuperviewWithoutDangling) {
    Ref<View> child = view(0, 0, 1, 1);
    {
        Ref<View> parent = view(0, 0, 10, 10);
        parent->addSubview(child.get());
    }
    // The parent's Ref goes out of scope at the brace. The child then reports no superview instead
    // of pointing at a destroyed view.
    EXPECT_EQ(child->superview(), nullptr);
}

TEST_F(ViewTest, ViewWithTagSearchesDepthFirstFromItself) {
    Ref<View> root = view(0, 0, 10, 10), a = view(0, 0, 1, 1), b = view(0, 0, 1, 1), c = view(0, 0, 1, 1);
    root->addSubview(a.get());
    root->addSubview(b.get());
    a->addSubview(c.get());
    a->setTag(1);
    b->setTag(2);
    c->setTag(2);
    // A new view's tag is 0, so searching for 0 matches root itself before any subview is looked
    // at.
    EXPECT_EQ(root->viewWithTag(0), root.get());
    EXPECT_EQ(root->viewWithTag(2), c.get()); // deeper in an earlier branch comes first
    EXPECT_EQ(root->viewWithTag(7), nullptr);
    EXPECT_TRUE(c->isDescendantOfView(root.get()));
    EXPECT_FALSE(root->isDescendantOfView(c.get()));
}

TEST_F(ViewTest, LayoutHappensOnSizeChangeOnly) {
    Ref<Probe> v = make<Probe>();
    // The Probe is made with make and then given a frame through initWithFrame, so the counting
    // override is in place when the frame is set.
    v->initWithFrame(makeRect(0, 0, 100, 100));
    v->layoutIfNeeded(); // a new view is laid out once
    EXPECT_EQ(v->layouts, 1);
    v->layoutIfNeeded();
    // Moving the center, changing the transform and shifting the bounds' origin all keep the
    // bounds size at 100 × 100. So none of them asks for layout.
    v->setCenter(Point{5, 5});
    v->setTransform(affineTransformMakeScale(2, 2));
    v->setBounds(makeRect(10, 10, 100, 100)); // same size
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 1);
    // A size change only marks the view. layoutSubviews runs at the next layoutIfNeeded.
    v->setFrame(makeRect(0, 0, 50, 100));
    EXPECT_TRUE(v->needsLayout());
    EXPECT_EQ(v->layouts, 1); // not before asked
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 2);
    // Two requests before one layoutIfNeeded collapse into a single layout pass.
    v->setNeedsLayout();
    v->setNeedsLayout();
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 3);
    // Changing the content scale factor asks for layout. Setting the same value again does not,
    // and a value of 0 is rejected and leaves 2 in place.
    v->setContentScaleFactor(2);
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 4);
    v->setContentScaleFactor(2);
    v->setContentScaleFactor(0); // ignored
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 4);
    EXPECT_EQ(v->contentScaleFactor(), 2);
}

TEST_F(ViewTest, ViewsInAWindowAreLaidOutOnTheNextRunLoopPass) {
    Ref<Window> window = view<Window>(0, 0, 480, 320);
    Ref<Probe> inside = make<Probe>(), outside = make<Probe>(), child = make<Probe>();
    inside->initWithFrame(makeRect(0, 0, 10, 10));
    outside->initWithFrame(makeRect(0, 0, 10, 10));
    child->initWithFrame(makeRect(0, 0, 5, 5));
    inside->addSubview(child.get());
    window->addSubview(inside.get());
    // Adding to a window does not lay out at once. The pass happens on the next turn of the main
    // run loop.
    EXPECT_EQ(inside->layouts, 0);
    RunLoop::main().runOnce();
    EXPECT_EQ(inside->layouts, 1);
    EXPECT_EQ(child->layouts, 1);
    // The view never added to the window is not laid out by the run loop.
    EXPECT_EQ(outside->layouts, 0);

    inside->setBounds(makeRect(0, 0, 20, 20));
    RunLoop::main().runOnce();
    EXPECT_EQ(inside->layouts, 2);
    // Only inside changed size, so its subview is not laid out a second time.
    EXPECT_EQ(child->layouts, 1);
}

TEST_F(ViewTest, AutoresizingMasksShareTheSuperviewsChange) {
    struct Case {
        const char* name;
        unsigned mask;
        Rect after;
    };
    // A 100 × 100 superview grows to 200 × 150; the subview sits at (10, 20), 40 × 40.
    const Case cases[] = {
        {"none", ViewAutoresizingNone, {{10, 20}, {40, 40}}},
        {"width", ViewAutoresizingFlexibleWidth, {{10, 20}, {140, 40}}},
        {"left margin", ViewAutoresizingFlexibleLeftMargin, {{110, 20}, {40, 40}}},
        {"right margin", ViewAutoresizingFlexibleRightMargin, {{10, 20}, {40, 40}}},
        // 10 : 40 : 50 of the extra 100
        {"all horizontal",
         ViewAutoresizingFlexibleLeftMargin | ViewAutoresizingFlexibleWidth |
             ViewAutoresizingFlexibleRightMargin,
         {{20, 20}, {80, 40}}},
        {"height and top",
         ViewAutoresizingFlexibleHeight | ViewAutoresizingFlexibleTopMargin,
         {{10, 20 + 50.0f / 3}, {40, 40 + 100.0f / 3}}}, // 20 : 40 of the extra 50
        {"bottom margin", ViewAutoresizingFlexibleBottomMargin, {{10, 20}, {40, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The superview grows by 100 in width and 50 in height. With several flexible parts, the
        // growth is split in proportion to their current lengths. Horizontally, 10 : 40 : 50 of
        // 100 gives x 10 + 10 = 20 and width 40 + 40 = 80. Vertically, top 20 and height 40 share
        // 50, adding 50·20/60 and 50·40/60. A lone flexible right or bottom margin absorbs
        // everything, so the frame stays put.
        Ref<View> parent = view(0, 0, 100, 100), child = view(10, 20, 40, 40);
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child.get());
        parent->setFrame(makeRect(0, 0, 200, 150));
        expectRect(child->frame(), c.after);
    }
    Ref<View> parent = view(0, 0, 100, 100), child = view(10, 20, 40, 40);
    child->setAutoresizingMask(ViewAutoresizingFlexibleWidth);
    // With autoresizing of subviews turned off, the child's mask is ignored and its frame does not
    // change.
    parent->setAutoresizesSubviews(false);
    parent->addSubview(child.get());
    parent->setFrame(makeRect(0, 0, 200, 150));
    expectRect(child->frame(), makeRect(10, 20, 40, 40));
}

TEST_F(ViewTest, HitTestFindsTheFrontmostVisibleInteractiveView) {
    Ref<View> root = view(0, 0, 300, 300);
    Ref<View> back = view(0, 0, 200, 200), front = view(100, 100, 100, 100), inner = view(10, 10, 20, 20);
    Ref<View> turned = view(200, 0, 100, 50);
    root->addSubview(back.get());
    root->addSubview(front.get());
    front->addSubview(inner.get());
    root->addSubview(turned.get());
    turned->setTransform(affineTransformMakeRotation(kHalfPi)); // now covers x 225...275, y -25...75

    struct Case {
        const char* name;
        Point point;
        View* hit;
    };
    // The rotated view's center stays at (250, 25). Its 100 × 50 size turns to 50 × 100, so (230,
    // 70) hits it and (210, 40) falls through to root. The right and bottom edges are exclusive,
    // so x = 300 misses the 300-wide root.
    const Case cases[] = {
        {"back only", {50, 50}, back.get()},       {"front over back", {150, 150}, front.get()},
        {"deepest", {115, 115}, inner.get()},      {"root", {250, 250}, root.get()},
        {"outside", {301, 10}, nullptr},           {"right edge is outside", {300, 10}, nullptr},
        {"rotated view", {230, 70}, turned.get()}, {"beside the rotated view", {210, 40}, root.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null event is passed because these cases only test geometry.
        EXPECT_EQ(root->hitTest(c.point, nullptr), c.hit);
    }

    // A hidden view is skipped, so the point falls through to the view behind it.
    front->setHidden(true);
    EXPECT_EQ(root->hitTest(Point{150, 150}, nullptr), back.get());
    front->setHidden(false);
    // A near-transparent view is also skipped by hit testing, even though it is visible.
    front->setAlpha(0.005f);
    EXPECT_EQ(root->hitTest(Point{150, 150}, nullptr), back.get());
    front->setAlpha(1);
    front->setUserInteractionEnabled(false); // its subviews go with it
    EXPECT_EQ(root->hitTest(Point{115, 115}, nullptr), back.get());
}

TEST_F(ViewTest, PointsAndRectsConvertThroughBoundsAndTransforms) {
    Ref<Window> window = view<Window>(0, 0, 480, 320);
    Ref<View> panel = view(100, 50, 200, 100);
    panel->setBounds(makeRect(10, 20, 200, 100)); // scrolled content
    Ref<View> leaf = view(20, 30, 40, 40);
    Ref<View> scaled = view(300, 200, 100, 100);
    scaled->setTransform(affineTransformMakeScale(2, 2)); // 250...450 × 150...350 on screen
    window->addSubview(panel.get());
    panel->addSubview(leaf.get());
    window->addSubview(scaled.get());

    struct Case {
        const char* name;
        const View* from;
        const View* to;
        Point point, expected;
    };
    // Leaf's origin is (20, 30) in panel's bounds. Panel's bounds start at (10, 20), so leaf maps
    // to window (100 + 10, 50 + 10) = (110, 60). Scaled covers 250…450 by 150…350. So its point
    // (10, 10) maps to (250 + 20, 150 + 20), and window (110, 60) maps into scaled as ((110 −
    // 250)/2, (60 − 150)/2) = (−70, −45).
    const Case cases[] = {
        {"leaf to window", leaf.get(), nullptr, {0, 0}, {110, 60}},
        {"leaf to panel", leaf.get(), panel.get(), {5, 5}, {25, 35}},
        {"window to leaf", window.get(), leaf.get(), {110, 60}, {0, 0}},
        {"scaled to window", scaled.get(), nullptr, {10, 10}, {270, 170}},
        {"leaf to scaled", leaf.get(), scaled.get(), {0, 0}, {-70, -45}},
        {"same view", leaf.get(), leaf.get(), {3, 4}, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectPoint(c.from->convertPointToView(c.point, c.to), c.expected);
        // Converting from the other end must give the same result. The null target is skipped,
        // because the window case has no view to convert from.
        if (c.to) expectPoint(c.to->convertPointFromView(c.point, c.from), c.expected);
    }
    // Rects convert through the scale too: 10 × 5 at scaled's origin becomes 20 × 10 at (250,
    // 150).
    expectRect(scaled->convertRectToView(makeRect(0, 0, 10, 5), nullptr), makeRect(250, 150, 20, 10));
    expectRect(leaf->convertRectFromView(makeRect(110, 60, 4, 4), window.get()), makeRect(0, 0, 4, 4));

    // Outside a window, null means the topmost superview.
    Ref<View> loose = view(5, 5, 50, 50), inner = view(1, 2, 3, 3);
    loose->addSubview(inner.get());
    // Inner's (0, 0) maps to (1, 2) in loose's coordinates, ignoring loose's own frame origin.
    expectPoint(inner->convertPointToView(Point{0, 0}, nullptr), Point{1, 2});
}

TEST_F(ViewTest, TouchesGoUpTheResponderChain) {
    struct Catcher : View {
        void touchesBegan(const TouchSet& touches, Event*) override {
            // Adds the number of touches in each began call, so one tap should add exactly 1.
            caught += static_cast<int>(touches.count());
        }
        int caught = 0;
    };
    Ref<Window> window = view<Window>(0, 0, 480, 320);
    window->makeKeyAndVisible();
    Ref<Catcher> catcher = view<Catcher>(0, 0, 200, 200);
    Ref<View> plain = view(10, 10, 50, 50); // does not handle touches itself
    window->addSubview(catcher.get());
    catcher->addSubview(plain.get());
    // The touch lands on plain, the deepest view under (20, 20). Plain does not override
    // touchesBegan, so the touch is passed up to catcher.
    Ref<Touch> touch = touches.down(Point{20, 20});
    EXPECT_EQ(touch->view(), plain.get());
    EXPECT_EQ(catcher->caught, 1);
    EXPECT_EQ(plain->nextResponder(), catcher.get());
    // The chain runs view → superview → window → application.
    EXPECT_EQ(window->nextResponder(), Application::sharedApplication());
}

} // namespace view_test
