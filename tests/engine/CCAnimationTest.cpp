/*
 * Checks how CCAnimation is built. This covers its four named factories, adding frames one at a
 * time from a frame, a texture rect or an image file, bounds on frame lookup, and the description
 * text. Frames added from a file go through the shared texture cache and are read from the sandbox
 * bundle the fixture provides.
 */
#include "engine/CCAnimation.h"

#include <functional>
#include <regex>

#include <gtest/gtest.h>

#include "tests/engine/SpriteTestSupport.h"
#include "tests/support/ImageFixtures.h"

namespace cc_animation_test {

using CCAnimationTest = SpriteTest;

TEST_F(CCAnimationTest, EveryInitialiserKeepsNameDelayAndACopyOfTheFrameList) {
    auto texture = plainTexture(32, 32);
    auto frames = CCArray::array();
    frames->addObject(
        CCSpriteFrame::frameWithTexture(texture.get(), CGRectMake(0, 0, 8, 8), CGPointZero).get());
    frames->addObject(
        CCSpriteFrame::frameWithTexture(texture.get(), CGRectMake(8, 0, 8, 8), CGPointZero).get());

    struct Case {
        const char* name;
        std::function<Ref<CCAnimation>()> make;
        float delay;
        unsigned frames;
    };
    // Without a delay argument the delay is 0, and the frame count is 2 only when the two-frame
    // list is passed in.
    const Case cases[] = {
        {"name", [] { return CCAnimation::animationWithName("a"); }, 0, 0},
        {"name, frames", [&] { return CCAnimation::animationWithName("a", frames.get()); }, 0, 2},
        {"name, delay", [] { return CCAnimation::animationWithName("a", 0.25f); }, 0.25f, 0},
        {"name, delay, frames", [&] { return CCAnimation::animationWithName("a", 0.5f, frames.get()); }, 0.5f,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<CCAnimation> animation = c.make();
        ASSERT_TRUE(animation);
        EXPECT_EQ(animation->name(), "a");
        EXPECT_EQ(animation->delay(), c.delay);
        EXPECT_EQ(animation->frameCount(), c.frames);
    }

    // Adding to the animation leaves the caller's list alone; the frames themselves are shared.
    auto animation = CCAnimation::animationWithName("a", 0.5f, frames.get());
    // A null frame is ignored, so the count stays at two before the texture frame is added.
    animation->addFrame(nullptr);
    EXPECT_EQ(animation->frameCount(), 2u) << "nothing is added for nothing";
    animation->addFrameWithTexture(texture.get(), CGRectMake(16, 8, 4, 6));
    EXPECT_EQ(frames->count(), 2u);
    EXPECT_EQ(animation->frameAtIndex(0), frames->objectAtIndex(0));
    // Past the end, frameAtIndex gives null rather than throwing; here that is index 3 of three
    // frames.
    EXPECT_EQ(animation->frameAtIndex(3), nullptr);

    // A frame made from a texture rect is unrotated, has a zero offset and takes the rect's size
    // as its original size.
    CCSpriteFrame* added = animation->frameAtIndex(2);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->texture(), texture.get());
    EXPECT_EQ(added->rect(), CGRectMake(16, 8, 4, 6));
    EXPECT_FALSE(added->rotated());
    EXPECT_EQ(added->offset(), CGPointZero);
    EXPECT_EQ(added->originalSize(), CGSizeMake(4, 6));

    // The description holds the address in eight or more uppercase hex digits, then the name and
    // the frame count.
    EXPECT_TRUE(std::regex_match(animation->description(),
                                 std::regex("<CCAnimation = [0-9A-F]{8,} \\| name=a, frames=3>")))
        << animation->description();
}

TEST_F(CCAnimationTest, FramesFromFilesShowTheWholeImageThroughTheTextureCache) {
    // A solid 24 × 10 PNG is placed in the sandbox bundle under the name the animation then loads.
    sandbox_.addBundleFile("step.png",
                           bytesAsString(fixtures::makePNG(24, 10, fixtures::solid({9, 9, 9, 255}))));
    auto animation = CCAnimation::animationWithName("steps", 0.1f);
    animation->addFrameWithFilename("step.png");
    animation->addFrameWithFilename("missing.png");
    ASSERT_EQ(animation->frameCount(), 2u);

    CCSpriteFrame* step = animation->frameAtIndex(0);
    // The frame uses the same texture object the shared cache returns for that file, and its rect
    // spans the whole image.
    EXPECT_EQ(step->texture(), CCTextureCache::sharedTextureCache()->addImage("step.png").get());
    EXPECT_EQ(step->rect(), CGRectMake(0, 0, 24, 10));
    EXPECT_EQ(step->offset(), CGPointZero);

    // A missing image still gives a frame, as frame lists do: a sprite showing it shows nothing.
    CCSpriteFrame* missing = animation->frameAtIndex(1);
    EXPECT_EQ(missing->texture(), nullptr);
    EXPECT_EQ(missing->rect(), CGRectZero);
}

} // namespace cc_animation_test
