// Entry arrows: where they stand on a person's way in, how they turn, and how long they last at both speeds.
#include <gtest/gtest.h>

#include "engine/CCScheduler.h"
#include "engine/CCSpriteFrameCache.h"
#include "game/IncomingMarker.h"
#include "tests/game/GameTesting.h"
#include "tests/game/GeneratedBundle.h"

namespace incoming_marker_test {

class IncomingMarkerTest : public test::GeneratedBundleFixture {
protected:
    // The marker layer is put on a running scene so its own timer is scheduled, which the last
    // test relies on.
    void SetUp() override {
        GeneratedBundleFixture::SetUp();
        GameTesting::resetGameState();
        scene = GameTesting::sceneWith({});
        markers = IncomingMarker::incomingMarker();
        scene->addChild(markers.get(), 7);
        scene->onEnter();
    }
    void TearDown() override {
        // Mirrors SetUp's onEnter before the scene and layer are released.
        scene->onExit();
        scene = nullptr;
        markers = nullptr;
        GameTesting::resetGameState();
        GeneratedBundleFixture::TearDown();
    }
    CCSprite* arrow(unsigned i) const {
        return static_cast<CCSprite*>(markers->children()->objectAtIndex(i));
    }
    // The layer has no children array before its first arrow.
    unsigned arrows() const { return markers->children() ? markers->children()->count() : 0; }

    platform::Ref<GameScene> scene;
    platform::Ref<IncomingMarker> markers;
};

TEST_F(IncomingMarkerTest, ArrowsStandOnTheWayInAndPointAlongIt) {
    const CGRect area = markers->markerPositionRect();
    const CGSize frame =
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("2020_indicator.png")->rect().size;
    // The area is inset from the left by 2 pixels plus half the arrow frame, and from the top by
    // the frame's height plus 2.
    EXPECT_EQ(area.origin.x, 2 + frame.width / 2);
    EXPECT_EQ(area.size.height, 320 - frame.height - 2);

    struct Case {
        CGPoint spawn;
        float direction;
        CGPoint at; // where the arrow stands (within 1 px)
        float rotation;
        bool right;
    } cases[] = {
        {{300, 100}, 45, {300, 100}, 135, true}, // inside the area: at the spawn point
        {{530, 100}, 180, {area.origin.x + area.size.width - 1, 100}, 0, true},
        {{400, 370}, 270, {400, area.origin.y + area.size.height - 1}, -90, true},
        {{-50, 208}, 0, {area.origin.x, 208}, 0, false},
        {{-50, 100}, 30, {area.origin.x, 100 + (area.origin.x + 50) * 0.577f}, -30, false},
    };
    // A spawn inside the area keeps its point; one outside is moved along its direction to the
    // area's edge, 1 pixel short on the far sides. From (-50, 100) at 30 degrees the way in rises
    // 0.577 per pixel across, the tangent of 30 degrees, until it reaches the left edge.
    for (const Case& c : cases) {
        markers->removeAllChildrenWithCleanup(true);
        markers->addMarkerForPosition(c.spawn, c.direction);
        ASSERT_EQ(arrows(), 1u) << c.spawn.x << ", " << c.spawn.y;
        EXPECT_NEAR(arrow(0)->position().x, c.at.x, 1.0) << c.spawn.x << ", " << c.spawn.y;
        EXPECT_NEAR(arrow(0)->position().y, c.at.y, 1.0) << c.spawn.x << ", " << c.spawn.y;
        EXPECT_NEAR(arrow(0)->rotation(), c.rotation, 0.01) << c.spawn.x << ", " << c.spawn.y;
        // Each new arrow starts with tag 40 as its countdown.
        EXPECT_EQ(arrow(0)->tag(), 40);
        EXPECT_TRUE(
            arrow(0)->isFrameDisplayed(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
                c.right ? "2020_indicator_right.png" : "2020_indicator_left.png")));
    }
    markers->removeAllChildrenWithCleanup(true);
    markers->addMarkerForPosition(CGPointMake(-50, 100), 180); // walking away: never in the area
    EXPECT_EQ(arrows(), 0u);
}

TEST_F(IncomingMarkerTest, ArrowsGoOnThe39thTickOrThe20thAtDoubleSpeed) {
    // The numbers fit a countdown that drops by the boost each tick and removes the arrow at 1 or
    // less: 40 reaches 1 after 39 ticks at boost 1, and 0 after 20 at boost 2.
    for (auto [boost, lastTick] : {std::pair{1.0f, 39}, {2.0f, 20}}) {
        scene->setSpeedBoost(boost);
        markers->addMarkerForPosition(CGPointMake(200, 200), 90);
        int tick = 0;
        // The 100-tick cap ends the loop if an arrow never goes.
        while (arrows() > 0 && tick < 100) {
            markers->checkMarkerRemove(0.1f);
            ++tick;
        }
        EXPECT_EQ(tick, lastTick) << boost;
    }
    // Fast-forward switched on while an arrow has 3 ticks left: gone on the next tick.
    scene->setSpeedBoost(1);
    markers->addMarkerForPosition(CGPointMake(200, 200), 90);
    arrow(0)->setTag(3);
    scene->setSpeedBoost(2);
    // 3 less 2 leaves 1, so the arrow goes on this tick.
    markers->checkMarkerRemove(0.1f);
    EXPECT_EQ(arrows(), 0u);

    // The countdown is the layer's own 0.1 s timer.
    scene->setSpeedBoost(1);
    markers->addMarkerForPosition(CGPointMake(200, 200), 90);
    // The zero tick and then one 0.1 s tick fire the layer's timer once, taking 40 to 39.
    CCScheduler::sharedScheduler()->tick(0);
    CCScheduler::sharedScheduler()->tick(0.1f);
    EXPECT_EQ(arrow(0)->tag(), 39);
}

} // namespace incoming_marker_test
