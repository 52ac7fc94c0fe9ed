/*
 * Tests CCPropertyAction, which tweens a property of its target, named by a key, from a start
 * value to an end value. The first test walks each key on a node type that has it and reads the
 * value back through the matching getter at t = 0, 0.5 and 1. The second runs an action through
 * the director's frames and then checks reverse and copy. The third checks that a key the target
 * lacks throws NSUnknownKeyException, with a reason naming the key, when the action updates.
 */
#include "engine/CCPropertyAction.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/CCProgressTimer.h"
#include "engine/CCSprite.h"
#include "platform/foundation/Exception.h"
#include "tests/engine/EffectsTestSupport.h"

namespace cc_property_action_test {

using platform::Ref;

class CCPropertyActionTest : public EffectsTest {};

// The value the action leaves at t, read back through the property's getter.
float valueAt(CCPropertyAction* action, CCNode* node, float t, const std::function<float(CCNode*)>& get) {
    // update writes the interpolated value through the key, and the getter reads it back from the
    // node, so each check goes through the property itself.
    action->update(t);
    return get(node);
}

TEST_F(CCPropertyActionTest, TweensEachKeyFromItsStartToItsEnd) {
    auto texture = solidTexture(8, 8, {255, 255, 255, 255});
    struct Case {
        const char* key;
        std::function<Ref<CCNode>()> make;
        std::function<float(CCNode*)> get;
        float from, to;
    };
    const Case cases[] = {
        {"rotation", [] { return CCNode::node(); }, [](CCNode* n) { return n->rotation(); }, 10, 370},
        {"scale", [] { return CCNode::node(); }, [](CCNode* n) { return n->scale(); }, 1, 3},
        {"scaleX", [] { return CCNode::node(); }, [](CCNode* n) { return n->scaleX(); }, 2, 0},
        {"scaleY", [] { return CCNode::node(); }, [](CCNode* n) { return n->scaleY(); }, -1, 1},
        {"vertexZ", [] { return CCNode::node(); }, [](CCNode* n) { return n->vertexZ(); }, 0, -40},
        {"opacity", [&] { return Ref<CCNode>(CCSprite::spriteWithTexture(texture.get())); },
         [](CCNode* n) { return float(static_cast<CCSprite*>(n)->opacity()); }, 0, 255},
        {"percentage", [&] { return Ref<CCNode>(CCProgressTimer::progressWithTexture(texture.get())); },
         [](CCNode* n) { return static_cast<CCProgressTimer*>(n)->percentage(); }, 100, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Ref<CCNode> node = c.make();
        auto action = CCPropertyAction::actionWithDuration(1, c.key, c.from, c.to);
        action->startWithTarget(node.get());
        EXPECT_FLOAT_EQ(valueAt(action.get(), node.get(), 0, c.get), c.from);
        // A tolerance of 0.5 covers integer opacity: halfway between 0 and 255 is 127.5, so either
        // 127 or 128 passes.
        EXPECT_NEAR(valueAt(action.get(), node.get(), 0.5f, c.get), (c.from + c.to) / 2, 0.5f);
        EXPECT_FLOAT_EQ(valueAt(action.get(), node.get(), 1, c.get), c.to);
    }
}

TEST_F(CCPropertyActionTest, RunsOnTheActionManagerAndReversesAndCopies) {
    auto scene = runScene();
    auto node = CCNode::node();
    scene->addChild(node.get());
    auto action = CCPropertyAction::actionWithDuration(1, "rotation", 0, 90);
    node->runAction(action.get());
    frame(); // the scene enters
    frame(); // the action's first step
    EXPECT_FLOAT_EQ(node->rotation(), 0);
    // Half of the 1-second duration gives half of 90.
    frame(0.5);
    EXPECT_NEAR(node->rotation(), 45, 1e-3);
    frame(0.5);
    EXPECT_FLOAT_EQ(node->rotation(), 90);

    // The reverse tweens the same key from 90 back to 0.
    auto reverse = action->reverse();
    auto* back = dynamic_cast<CCPropertyAction*>(reverse.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->key(), "rotation");
    back->startWithTarget(node.get());
    back->update(0);
    EXPECT_FLOAT_EQ(node->rotation(), 90);
    back->update(1);
    EXPECT_FLOAT_EQ(node->rotation(), 0);

    auto copy = CCAction::copyOf(action.get());
    EXPECT_EQ(copy->key(), "rotation");
    EXPECT_EQ(copy->duration(), 1);
}

TEST_F(CCPropertyActionTest, AnUnknownKeyThrowsNamingTheKey) {
    auto texture = solidTexture(8, 8, {255, 255, 255, 255});
    // "opacity" is a sprite's key, not a plain node's; "percentage" only the timer's.
    const std::pair<Ref<CCNode>, const char*> cases[] = {
        {CCNode::node(), "opacity"},
        {Ref<CCNode>(CCSprite::spriteWithTexture(texture.get())), "percentage"},
        {Ref<CCNode>(CCProgressTimer::progressWithTexture(texture.get())), "colour"},
    };
    for (const auto& [node, key] : cases) {
        SCOPED_TRACE(key);
        auto action = CCPropertyAction::actionWithDuration(1, key, 0, 1);
        // startWithTarget sits outside the try, so starting with an unknown key must not throw;
        // only the update does.
        action->startWithTarget(node.get());
        try {
            action->update(0.5f);
            ADD_FAILURE() << "no exception";
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.name(), "NSUnknownKeyException");
            // The reason must contain "key " followed by the key itself.
            EXPECT_NE(std::string(e.reason()).find(std::string("key ") + key), std::string::npos)
                << e.reason();
        }
    }
}

} // namespace cc_property_action_test
