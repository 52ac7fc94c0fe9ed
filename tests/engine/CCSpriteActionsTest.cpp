/*
 * Checks that CCFlipX and CCFlipY set the sprite's flip when started, that their reverse starts as
 * the opposite flip, and that a copy keeps its flip value. It also checks that a flip inside a
 * sequence waits for the sequence to reach it, and that a target which is not a sprite fails an
 * assertion.
 */
#include "engine/CCSpriteActions.h"

#include <gtest/gtest.h>

#include "engine/CCIntervalAction.h"
#include "platform/foundation/Exception.h"
#include "tests/engine/SpriteTestSupport.h"

namespace cc_sprite_actions_test {

using CCSpriteActionsTest = SpriteTest;

TEST_F(CCSpriteActionsTest, FlipsTakeEffectWhenStartedAndReverseToTheOppositeFlip) {
    auto sprite = CCSprite::spriteWithTexture(plainTexture(16, 16).get());
    CCFlipX::actionWithFlipX(true)->startWithTarget(sprite.get());
    EXPECT_TRUE(sprite->flipX());
    CCFlipY::actionWithFlipY(true)->startWithTarget(sprite.get());
    EXPECT_TRUE(sprite->flipY());

    auto flipX = CCFlipX::actionWithFlipX(true);
    auto undoX = flipX->reverse();
    undoX->startWithTarget(sprite.get());
    EXPECT_FALSE(sprite->flipX());
    // The copy is taken after the reverse has been made and applied, and it still flips to true.
    EXPECT_TRUE(CCAction::copyOf(flipX.get())->flipX());
    auto undoY = CCFlipY::actionWithFlipY(true)->reverse();
    undoY->startWithTarget(sprite.get());
    EXPECT_FALSE(sprite->flipY());

    // Inside a sequence a flip happens when the sequence reaches it.
    auto sequence =
        CCSequence::actionOne(CCDelayTime::actionWithDuration(1).get(), CCFlipX::actionWithFlipX(true).get());
    sequence->startWithTarget(sprite.get());
    // Half of the one-second delay has passed, so the instant flip after it has not been reached
    // yet.
    sequence->update(0.5f);
    EXPECT_FALSE(sprite->flipX());
    sequence->update(1);
    EXPECT_TRUE(sprite->flipX());

    EXPECT_THROW(CCFlipX::actionWithFlipX(true)->startWithTarget(CCNode::node().get()),
                 platform::AssertionFailure);
}

} // namespace cc_sprite_actions_test
