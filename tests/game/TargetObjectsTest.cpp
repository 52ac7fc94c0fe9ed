// The toilets of each level: where they stand, how far they reach (strictly), which types a search
// matches, and that the first toilet in child order wins.
#include <gtest/gtest.h>

#include "tests/game/GameTesting.h"
#include "tests/support/engine/DirectorFixture.h"

namespace target_objects_test {

class TargetObjectsTest : public test::DirectorFixture {
protected:
    // Resets the game state both before and after each test, because the chosen level is global:
    // toiletsOfLevel sets it through ChooseLevelMenuu.
    void SetUp() override {
        DirectorFixture::SetUp();
        GameTesting::resetGameState();
    }
    void TearDown() override {
        GameTesting::resetGameState();
        DirectorFixture::TearDown();
    }
    // Selects the level globally and then builds a new layer, so the layer holds the toilets of
    // that level.
    platform::Ref<TargetObjects> toiletsOfLevel(int level) {
        ChooseLevelMenuu::setLevel(level);
        return TargetObjects::targetObjects();
    }
    // Casts without checking the type or the bounds, so callers pass only indices below the child
    // count.
    static TargetObject* child(TargetObjects* layer, unsigned i) {
        return static_cast<TargetObject*>(layer->children()->objectAtIndex(i));
    }
};

TEST_F(TargetObjectsTest, EachLevelHasItsToiletsInOrderWithTypeAndNumber) {
    struct Toilet {
        int type;
        CGPoint position;
        int number;
    };
    // Positions are in points at scale 1, one inner list per level, in child order; the number is
    // the value tagtag() returns.
    const std::vector<std::vector<Toilet>> levels = {
        {{6, {80, 128}, 1}, {6, {170, 84}, 2}, {6, {312, 275}, 3}, {5, {415, 236}, 0}},
        {{4, {47, 247}, 1}, {5, {401, 255}, 2}, {3, {230, 52}, 3}},
        {{4, {220, 255}, 1}, {5, {75, 215}, 2}, {5, {428, 107}, 3}, {3, {260, 75}, 4}},
        {{4, {70, 260}, 1}, {3, {77, 48}, 2}, {5, {413, 49}, 3}},
        {{5, {58, 169}, 1}, {5, {430, 159}, 2}},
    };
    // Positions and radius scale with the content scale. At scale 2, level 1's first toilet at
    // (80, 128) is expected at (160, 256) with radius 40.
    for (float s : {1.0f, 2.0f}) {
        makeDirector(CGSize{480, 320}, s);
        for (int level = 1; level <= 5; ++level) {
            auto layer = toiletsOfLevel(level);
            ASSERT_EQ(layer->children()->count(), levels[level - 1].size()) << level;
            for (unsigned i = 0; i < layer->children()->count(); ++i) {
                const Toilet& t = levels[level - 1][i];
                TargetObject* toilet = child(layer.get(), i);
                EXPECT_EQ(toilet->tag(), t.type);
                EXPECT_EQ(toilet->tagtag(), t.number);
                EXPECT_FLOAT_EQ(toilet->position().x, t.position.x * s);
                EXPECT_FLOAT_EQ(toilet->position().y, t.position.y * s);
                EXPECT_FLOAT_EQ(toilet->radius(), 20 * s);
            }
        }
    }
    // There is no sixth level, so the layer has either no child array at all or an empty one.
    auto none = toiletsOfLevel(6);
    EXPECT_TRUE(!none->children() || none->children()->count() == 0);
}

TEST_F(TargetObjectsTest, ReachIsStrictAndTheFirstChildWins) {
    auto level1 = toiletsOfLevel(1);
    const CGPoint p{80, 128};
    // The radius is 20, so a point 19.9 away is in reach and a point exactly 20 away is not.
    EXPECT_EQ(level1->targetCloseToPoint(CGPointMake(p.x + 19.9f, p.y), p, 0), child(level1.get(), 0));
    EXPECT_EQ(level1->targetCloseToPoint(CGPointMake(p.x + 20, p.y), p, 0), nullptr) << "exactly the radius";
    // With the extra 5.1 a point 25 away counts, since 25 is under 20 + 5.1 = 25.1.
    EXPECT_EQ(level1->targetCloseToPoint(CGPointMake(p.x + 25, p.y), p, 0, 5.1f), child(level1.get(), 0));
    // Type 6 matches this men's toilet: 19 below it is in reach, 21 below it is not.
    EXPECT_TRUE(level1->isPointCloseToTarget(CGPointMake(p.x, p.y - 19), p, 6));
    EXPECT_FALSE(level1->isPointCloseToTarget(CGPointMake(p.x, p.y - 21), p, 6));

    // Level 3: the toilets numbered 2 and 3 are both wheelchair toilets; with both in reach, 2 comes first.
    auto level3 = toiletsOfLevel(3);
    // A reach of 400 from (250, 160) covers both type-5 toilets of level 3, at (75, 215) and (428,
    // 107). The one earlier in child order is returned.
    TargetObject* found = level3->targetCloseToPoint(CGPointMake(250, 160), CGPointZero, 5, 400);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->tagtag(), 2);
}

TEST_F(TargetObjectsTest, TypesMatchTheirOwnToiletsAndZeroMatchesAny) {
    auto level2 = toiletsOfLevel(2); // women's at (47, 247), wheelchair at (401, 255), men's at (230, 52)
    struct Case {
        CGPoint at;
        int type;
        bool found;
    } cases[] = {
        {{47, 247}, 4, true},  {{47, 247}, 3, false}, {{47, 247}, 0, true},  {{401, 255}, 4, false},
        {{401, 255}, 5, true}, {{230, 52}, 3, true},  {{230, 52}, 6, false}, {{230, 52}, 7, false},
    };
    // Each case is searched at the toilet's own spot. Type 0 matches any toilet there, while a
    // different type, or 7, which no toilet on this level has, finds nothing.
    for (const Case& c : cases)
        EXPECT_EQ(level2->targetCloseToPoint(c.at, c.at, c.type) != nullptr, c.found)
            << c.at.x << ", " << c.at.y << " type " << c.type;
}

TEST_F(TargetObjectsTest, APathEndsAtAToiletOnlyAtItsExactPosition) {
    auto level4 = toiletsOfLevel(4);
    // On level 4, toilet number 2 at (77, 48) has type 3. Types 0 and 3 match it, type 4 does not,
    // and a point only 0.01 off is not at the target.
    EXPECT_TRUE(level4->isPointAtTarget(CGPointMake(77, 48), 0));
    EXPECT_TRUE(level4->isPointAtTarget(CGPointMake(77, 48), 3));
    EXPECT_FALSE(level4->isPointAtTarget(CGPointMake(77, 48), 4));
    EXPECT_FALSE(level4->isPointAtTarget(CGPointMake(77.01f, 48), 0));
    // Child order starts with the toilet numbered 1.
    EXPECT_EQ(child(level4.get(), 0)->tagtag(), 1);
}

} // namespace target_objects_test
