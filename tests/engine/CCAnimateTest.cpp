/*
 * Checks CCAnimate, the action that shows an animation's frames on a sprite one after another. The
 * fixture builds a four-frame animation with a 0.1 s delay over a 128 by 64 texture. The sprite
 * starts on a rotated, trimmed frame that matches none of those frames, so a restore can be told
 * apart from any animation frame. shownFrame maps what the sprite currently displays back to a
 * frame index, or -1 when it shows none of them.
 */
#include "engine/CCAnimate.h"

#include <cfloat>

#include <gtest/gtest.h>

#include "engine/CCSprite.h"
#include "platform/foundation/Exception.h"
#include "tests/engine/SpriteTestSupport.h"

namespace cc_animate_test {

class CCAnimateTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        texture = plainTexture(128, 64);
        animation = CCAnimation::animationWithName("walk", 0.1f);
        for (int i = 0; i < 4; ++i)
            animation->addFrameWithTexture(texture.get(), CGRectMake(16.f * i, 0, 16, 24));
        // The sprite starts on a rotated, trimmed frame.
        original = CCSpriteFrame::frameWithTexture(texture.get(), CGRectMake(64, 32, 20, 12), true,
                                                   ccp(1, -1), CGSizeMake(24, 16));
        sprite = CCSprite::spriteWithSpriteFrame(original.get());
    }
    int shownFrame() const {
        for (unsigned i = 0; i < animation->frameCount(); ++i)
            if (sprite->isFrameDisplayed(animation->frameAtIndex(i))) return int(i);
        return -1;
    }

    Ref<CCTexture2D> texture;
    Ref<CCAnimation> animation;
    Ref<CCSpriteFrame> original;
    Ref<CCSprite> sprite;
};

TEST_F(CCAnimateTest, ShowsTheFrameOfTheTimeAndHoldsTheLastFromTheEndOn) {
    // Passing false turns off putting the original frame back on stop.
    auto animate = CCAnimate::actionWithAnimation(animation.get(), false);
    // The duration is frame count times delay: 4 × 0.1 = 0.4 s.
    EXPECT_FLOAT_EQ(animate->duration(), 0.4f);
    animate->startWithTarget(sprite.get());
    struct Case {
        float t;
        int frame;
    };
    // The cases expect frame floor(t × 4), held at 0 below the start and at 3 from t = 1 on. For
    // example, 0.24 gives 0.96 and frame 0, 0.99 gives 3.96 and frame 3, and 1.5 stays on 3.
    for (Case c :
         {Case{0, 0}, {0.24f, 0}, {0.25f, 1}, {0.5f, 2}, {0.99f, 3}, {1, 3}, {-0.2f, 0}, {1.5f, 3}}) {
        SCOPED_TRACE(c.t);
        animate->update(c.t);
        EXPECT_EQ(shownFrame(), c.frame);
    }
    animate->stop();
    EXPECT_EQ(shownFrame(), 3); // not restored
}

TEST_F(CCAnimateTest, RestoresTheFormerFrameExactlyWhenStopped) {
    const ccV3F_C4B_T2F_Quad before = sprite->quad();
    auto animate = CCAnimate::actionWithAnimation(animation.get());
    EXPECT_TRUE(animate->restoreOriginalFrame());
    animate->startWithTarget(sprite.get());
    // After the starting step, 0.2 s of a 0.4 s animation is t = 0.5, which shows frame 2.
    animate->step(0);
    animate->step(0.2f);
    EXPECT_EQ(shownFrame(), 2);
    animate->stop();
    // Stopping puts back the original frame together with its rotation flag, its vertex quad and
    // its untrimmed content size of 24 × 16.
    EXPECT_TRUE(sprite->isFrameDisplayed(original.get()));
    EXPECT_TRUE(sprite->textureRectRotated());
    EXPECT_TRUE(sameQuad(sprite->quad(), before));
    EXPECT_EQ(sprite->contentSize(), CGSizeMake(24, 16));
}

TEST_F(CCAnimateTest, AnAnimationWithoutFramesChangesNothing) {
    auto empty = CCAnimation::animationWithName("nothing", 0.5f);
    auto animate = CCAnimate::actionWithAnimation(empty.get());
    // With no frames the duration is FLT_EPSILON rather than zero.
    EXPECT_FLOAT_EQ(animate->duration(), FLT_EPSILON);
    const ccV3F_C4B_T2F_Quad before = sprite->quad();
    animate->startWithTarget(sprite.get());
    animate->step(0);
    animate->step(1);
    animate->update(0.5f);
    EXPECT_TRUE(animate->isDone());
    animate->stop();
    // Nothing is ever displayed, during the run or after the stop, so the quad is unchanged, and
    // reverse still yields an action.
    EXPECT_TRUE(sameQuad(sprite->quad(), before));
    EXPECT_TRUE(animate->reverse());
}

TEST_F(CCAnimateTest, ReverseCopiesTheFramesBackwardsAndCopySharesTheAnimation) {
    auto animate = CCAnimate::actionWithDuration(2, animation.get(), false);
    EXPECT_FLOAT_EQ(animate->duration(), 2);

    // The reverse is cast back to CCAnimate so its animation can be read. It keeps the 2 s
    // duration and the false restore flag.
    auto reversed = CCAction::copyOf(static_cast<CCAnimate*>(animate->reverse().get()));
    ASSERT_TRUE(reversed);
    EXPECT_FLOAT_EQ(reversed->duration(), 2);
    EXPECT_FALSE(reversed->restoreOriginalFrame());
    CCAnimation* back = reversed->animation();
    EXPECT_EQ(back->name(), "walk");
    EXPECT_FLOAT_EQ(back->delay(), 0.1f);
    ASSERT_EQ(back->frameCount(), 4u);
    // The reversal lists new frame objects with the same rects, in backward order.
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(back->frameAtIndex(i)->rect(), animation->frameAtIndex(3 - i)->rect());
        EXPECT_NE(back->frameAtIndex(i), animation->frameAtIndex(3 - i));
    }

    auto copy = CCAction::copyOf(animate.get());
    // Unlike reverse, a copy points at the very same animation object.
    EXPECT_EQ(copy->animation(), animation.get());
    EXPECT_FLOAT_EQ(copy->duration(), 2);
}

TEST_F(CCAnimateTest, NeedsAnAnimationAndASprite) {
    EXPECT_THROW(CCAnimate::actionWithAnimation(nullptr), platform::AssertionFailure);
    EXPECT_THROW(CCAnimate::actionWithDuration(1, nullptr, true), platform::AssertionFailure);
    auto animate = CCAnimate::actionWithAnimation(animation.get());
    // A target that is not a sprite is refused when the action starts.
    EXPECT_THROW(animate->startWithTarget(CCNode::node().get()), platform::AssertionFailure);
}

} // namespace cc_animate_test
