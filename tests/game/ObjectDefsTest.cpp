// The figure table at both content scales, baked at first use, and the rules of a run read from the score,
// the speed boost and the persons on the layer.
#include <gtest/gtest.h>

#include "game/MovingObject.h"
#include "tests/game/GameTesting.h"
#include "engine/CCSpriteFrameCache.h"
#include "tests/game/GeneratedBundle.h"

namespace object_defs_test {

class ObjectDefsTest : public test::GeneratedBundleFixture {
protected:
    void SetUp() override {
        GeneratedBundleFixture::SetUp();
        GameTesting::resetGameState();
        // Frames are loaded after the reset, so sprites for the persons can be built.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sprites.plist");
    }
    void TearDown() override {
        GameTesting::resetGameState();
        GeneratedBundleFixture::TearDown();
    }
    // The score can only be reset and raised by one, so a score of n takes n increments.
    static void setScore(unsigned score) {
        GameHUD::resetScore();
        for (unsigned i = 0; i < score; ++i)
            GameHUD::increaseScore();
    }
};

TEST_F(ObjectDefsTest, TheTableAtScaleOneAndTwo) {
    struct Row {
        float speed, rotationSpeed, touchRadius, collisionRadius, unloadSpeed;
        int panic;
    };
    // Only speed, touch radius and collision radius are multiplied by the content scale. Rotation
    // speed, unload speed and panic stay the same at both scales.
    const Row rows[8] = {{50, 0.3f, 40, 16, 4, 0},   {50, 0.3f, 40, 16, 4, 0},   {20, 0.4f, 40, 16, 7, 0},
                         {65, 0.3f, 40, 16, 4, 130}, {65, 0.3f, 40, 16, 4, 130}, {40, 0.4f, 40, 16, 7, 170},
                         {15, 0.4f, 30, 18, 0, 0},   {15, 0.4f, 30, 10, 0, 0}};
    for (float s : {1.0f, 2.0f}) {
        useScale(s);
        // The table is baked at first use, so it must be reset to be rebuilt at the new scale.
        ObjectDefs::reset();
        ObjectDefs* defs = ObjectDefs::sharedObjectDefs();
        for (int type = 0; type < 8; ++type) {
            SCOPED_TRACE("scale " + std::to_string(s) + " type " + std::to_string(type));
            const ObjectDef d = defs->getObjectDefByType(type);
            const Row& r = rows[type];
            EXPECT_EQ(d.type, type);
            EXPECT_EQ(d.imageOrientation, -90);
            EXPECT_EQ(d.speed, r.speed * s);
            EXPECT_EQ(d.rotationSpeed, r.rotationSpeed);
            EXPECT_EQ(d.touchRadius, r.touchRadius * s);
            EXPECT_EQ(d.collisionRadius, r.collisionRadius * s);
            EXPECT_EQ(d.unloadSpeed, r.unloadSpeed);
            EXPECT_EQ(d.panic, r.panic);
            // Only types 0 to 5 have a proximity warning image, and only 6 and 7 have an image
            // file of their own.
            EXPECT_EQ(d.proximityWarningFileName, type < 6 ? "proximitywarning.png" : "");
            EXPECT_EQ(d.imageFileName, type == 6 ? "ducky.png" : type == 7 ? "duckysm.png" : "");
        }
    }
    // Only types 0 to 7 exist; asking for type 8 fails an assertion.
    EXPECT_THROW(ObjectDefs::sharedObjectDefs()->getObjectDefByType(8), platform::AssertionFailure);
}

TEST_F(ObjectDefsTest, TheScaleAndTheDuckAreBakedAtFirstUse) {
    ObjectDefs::sharedObjectDefs(); // level 1, scale 1
    useScale(2);
    ChooseLevelMenuu::setLevel(4);
    // Both the scale and the level change after the table was built, but it keeps its scale 1,
    // level 1 values until the reset.
    EXPECT_EQ(ObjectDefs::sharedObjectDefs()->getObjectDefByType(0).speed, 50);
    EXPECT_EQ(ObjectDefs::sharedObjectDefs()->getObjectDefByType(6).imageFileName, "ducky.png");
    ObjectDefs::reset();
    EXPECT_EQ(ObjectDefs::sharedObjectDefs()->getObjectDefByType(6).imageFileName, "2035_ducky.png");
    EXPECT_EQ(ObjectDefs::sharedObjectDefs()->getObjectDefByType(0).speed, 100);
}

TEST_F(ObjectDefsTest, PanicChanceByScoreAndPanickingPersons) {
    auto objects = GameObjects::objects();
    auto scene = GameTesting::sceneWith({nullptr, nullptr, nullptr, objects.get()});
    GameConfig* config = GameConfig::sharedInstance();
    // The chance is 0 below a score of 5. It is 0.15 at 5 and 0.7 at both 60 and 80.
    for (auto [score, chance] : {std::pair{4u, 0.0f}, {5u, 0.15f}, {60u, 0.7f}, {80u, 0.7f}}) {
        setScore(score);
        EXPECT_FLOAT_EQ(config->createPanic(), chance) << score;
    }
    // One panicking wheelchair user uses both units; a man and a wheelchair user in either order too; a
    // calm person and one panicking man leave room.
    struct Case {
        std::vector<int> types;
        float chance;
    } cases[] = {{{5}, 0}, {{3, 5}, 0}, {{5, 3}, 0}, {{0, 3}, 0.7f}, {{3, 4}, 0}, {{1, 2, 4}, 0.7f}};
    for (const Case& c : cases) {
        // The layer is cleared each time so only this case's persons are counted.
        objects->removeAllChildrenWithCleanup(true);
        for (int type : c.types)
            objects->addChild(ObjectDefs::sharedObjectDefs()->createMovingObjectOfType(type).get());
        EXPECT_FLOAT_EQ(config->createPanic(), c.chance) << ::testing::PrintToString(c.types);
    }
}

TEST_F(ObjectDefsTest, SpawnIntervalAndForcedSpawns) {
    auto scene = GameTesting::sceneWith({});
    GameConfig* config = GameConfig::sharedInstance();
    struct Interval {
        unsigned score;
        float boost;
        int next;
    } intervals[] = {{15, 1, 49}, {15, 2, 48}, {16, 1, 50}, {17, 1, 50}, {18, 1, 49},
                     {30, 1, 50}, {31, 1, 50}, {32, 1, 50}, {33, 2, 48}, {0, 1, 49}};
    for (const Interval& c : intervals) {
        setScore(c.score);
        scene->setSpeedBoost(c.boost);
        // The result depends on both score and boost. At score 15, a boost of 2 gives 48 instead
        // of 49, and at scores 16, 17 and 30 to 32 the interval stays at 50.
        EXPECT_EQ(config->increaseSpawnInterval(50), c.next) << c.score << " at " << c.boost;
    }
    setScore(3);
    // An interval of 0 is not lowered further, even at a score where 50 would drop.
    EXPECT_EQ(config->increaseSpawnInterval(0), 0) << "never below 0";

    struct Force {
        unsigned score;
        int count;
        bool force;
    } forces[] = {{1, 1, false}, {2, 1, true},   {5, 2, false}, {6, 2, true},  {25, 3, false},
                  {26, 3, true}, {50, 5, false}, {75, 5, true}, {75, 6, false}};
    for (const Force& c : forces) {
        setScore(c.score);
        EXPECT_EQ(config->shouldForceSpawn(c.count), c.force) << c.count << " at " << c.score;
    }
}

TEST_F(ObjectDefsTest, WheelchairChanceAndTheOneShotEarlyWheelchairUser) {
    auto objects = GameObjects::objects();
    auto scene = GameTesting::sceneWith({nullptr, nullptr, nullptr, objects.get()});
    GameConfig* config = GameConfig::sharedInstance();
    // The chance is 0 below a score of 5. It is 0.2 at 5 and 20, and 0.8 at 90.
    for (auto [score, chance] : {std::pair{3u, 0.0f}, {5u, 0.2f}, {20u, 0.2f}, {90u, 0.8f}}) {
        setScore(score);
        EXPECT_FLOAT_EQ(config->createHandicap(), chance) << score;
    }
    setScore(10);
    // Scripted draws are fractions times 2^31. A draw just above 0.7 grants nothing and leaves the
    // flag unset.
    GameRandom::scriptRandom({long(0.7 * 2147483648.0) + 200}); // a draw just above 0.7
    EXPECT_FLOAT_EQ(config->createHandicap(), 0);
    EXPECT_FALSE(config->handiOccured());
    GameRandom::scriptRandom({long(0.69 * 2147483648.0)});
    // A draw of 0.69 grants a certain wheelchair user and sets the flag. After that, the same
    // score falls back to its normal 0.2 chance.
    EXPECT_FLOAT_EQ(config->createHandicap(), 1.0f);
    EXPECT_TRUE(config->handiOccured());
    EXPECT_FLOAT_EQ(config->createHandicap(), 0.2f) << "granted once per process";

    // More than two wheelchair units on the layer: no more wheelchair users.
    setScore(90);
    for (int type : {2, 5})
        objects->addChild(ObjectDefs::sharedObjectDefs()->createMovingObjectOfType(type).get());
    // At a score of 90, where the chance would otherwise be 0.8, these two persons bring the
    // chance down to 0.
    EXPECT_FLOAT_EQ(config->createHandicap(), 0);
}

} // namespace object_defs_test
