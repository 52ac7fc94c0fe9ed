/*
 * Checks that a new scene's content size follows the director's window size, scale factor and
 * orientation, and that without a director it has no size.
 */
#include "engine/CCScene.h"

#include <gtest/gtest.h>

#include "tests/support/engine/DirectorFixture.h"

namespace cc_scene_test {

class CCSceneTest : public test::DirectorFixture {};

TEST_F(CCSceneTest, CoversTheWindowCentredOnItsAnchor) {
    struct Case {
        float scale;
        int orientation;
        CGSize size;
    };
    // A 480 x 320 window gives 480 x 320 at scale 1 and 960 x 640 at scale 2; landscape-left swaps
    // the sides to 320 x 480.
    for (Case c : {Case{1, kCCDeviceOrientationPortrait, {480, 320}},
                   Case{2, kCCDeviceOrientationPortrait, {960, 640}},
                   Case{1, kCCDeviceOrientationLandscapeLeft, {320, 480}}}) {
        SCOPED_TRACE(c.scale);
        makeDirector(CGSize{480, 320}, c.scale);
        director->setDeviceOrientation(c.orientation);
        auto scene = CCScene::node();
        EXPECT_EQ(scene->contentSize(), c.size);
        EXPECT_EQ(scene->anchorPoint(), (CGPoint{0.5f, 0.5f}));
        EXPECT_FALSE(scene->isRelativeAnchorPoint());
        EXPECT_EQ(scene->position(), CGPointZero); // drawn from the window's corner
        EXPECT_FALSE(scene->isTransitionScene());
    }
}

TEST_F(CCSceneTest, WithoutADirectorTheSceneHasNoSize) {
    // Drops the shared director so that none exists when the scene is made.
    CCDirector::purgeSharedDirector();
    EXPECT_EQ(CCScene::node()->contentSize(), CGSizeZero);
    EXPECT_EQ(CCDirector::currentDirector(), nullptr); // making a scene makes no director
}

} // namespace cc_scene_test
