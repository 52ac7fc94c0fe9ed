/*
 * Checks that a motion streak samples its world position each frame into a ribbon, and that the
 * trail it draws lands where the streak has been and fades over time. Each test adds the streak to
 * a scene started with runScene, moves it between frame() calls, and then reads either the
 * ribbon's state or the rendered pixels. Failing to load the image returns a null streak and
 * writes a log line.
 */
#include "engine/CCMotionStreak.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "tests/engine/EffectsTestSupport.h"

namespace cc_motion_streak_test {

using platform::Ref;

constexpr ccColor4B kRed{255, 0, 0, 255};

class CCMotionStreakTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // Registers the 8 by 8 strip image under the name the streaks below load.
        addImage("strip.png", 8, 8, {255, 255, 255, 255});
    }
};

TEST_F(CCMotionStreakTest, AStreakAddsAPointOnlyOnceItHasMovedFartherThanTheMinimumSegment) {
    auto scene = runScene();
    auto streak = CCMotionStreak::streakWithFade(1, 10, "strip.png", 8, 20, kRed);
    ASSERT_TRUE(streak);
    streak->setPosition(CGPoint{100, 100});
    scene->addChild(streak.get());
    // Two frames let the streak sample its starting point before any move.
    frame();
    frame();
    CCRibbon* ribbon = streak->ribbon();
    // The ribbon is offset by minus the streak's position. This cancels the streak's own
    // transform, so points stored in world coordinates draw in place.
    EXPECT_EQ(ribbon->position(), (CGPoint{-100, -100})) << "the ribbon's points are world points";

    streak->setPosition(CGPoint{105, 100});
    frame();
    // After a move of only 5, below the minimum segment of 10, the first segment has no points
    // yet.
    EXPECT_EQ(ribbon->segments().front()->end, 0u);
    streak->setPosition(CGPoint{115, 100});
    frame();
    // The jump to 115 is 15 from the first point, so points are now recorded.
    EXPECT_EQ(ribbon->segments().front()->end, 2u);
    EXPECT_EQ(ribbon->position(), (CGPoint{-115, -100}));
    EXPECT_GT(ribbon->currentTime(), 0) << "the streak runs the ribbon's clock";
}

TEST_F(CCMotionStreakTest, AStreakDrawsItsTrailWhereItHasBeen) {
    auto scene = runScene();
    auto streak = CCMotionStreak::streakWithFade(2, 3, "strip.png", 16, 32, kRed);
    ASSERT_TRUE(streak);
    streak->setPosition(CGPoint{100, 160});
    scene->addChild(streak.get());
    frame();
    for (int i = 1; i <= 10; ++i) {
        streak->setPosition(CGPoint{100.0f + 20 * i, 160});
        frame();
    }
    saveFrame("streak");
    // The path runs from x 100 to 300 along y 160. Point (280, 164) is 4 above the line and still
    // inside the strip's breadth.
    EXPECT_TRUE(isRed(at(200, 160)));
    EXPECT_TRUE(isRed(at(280, 164)));
    EXPECT_TRUE(isClear(at(200, 200)));
    EXPECT_TRUE(isClear(at(60, 160))) << "nothing before the first point";
}

TEST_F(CCMotionStreakTest, NoStreakWithoutItsImage) {
    platform::LogCapture log;
    EXPECT_FALSE(CCMotionStreak::streakWithFade(1, 5, "missing.png", 10, 20, kRed));
    EXPECT_TRUE(log.contains("CCMotionStreak: no ribbon without its image 'missing.png'"));
}

TEST_F(CCMotionStreakTest, AStreakFadesTowardsItsTail) {
    auto scene = runScene();
    auto streak = CCMotionStreak::streakWithFade(0.5f, 2, "strip.png", 12, 32, kRed);
    ASSERT_TRUE(streak);
    scene->addChild(streak.get());
    // Round a circle of radius 100 about the centre, a quarter turn every 15 frames (0.25 s).
    auto place = [&](int step) {
        // Each step turns pi/30, so 15 steps make a quarter turn. Step 45 ends at (240, 60), the
        // bottom of the circle.
        const float angle = float(step) * 3.14159265f / 30;
        streak->setPosition(CGPoint{240 + 100 * std::cos(angle), 160 + 100 * std::sin(angle)});
    };
    place(0);
    frame();
    for (int step = 1; step <= 45; ++step) {
        place(step);
        frame();
    }
    saveFrame("streak-fading");
    // It ends at the bottom after three quarters of a turn: just behind the head the trail is strong, half
    // a fade time back (the left) faint, and the start (the right) long gone.
    const auto head = at(223, 62), middle = at(240 - 100, 160), start = at(240 + 100, 160);
    EXPECT_GT(head.r, 150);
    EXPECT_LT(middle.r, head.r);
    EXPECT_GT(middle.r, 20);
    EXPECT_TRUE(isClear(start));
    // The centre is not on the circle, so nothing is drawn there.
    EXPECT_TRUE(isClear(at(240, 160)));
}

} // namespace cc_motion_streak_test
