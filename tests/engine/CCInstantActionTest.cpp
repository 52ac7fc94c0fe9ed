/*
 * Checks instant actions, which act in full as soon as they start: show, hide, toggle and place
 * with their reverses, call-function and call-block actions, and follow. Most checks call
 * startWithTarget directly on a fresh node. Some run the action through runAction and the
 * fixture's tick to see when the node drops it. Follow needs the window size, which its tests set
 * to 480 by 320, so the fixture's TearDown clears that function again.
 */
#include "engine/CCInstantAction.h"

#include <gtest/gtest.h>

#include "NodeTestSupport.h"
#include "engine/CCWinSize.h"

namespace cc_instant_action_test {

class CCInstantActionTest : public EngineFixture {
protected:
    // Clearing the window-size function before the base teardown keeps the 480 by 320 size that
    // the follow tests install from leaking into later tests.
    void TearDown() override {
        ccSetWinSizeFunction(nullptr);
        EngineFixture::TearDown();
    }
};

// Records the calls the call-function actions make.
class Receiver : public platform::Object {
public:
    void ping() { calls.push_back("ping"); }
    void withNode(CCNode* node) { calls.push_back("node:" + std::to_string(node->tag())); }
    // The data pointer is read as a std::string, so whatever is passed as data must point at one,
    // and the entry becomes data:<tag>:<string>.
    void withData(CCNode* node, void* data) {
        calls.push_back("data:" + std::to_string(node->tag()) + ":" + *static_cast<std::string*>(data));
    }
    std::vector<std::string> calls;
};

struct NodeState {
    bool visible;
    CGPoint position;
};

TEST_F(CCInstantActionTest, EachActionChangesTheNodeWhenStarted) {
    struct Case {
        const char* name;
        std::function<Ref<CCFiniteTimeAction>()> make;
        NodeState before, after;
    };
    // Each case gives the node's visibility and position before and after starting. Every case but
    // place keeps the position 1,2.
    const Case cases[] = {
        {"show", [] { return CCShow::action(); }, {false, {1, 2}}, {true, {1, 2}}},
        {"hide", [] { return CCHide::action(); }, {true, {1, 2}}, {false, {1, 2}}},
        {"toggle on", [] { return CCToggleVisibility::action(); }, {false, {1, 2}}, {true, {1, 2}}},
        {"toggle off", [] { return CCToggleVisibility::action(); }, {true, {1, 2}}, {false, {1, 2}}},
        {"place",
         [] {
             return CCPlace::actionWithPosition({30, -4});
         },
         {true, {1, 2}},
         {true, {30, -4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = CCNode::node();
        node->setVisible(c.before.visible);
        node->setPosition(c.before.position);
        auto action = c.make();
        // Every instant action reports a duration of 0 and counts as done right after starting,
        // with no step.
        EXPECT_EQ(action->duration(), 0);
        action->startWithTarget(node.get());
        EXPECT_EQ(node->visible(), c.after.visible);
        EXPECT_EQ(node->position(), c.after.position);
        EXPECT_TRUE(action->isDone());

        // The reverse undoes it (show/hide), or does the same again (toggle, place).
        auto reversed = action->reverse();
        ASSERT_TRUE(reversed);
        reversed->startWithTarget(node.get());
        // For place, the before and after visibility are both true, so this flag only decides the
        // three visibility cases.
        bool toggles = dynamic_cast<CCToggleVisibility*>(action.get()) ||
                       dynamic_cast<CCShow*>(action.get()) || dynamic_cast<CCHide*>(action.get());
        EXPECT_EQ(node->visible(), toggles ? c.before.visible : c.after.visible);
        EXPECT_EQ(node->position(), c.after.position);
    }
}

TEST_F(CCInstantActionTest, RunOnANodeItActsInsideRunActionAndIsDroppedAfterItsFirstStep) {
    auto node = CCNode::node();
    // The place acts inside runAction, before onEnter has been called. It still stays listed until
    // the running node has ticked once.
    node->runAction(CCPlace::actionWithPosition({5, 6}).get());
    EXPECT_EQ(node->position(), CGPointMake(5, 6)); // the node is not even running yet
    EXPECT_EQ(node->numberOfRunningActions(), 1u);

    // After onEnter, one tick steps the finished action and the node removes it.
    node->onEnter();
    tick(0.016f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    node->onExit();
}

TEST_F(CCInstantActionTest, CopiesCarryTheParametersButNotTheTag) {
    auto place = CCPlace::actionWithPosition({7, 8});
    place->setTag(12);
    // copyOf gives a distinct action that carries the position, but its tag goes back to -1. A
    // plain copy() of hide behaves the same way.
    auto copy = CCAction::copyOf(place.get());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), place.get());
    EXPECT_EQ(copy->position(), CGPointMake(7, 8));
    EXPECT_EQ(copy->tag(), -1);

    auto hide = CCHide::action();
    hide->setTag(3);
    Ref<CCAction> hideCopy = hide->copy();
    EXPECT_NE(dynamic_cast<CCHide*>(hideCopy.get()), nullptr);
    EXPECT_EQ(hideCopy->tag(), -1);
}

TEST_F(CCInstantActionTest, CallFunctionsHandTheNodeAndDataThroughAndHoldTheirTarget) {
    auto node = CCNode::node();
    node->setTag(9);
    auto receiver = make<Receiver>();
    std::string data = "d";
    // This is the count before any action exists. Each of the three actions below retains the
    // receiver once, hence the base plus 3.
    unsigned baseCount = receiver->retainCount();

    auto plain = CCCallFunc::actionWithTarget(receiver.get(), SEL(Receiver, ping));
    auto withNode = CCCallFuncN::actionWithTarget(receiver.get(), SEL(Receiver, withNode));
    auto withData = CCCallFuncND::actionWithTarget(receiver.get(), SEL(Receiver, withData), &data);
    EXPECT_EQ(receiver->retainCount(), baseCount + 3);

    plain->startWithTarget(node.get());
    withNode->startWithTarget(node.get());
    withData->startWithTarget(node.get());
    // Copies call the same object the same way.
    CCAction::copyOf(withData.get())->startWithTarget(node.get());
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"ping", "node:9", "data:9:d", "data:9:d"}));

    // The call method can be replaced.
    static std::vector<std::string>* replaced;
    std::vector<std::string> seen;
    replaced = &seen;
    withData->setCallbackMethod([](platform::Object*, const CCCallFuncND::Selector& sel, CCNode*, void*) {
        replaced->push_back(std::string(sel.name()));
    });
    withData->startWithTarget(node.get());
    EXPECT_EQ(seen, (std::vector<std::string>{"withData"}));

    // Dropping the actions gives the target back.
    plain = nullptr;
    withNode = nullptr;
    withData = nullptr;
    // Releasing all three actions gives back their hold on the receiver, so the count returns to
    // its base.
    EXPECT_EQ(receiver->retainCount(), baseCount);

    // Without an object to call there is no call.
    CCCallFunc::actionWithTarget(nullptr, SEL(Receiver, ping))->startWithTarget(node.get());
}

TEST_F(CCInstantActionTest, CallBlocksRunWithAndWithoutTheNode) {
    auto node = CCNode::node();
    std::vector<CCNode*> seen;
    int calls = 0;
    // The lambdas capture this test's locals by reference, so the actions have to run before the
    // test returns.
    auto block = CCCallBlock::actionWithBlock([&] { ++calls; });
    auto blockN = CCCallBlockN::actionWithBlock([&](CCNode* n) { seen.push_back(n); });
    block->startWithTarget(node.get());
    // The copy runs the same block, which is why calls reaches 2 from one block and its copy.
    CCAction::copyOf(block.get())->startWithTarget(node.get());
    blockN->startWithTarget(node.get());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(seen, (std::vector<CCNode*>{node.get()}));
    CCCallBlock::actionWithBlock(nullptr)->startWithTarget(node.get()); // an empty block does nothing
}

TEST_F(CCInstantActionTest, FollowKeepsTheNodeCentredWithinTheWorldBoundary) {
    // The half window is 240,160. With no boundary the layer goes to the half window minus the
    // followed position, for example 240-100, 160-100 = 140,60, and 240+1000, 160-5000 for the far
    // case.
    ccSetWinSizeFunction([] { return CGSizeMake(480, 320); });
    struct Case {
        const char* name;
        bool bounded;
        CGRect world;
        CGPoint followed, expected;
    };
    // The layer starts every case here, so the last case can show that a world smaller than the
    // window leaves it alone. With the world's origin at -100,-50 the limits become x in [-420,
    // 100] and y in [-430, 50], so 240,160 clamps to 100,50.
    const CGPoint untouched{11, 22};
    // A 1000 by 800 world keeps x in [480-1000, 0] = [-520, 0] and y in [320-800, 0] = [-480, 0].
    // So 600,500 gives -360,-340 inside the limits, 100,100 gives 140,60 clamped to 0,0, and
    // 990,790 gives -750,-630 clamped to -520,-480. A world 200 wide centres x at (480-200)/2 =
    // 140.
    const Case cases[] = {
        {"no boundary", false, {}, {100, 100}, {140, 60}},
        {"no boundary, far away", false, {}, {-1000, 5000}, {1240, -4840}},
        {"inside", true, {{0, 0}, {1000, 800}}, {600, 500}, {-360, -340}},
        {"clamped at the lower left", true, {{0, 0}, {1000, 800}}, {100, 100}, {0, 0}},
        {"clamped at the upper right", true, {{0, 0}, {1000, 800}}, {990, 790}, {-520, -480}},
        {"world offset", true, {{-100, -50}, {1000, 800}}, {0, 0}, {100, 50}},
        {"narrower than the window: centred in x", true, {{0, 0}, {200, 800}}, {600, 500}, {140, -340}},
        {"smaller than the window: never moves", true, {{0, 0}, {200, 100}}, {600, 500}, untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = CCNode::node();
        auto hero = CCNode::node();
        layer->addChild(hero.get());
        layer->setPosition(untouched);
        hero->setPosition(c.followed);
        auto follow = c.bounded ? CCFollow::actionWithTarget(hero.get(), c.world)
                                : CCFollow::actionWithTarget(hero.get());
        ASSERT_TRUE(follow);
        EXPECT_EQ(follow->boundarySet(), c.bounded);
        follow->startWithTarget(layer.get());
        // One step after starting is enough for the layer to reach its place.
        follow->step(0.016f);
        EXPECT_EQ(layer->position(), c.expected);

        // A copy follows the same node within the same boundary.
        layer->setPosition(untouched);
        auto copy = CCAction::copyOf(follow.get());
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->followedNode(), hero.get());
        copy->startWithTarget(layer.get());
        copy->step(0.016f);
        EXPECT_EQ(layer->position(), c.expected);
    }
    auto hero = CCNode::node();
    // 200 by 100 fits inside 480 by 320 on both axes, so it is fully covered. 200 by 800 is taller
    // than 320, so it is not.
    EXPECT_TRUE(CCFollow::actionWithTarget(hero.get(), CGRectMake(0, 0, 200, 100))->boundaryFullyCovered());
    EXPECT_FALSE(CCFollow::actionWithTarget(hero.get(), CGRectMake(0, 0, 200, 800))->boundaryFullyCovered());
    // With no node to follow, no action is created.
    EXPECT_EQ(CCFollow::actionWithTarget(nullptr), nullptr);
}

TEST_F(CCInstantActionTest, FollowEndsWhenTheFollowedNodeLeavesTheStage) {
    ccSetWinSizeFunction([] { return CGSizeMake(480, 320); });
    auto layer = CCNode::node();
    auto hero = CCNode::node();
    layer->addChild(hero.get());
    layer->onEnter();
    auto follow = CCFollow::actionWithTarget(hero.get());
    follow->setTag(4);
    layer->runAction(follow.get());
    tick(0.016f);
    EXPECT_EQ(layer->numberOfRunningActions(), 1u);
    // Unlike the place and hide copies above, a copy of this follow keeps the tag 4.
    EXPECT_EQ(CCAction::copyOf(follow.get())->tag(), 4);

    // Removing the followed node with cleanup makes the next tick end the follow, drop it from the
    // layer and clear its target.
    hero->removeFromParentAndCleanup(true);
    tick(0.016f);
    EXPECT_EQ(layer->numberOfRunningActions(), 0u);
    EXPECT_EQ(follow->target(), nullptr);
    layer->onExit();
}

} // namespace cc_instant_action_test
