/*
 * Checks RemoveFromParentAction. When it starts, it removes its target from its parent. Inside a
 * sequence, that removal also ends the sequence, and once its parent lets go the node is freed. A
 * target without a parent is left alone, and a copy is of the same type.
 */
#include "QuibExtensions/ClassesFreeSourceCode/RemoveFromParentAction.h"

#include "engine/CCActionManager.h"
#include "engine/CCIntervalAction.h"
#include "tests/extensions/ExtensionsTestSupport.h"

namespace remove_from_parent_action_test {

using platform::Ref;
using platform::Weak;

class RemoveFromParentActionTest : public ExtensionsTest {};

TEST_F(RemoveFromParentActionTest, AtTheEndOfASequenceItRemovesTheNodeAndStopsTheSequence) {
    Weak<CCNode> gone;
    {
        Ref<CCNode> node = CCNode::node();
        gone = node.get();
        scene->addChild(node.get());
        // The sequence waits 0.1 s and then removes the node. After this block, the scene holds
        // the only reference.
        node->runAction(CCSequence::actionOne(CCDelayTime::actionWithDuration(0.1f).get(),
                                              RemoveFromParentAction::action().get())
                            .get());
    }
    // At 60 refreshes per second, 3 refreshes are 0.05 s, still inside the delay.
    refreshes(3);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->parent(), scene.get());
    EXPECT_EQ(gone->numberOfRunningActions(), 1u);
    // 9 refreshes in all are 0.15 s, past the delay, so the node has been removed and freed.
    refreshes(6);
    EXPECT_FALSE(gone) << "only its parent held the node";
    EXPECT_EQ(scene->children()->count(), 0u);
    // Further refreshes must not step anything belonging to the freed node.
    refreshes(2); // nothing left to step
}

TEST_F(RemoveFromParentActionTest, OnItsOwnItRemovesAtOnceAndANodeWithoutParentIsLeftAlone) {
    Ref<CCNode> node = CCNode::node();
    scene->addChild(node.get());
    // Run on its own, the action removes the node as soon as it starts.
    node->runAction(RemoveFromParentAction::action().get());
    EXPECT_EQ(node->parent(), nullptr);
    EXPECT_EQ(scene->children()->count(), 0u);
    refreshes(1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    Ref<CCNode> orphan = CCNode::node();
    Ref<RemoveFromParentAction> action = RemoveFromParentAction::action();
    // Starting the action on a node without a parent must leave it without a parent.
    action->startWithTarget(orphan.get());
    EXPECT_EQ(orphan->parent(), nullptr);
    EXPECT_TRUE(dynamic_cast<RemoveFromParentAction*>(action->copy().get()));
}

} // namespace remove_from_parent_action_test
