/*
 * Exercises CCNode's child list ordering, its geometry (transforms, their caches, space
 * conversions and bounding box), drawing through visit, and running state with actions and timers.
 * Probes from NodeTestSupport and the two subclasses here append to a shared EventLog. The tests
 * then compare exact call sequences rather than final state. tick advances the scheduler, so
 * actions and timers only fire on tick calls made while their node is running.
 */
#include "engine/CCNode.h"

#include <cmath>

#include <gtest/gtest.h>

#include "NodeTestSupport.h"
#include "engine/Support/CGPointExtension.h"
#include "platform/foundation/Exception.h"

namespace cc_node_test {

class CCNodeTest : public EngineFixture {};

// Returns tags in the order of the children array, which is also the drawing order.
std::vector<int> tagsOf(CCNode* parent) {
    std::vector<int> tags;
    for (CCNode* child : parent->children()->as<CCNode>())
        tags.push_back(child->tag());
    return tags;
}

// Compares with a tolerance because rotated transforms go through sine and cosine.
void expectPoint(CGPoint expected, CGPoint actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-3) << "x";
    EXPECT_NEAR(expected.y, actual.y, 1e-3) << "y";
}

// Tags 1..5 stand for A..E.
enum { A = 1, B, C, D, E };

TEST_F(CCNodeTest, ChildrenOrderedByZKeepingArrivalOrderAndDrawnAroundTheParent) {
    EventLog log;
    auto parent = DrawProbe::make(&log, 0);
    // For A to E: the two -1 children come first in arrival order (B, E), then the z 0 ones (A,
    // C), then D at z 2.
    const int zs[] = {0, -1, 0, 2, -1};
    for (int i = 0; i < 5; ++i)
        parent->addChild(DrawProbe::make(&log, A + i).get(), zs[i]);

    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{B, E, A, C, D}));
    parent->visit();
    // The children with negative z draw before the parent's own draw:0, and the rest draw after
    // it.
    EXPECT_EQ(log, (EventLog{"draw:2", "draw:5", "draw:0", "draw:1", "draw:3", "draw:4"}));

    // Reordering to the same z moves the child behind its equals.
    parent->reorderChild(parent->getChildByTag(A), 0);
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{B, E, C, A, D}));
    EXPECT_EQ(parent->getChildByTag(A)->zOrder(), 0);
}

TEST_F(CCNodeTest, AddChildSetsParentTagAndZAndRefusesASecondParent) {
    auto parent = CCNode::node();
    auto other = CCNode::node();
    auto child = CCNode::node();
    // addChild returns the parent, and returns null when the child is null.
    EXPECT_EQ(parent->addChild(child.get(), 3, 7), parent.get());
    EXPECT_EQ(child->parent(), parent.get());
    EXPECT_EQ(child->zOrder(), 3);
    EXPECT_EQ(child->tag(), 7);
    EXPECT_EQ(parent->addChild(nullptr, 0, 1), nullptr);

    try {
        other->addChild(child.get());
        FAIL() << "no assertion";
    } catch (const platform::AssertionFailure& e) {
        EXPECT_EQ(e.message(), "child already added. It can't be added again");
        EXPECT_EQ(e.unit(), "engine/CCNode");
    }
}

TEST_F(CCNodeTest, TagLookupFindsTheFirstInDrawingOrderAndRejectsTheInvalidTag) {
    auto parent = CCNode::node();
    auto first = CCNode::node();
    auto second = CCNode::node();
    parent->addChild(second.get(), 1, 9);
    // Although added second, this child sits before the z 1 one. Lookup by tag therefore finds it
    // first.
    parent->addChild(first.get(), 0, 9);
    EXPECT_EQ(parent->getChildByTag(9), first.get());
    EXPECT_EQ(parent->getChildByTag(8), nullptr);

    // Only the first match is removed, and its parent is cleared.
    parent->removeChildByTag(9, true);
    EXPECT_EQ(parent->getChildByTag(9), second.get());
    EXPECT_EQ(first->parent(), nullptr);
    parent->removeChildByTag(42, true); // no such child: nothing

    EXPECT_THROW(parent->getChildByTag(-1), platform::AssertionFailure);
    EXPECT_THROW(parent->removeChildByTag(-1, true), platform::AssertionFailure);
}

// Removing or reordering a node that belongs to another parent leaves its parent and z untouched.
// Reordering a null child asserts, while removing one does nothing.
TEST_F(CCNodeTest, RemovingWhatIsNotAChildDoesNothing) {
    auto parent = CCNode::node();
    auto stranger = CCNode::node();
    auto elsewhere = CCNode::node();
    elsewhere->addChild(stranger.get());
    parent->removeChild(stranger.get(), true);
    parent->removeChild(nullptr, true);
    parent->reorderChild(stranger.get(), 5);
    EXPECT_EQ(stranger->parent(), elsewhere.get());
    EXPECT_EQ(stranger->zOrder(), 0);
    EXPECT_THROW(parent->reorderChild(nullptr, 0), platform::AssertionFailure);
}

TEST_F(CCNodeTest, DestroyingAParentClearsTheParentOfItsChildren) {
    auto child = CCNode::node();
    {
        auto parent = CCNode::node();
        parent->addChild(child.get());
        // The two references are the test's own Ref and the parent's.
        EXPECT_EQ(child->retainCount(), 2u);
    }
    EXPECT_EQ(child->parent(), nullptr);
    // Destroying the parent cleared the child's parent pointer and released the child.
    EXPECT_EQ(child->retainCount(), 1u);
}

// ---- Geometry

struct TransformCase {
    const char* name;
    CGPoint position;
    CGSize size;
    CGPoint anchor;
    float rotation;
    float scaleX, scaleY;
    bool relative;
    CGPoint in, out;
};

// Worked rows: anchor (0.5, 0.5) on 40 by 20 is (20, 10) in pixels, so the point (20, 10) lands on
// the position (100, 50). A 90 degree turn moves (40, 10), which is 20 right of the anchor, to 20
// below it: (100, 30). With relative anchor off, the origin lands on the position, yet turns still
// pivot on the anchor, so (40, 10) goes to (120, 40).
TEST_F(CCNodeTest, NodeToParentTransformTable) {
    const TransformCase cases[] = {
        {"identity", {0, 0}, {0, 0}, {0, 0}, 0, 1, 1, true, {3, 4}, {3, 4}},
        {"position only", {100, 50}, {40, 20}, {0, 0}, 0, 1, 1, true, {3, 4}, {103, 54}},
        {"anchor at position", {100, 50}, {40, 20}, {.5f, .5f}, 0, 1, 1, true, {20, 10}, {100, 50}},
        {"rotation 90 turns clockwise", {100, 50}, {40, 20}, {.5f, .5f}, 90, 1, 1, true, {40, 10}, {100, 30}},
        {"rotation keeps the anchor", {100, 50}, {40, 20}, {.5f, .5f}, 90, 1, 1, true, {20, 10}, {100, 50}},
        {"scale about the anchor", {10, 10}, {40, 20}, {.5f, .5f}, 0, 2, 3, true, {0, 0}, {-30, -20}},
        {"relative off: origin at position",
         {100, 50},
         {40, 20},
         {.5f, .5f},
         0,
         1,
         1,
         false,
         {0, 0},
         {100, 50}},
        {"relative off: anchor shifted",
         {100, 50},
         {40, 20},
         {.5f, .5f},
         0,
         1,
         1,
         false,
         {20, 10},
         {120, 60}},
        {"relative off: turns about anchor",
         {100, 50},
         {40, 20},
         {.5f, .5f},
         90,
         1,
         1,
         false,
         {20, 10},
         {120, 60}},
        {"relative off: rotated point",
         {100, 50},
         {40, 20},
         {.5f, .5f},
         90,
         1,
         1,
         false,
         {40, 10},
         {120, 40}},
        {"relative off without anchor", {5, 5}, {40, 20}, {0, 0}, 0, 2, 2, false, {1, 1}, {7, 7}},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = CCNode::node();
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setRotation(c.rotation);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setIsRelativeAnchorPoint(c.relative);
        expectPoint(c.out, CGPointApplyAffineTransform(c.in, node->nodeToParentTransform()));
        // The inverse transform must carry each out point back to its in point.
        expectPoint(c.in, CGPointApplyAffineTransform(c.out, node->parentToNodeTransform()));
    }
}

// Reaches the fields behind the setters' back, to see whether a setter marked the caches stale.
class SneakyNode : public CCNode {
public:
    static Ref<SneakyNode> node() { return create<SneakyNode>(); }
    void sneakPosition(CGPoint p) { position_ = p; }
};

TEST_F(CCNodeTest, TransformCacheIsRebuiltOnlyWhenASetterMarksItStale) {
    auto node = SneakyNode::node();
    node->setContentSize(CGSizeMake(10, 10));
    node->setAnchorPoint(ccp(0.5f, 0.5f));
    // Anchor (5, 5) in pixels at position zero sends the origin to (-5, -5).
    expectPoint(ccp(-5, -5), CGPointApplyAffineTransform(CGPointZero, node->nodeToParentTransform()));

    node->sneakPosition(ccp(100, 0));
    // Setting the same anchor and size does not mark the caches stale. Both transforms therefore
    // still ignore the sneaked position (100, 0).
    node->setAnchorPoint(ccp(0.5f, 0.5f)); // unchanged: the caches stay
    node->setContentSize(CGSizeMake(10, 10));
    expectPoint(ccp(-5, -5), CGPointApplyAffineTransform(CGPointZero, node->nodeToParentTransform()));
    expectPoint(ccp(5, 5), CGPointApplyAffineTransform(CGPointZero, node->parentToNodeTransform()));

    node->setPosition(ccp(100, 0)); // the same value still marks them stale
    // Once rebuilt, the origin goes to (100 - 5, 0 - 5), and the inverse sends the parent origin
    // to (-95, 5).
    expectPoint(ccp(95, -5), CGPointApplyAffineTransform(CGPointZero, node->nodeToParentTransform()));
    expectPoint(ccp(-95, 5), CGPointApplyAffineTransform(CGPointZero, node->parentToNodeTransform()));
}

TEST_F(CCNodeTest, AnchorPointInPixelsFollowsSizeAndAnchor) {
    auto node = CCNode::node();
    node->setAnchorPoint(ccp(0.5f, 0.25f));
    // The pixel anchor is the anchor times the content size, so it is zero until a size is set. 40
    // by 20 times (0.5, 0.25) gives (20, 5).
    expectPoint(CGPointZero, node->anchorPointInPixels());
    node->setContentSize(CGSizeMake(40, 20));
    expectPoint(ccp(20, 5), node->anchorPointInPixels());
}

TEST_F(CCNodeTest, ConversionsWalkTheWholeChain) {
    auto root = CCNode::node();
    auto layer = CCNode::node();
    auto sprite = CCNode::node();
    root->addChild(layer.get());
    layer->addChild(sprite.get());
    layer->setPosition(ccp(100, 0));
    layer->setScale(2);
    sprite->setContentSize(CGSizeMake(10, 10));
    sprite->setAnchorPoint(ccp(0.5f, 0.5f));
    sprite->setPosition(ccp(10, 20));

    // Sprite origin: (10 - 5, 20 - 5) in the layer, scaled by 2 and moved by 100 in the world.
    expectPoint(ccp(110, 30), sprite->convertToWorldSpace(CGPointZero));
    expectPoint(CGPointZero, sprite->convertToNodeSpace(ccp(110, 30)));
    // The AR variants measure from the anchor. The sprite's anchor is at (10, 20) in the layer;
    // doubled that is (20, 40), and moved by 100 it is (120, 40).
    expectPoint(ccp(120, 40), sprite->convertToWorldSpaceAR(CGPointZero));
    expectPoint(CGPointZero, sprite->convertToNodeSpaceAR(ccp(120, 40)));
    expectPoint(ccp(1, 1), sprite->convertToNodeSpace(sprite->convertToWorldSpace(ccp(1, 1))));
}

TEST_F(CCNodeTest, BoundingBoxEnclosesTheTransformedContent) {
    auto node = CCNode::node();
    node->setContentSize(CGSizeMake(40, 20));
    node->setAnchorPoint(ccp(0.5f, 0.5f));
    node->setPosition(ccp(100, 50));
    node->setRotation(90);
    CGRect box = node->boundingBox();
    // Turning 40 by 20 a quarter turn about its centre (100, 50) makes a box 20 wide and 40 tall,
    // so its origin is (90, 30).
    expectPoint(ccp(90, 30), box.origin);
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
}

TEST_F(CCNodeTest, ScaleAssertsWhenTheAxesDiffer) {
    auto node = CCNode::node();
    // scale() returns the shared value only while scaleX and scaleY are equal. Once they differ it
    // asserts.
    node->setScale(3);
    EXPECT_EQ(node->scale(), 3);
    node->setScaleY(2);
    try {
        node->scale();
        FAIL() << "no assertion";
    } catch (const platform::AssertionFailure& e) {
        EXPECT_EQ(e.message(), "CCNode#scale. ScaleX != ScaleY. Don't know which one to return");
    }
}

TEST_F(CCNodeTest, DescriptionNamesClassAddressAndTag) {
    auto node = CCNode::node();
    node->setTag(12);
    // The address is printed as uppercase hex, padded to at least eight digits.
    EXPECT_EQ(node->description(),
              platform::format("<CCNode = %08llX | Tag = 12>",
                               static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(node.get()))));
}

// ---- Drawing

TEST_F(CCNodeTest, InvisibleNodeDrawsNeitherItselfNorItsChildren) {
    EventLog log;
    auto parent = DrawProbe::make(&log, 0);
    auto hidden = DrawProbe::make(&log, 1);
    hidden->addChild(DrawProbe::make(&log, 2).get());
    parent->addChild(hidden.get());
    hidden->setVisible(false);
    parent->visit();
    // A hidden node skips both its own draw and its whole subtree.
    EXPECT_EQ(log, (EventLog{"draw:0"}));
}

TEST_F(CCNodeTest, VisitPushesTransformsDrawsAndPops) {
    EventLog log;
    MatrixRecorder recorder(&log);
    auto parent = DrawProbe::make(&log, 0);
    auto child = DrawProbe::make(&log, 1);
    parent->addChild(child.get());
    parent->setPosition(ccp(10, 20));
    child->setScale(2);
    child->setVertexZ(3);
    parent->visit();
    // Each visit pushes a matrix and multiplies in the node's transform before drawing. The vertex
    // z becomes a translate along z. The child, with z 0, draws after its parent, and each push is
    // matched by a pop.
    EXPECT_EQ(log, (EventLog{"push", "mult(1,0,0,1,10,20)", "draw:0", "push", "mult(2,0,0,2,0,0)",
                             "translate(0,0,3)", "draw:1", "pop", "pop"}));
}

TEST_F(CCNodeTest, ActiveGridWrapsTheDrawingAndSuppressesTheCamera) {
    EventLog log;
    MatrixRecorder recorder(&log);
    auto root = CCNode::node();
    auto parent = DrawProbe::make(&log, 0);
    auto node = DrawProbe::make(&log, 1);
    root->setPosition(ccp(1, 2));
    parent->setPosition(ccp(3, 4));
    root->addChild(parent.get());
    parent->addChild(node.get());
    node->addChild(DrawProbe::make(&log, 2).get(), -1);
    // Moving the eye makes the camera count as changed, so it would normally emit a lookAt.
    node->camera()->setEyeX(0, 0, 1);
    auto grid = make<RecordingGrid>(&log);
    node->setGrid(grid.get());

    node->visit();
    // With the grid active, grid.before comes right after the push, followed by the transforms of
    // root, parent and node in that order. No lookAt is issued. The z -1 child still draws before
    // the node, and grid.after closes the drawing before the pop.
    EXPECT_EQ(log,
              (EventLog{"push", "grid.before", "mult(1,0,0,1,1,2)", "mult(1,0,0,1,3,4)", "mult(1,0,0,1,0,0)",
                        "push", "mult(1,0,0,1,0,0)", "draw:2", "pop", "draw:1", "grid.after:1", "pop"}));

    // Inactive: the grid is not called, and the camera applies again.
    log.clear();
    grid->setActive(false);
    node->visit();
    EXPECT_EQ(log, (EventLog{"push", "mult(1,0,0,1,0,0)", "lookAt(0,0,1|0,0,0|0,1,0)", "push",
                             "mult(1,0,0,1,0,0)", "draw:2", "pop", "draw:1", "pop"}));
}

TEST_F(CCNodeTest, CameraIsAppliedAboutTheAnchorPointOnlyOnceMoved) {
    EventLog log;
    MatrixRecorder recorder(&log);
    auto node = CCNode::node();
    node->setContentSize(CGSizeMake(40, 20));
    node->setAnchorPoint(ccp(0.5f, 0.5f));
    node->camera(); // made, but not moved: costs nothing
    node->transform();
    // The untouched camera adds nothing between the two translates that move to the anchor and
    // back. The leading mult shifts by minus the anchor in pixels.
    EXPECT_EQ(log, (EventLog{"mult(1,0,0,1,-20,-10)", "translate(20,10,0)", "translate(-20,-10,0)"}));

    log.clear();
    node->camera()->setEyeX(0, 0, 1);
    node->transform();
    // Once the eye has moved, the lookAt sits between the translates, so the camera pivots on the
    // anchor point.
    EXPECT_EQ(log, (EventLog{"mult(1,0,0,1,-20,-10)", "translate(20,10,0)", "lookAt(0,0,1|0,0,0|0,1,0)",
                             "translate(-20,-10,0)"}));
}

// ---- Running state, actions and timers

class LifecycleProbe : public CCNode {
public:
    static Ref<LifecycleProbe> make(EventLog* log, int tag) {
        auto node = create<LifecycleProbe>();
        node->log_ = log;
        node->setTag(tag);
        return node;
    }
    void onEnter() override {
        record("enter");
        CCNode::onEnter();
    }
    void onExit() override {
        record("exit");
        CCNode::onExit();
        if (onExitHook) onExitHook();
    }
    void onEnterTransitionDidFinish() override {
        record("didFinish");
        CCNode::onEnterTransitionDidFinish();
    }
    void cleanup() override {
        record("cleanup");
        CCNode::cleanup();
    }
    void tock(ccTime) { record("tock"); }
    void update(ccTime) override { record("update"); }

    std::function<void()> onExitHook;

private:
    void record(const char* what) { log_->push_back(std::string(what) + ":" + std::to_string(tag())); }
    EventLog* log_ = nullptr;
};

TEST_F(CCNodeTest, RunningStatePropagatesThroughTheTree) {
    EventLog log;
    auto root = LifecycleProbe::make(&log, 0);
    auto child = LifecycleProbe::make(&log, 1);
    root->addChild(child.get());
    // Adding a child to a parent that is not running calls no hooks.
    EXPECT_TRUE(log.empty()); // the root is not running yet

    root->onEnter();
    root->onEnterTransitionDidFinish();
    EXPECT_TRUE(root->isRunning());
    EXPECT_TRUE(child->isRunning());

    auto late = LifecycleProbe::make(&log, 2);
    root->addChild(late.get()); // a running parent tells the newcomer once
    EXPECT_TRUE(late->isRunning());

    root->onExit();
    EXPECT_FALSE(child->isRunning());
    // Enter and didFinish reach the parent before its child. The late child receives only enter,
    // because addChild does not forward didFinish. Exit then walks the parent and children in
    // order.
    EXPECT_EQ(log, (EventLog{"enter:0", "enter:1", "didFinish:0", "didFinish:1", "enter:2", "exit:0",
                             "exit:1", "exit:2"}));
}

TEST_F(CCNodeTest, ActionsOfANodeRunOnlyWhileItIsInTheScene) {
    EventLog log;
    auto parent = CCNode::node();
    auto node = CCNode::node();
    auto action = ProbeAction::make("a", &log);
    node->runAction(action.get());
    // runAction starts the action at once, but it gets no steps until its node is running.
    EXPECT_EQ(action->starts, 1); // started at once, even though paused
    tick(0.1f);
    EXPECT_EQ(action->steps, 0);

    parent->onEnter();
    parent->addChild(node.get());
    // The parent entered before the node was added, so addChild starts the node running and its
    // action steps.
    tick(0.1f);
    EXPECT_EQ(action->steps, 1);

    // Removal without cleanup keeps the action, paused; adding the node again resumes it.
    parent->removeChild(node.get(), false);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    tick(0.1f);
    EXPECT_EQ(action->steps, 1);
    parent->addChild(node.get());
    tick(0.1f);
    EXPECT_EQ(action->steps, 2);

    // With cleanup the action is gone, and with it the manager's reference to the node.
    unsigned held = node->retainCount();
    parent->removeChild(node.get(), true);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // The two references released are the parent's and the one held by the action manager for the
    // running action.
    EXPECT_EQ(node->retainCount(), held - 2); // the parent's and the action manager's
}

TEST_F(CCNodeTest, TimersOfANodeArePausedOutsideTheSceneAndDroppedByCleanup) {
    EventLog log;
    auto node = LifecycleProbe::make(&log, 1);
    node->schedule(SEL(LifecycleProbe, tock));
    node->scheduleUpdate();
    tick(0.1f);
    tick(0.1f);
    // Timers and update scheduled on a node outside the scene do not fire.
    EXPECT_TRUE(log.empty());

    node->onEnter();
    log.clear();
    tick(0.1f);
    // Within one tick, update runs before the scheduled selector.
    EXPECT_EQ(log, (EventLog{"update:1", "tock:1"}));

    log.clear();
    node->pauseSchedulerAndActions();
    tick(0.1f);
    EXPECT_TRUE(log.empty());
    node->resumeSchedulerAndActions();

    node->unschedule(SEL(LifecycleProbe, tock));
    log.clear();
    tick(0.1f);
    EXPECT_EQ(log, (EventLog{"update:1"}));

    node->cleanup();
    log.clear();
    tick(0.1f);
    EXPECT_TRUE(log.empty());
    // After cleanup the only reference left is the test's own.
    EXPECT_EQ(node->retainCount(), 1u); // the scheduler let go of it
}

TEST_F(CCNodeTest, ScheduleChecksItsArguments) {
    auto node = CCNode::node();
    try {
        // A null selector is refused with an assertion.
        node->schedule(platform::Selector<ccTime>());
        FAIL() << "no assertion";
    } catch (const platform::AssertionFailure& e) {
        EXPECT_EQ(e.message(), "Argument must be non-nil");
    }
    try {
        // A negative interval is refused as well. Null actions and the -1 tag assert too, while
        // unscheduling a null selector does nothing.
        node->schedule(SEL(CCNode, update), -1);
        FAIL() << "no assertion";
    } catch (const platform::AssertionFailure& e) {
        EXPECT_EQ(e.message(), "Arguemnt must be positive");
    }
    EXPECT_THROW(node->runAction(nullptr), platform::AssertionFailure);
    EXPECT_THROW(node->stopActionByTag(-1), platform::AssertionFailure);
    EXPECT_THROW(node->getActionByTag(-1), platform::AssertionFailure);
    node->unschedule(platform::Selector<ccTime>()); // nothing
}

TEST_F(CCNodeTest, RemoveAllChildrenTellsEveryChildBeforeReleasingAny) {
    EventLog log;
    auto parent = LifecycleProbe::make(&log, 0);
    Ref<LifecycleProbe> kids[3];
    for (int i = 0; i < 3; ++i) {
        kids[i] = LifecycleProbe::make(&log, i + 1);
        parent->addChild(kids[i].get());
    }
    parent->onEnter();
    // The first child's exit removes the last child: the walk must neither lose it nor leave it pointing
    // at its former parent.
    kids[0]->onExitHook = [&] { parent->removeChild(kids[2].get(), false); };
    log.clear();
    parent->removeAllChildrenWithCleanup(true);
    // Each child is exited and cleaned up in turn, and none is released until all have been told.
    EXPECT_EQ(log, (EventLog{"exit:1", "exit:3", "cleanup:1", "exit:2", "cleanup:2"}));
    EXPECT_EQ(parent->children()->count(), 0u);
    for (auto& kid : kids) {
        EXPECT_EQ(kid->parent(), nullptr);
        EXPECT_FALSE(kid->isRunning());
        // One reference each is left, held by the kids array, so the parent released every child
        // exactly once.
        EXPECT_EQ(kid->retainCount(), 1u);
    }
}

} // namespace cc_node_test
