// The level scenery: each level's park picture, the toilets and their dials by tag at the content scale,
// and the occupied dial's timing at normal speed and in fast-forward.
#include <gtest/gtest.h>

#include "engine/CCFileUtils.h"
#include "engine/CCScheduler.h"
#include "engine/CCSpriteBatchNode.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTextureCache.h"
#include "game/GameBackground.h"
#include "game/GameForeground.h"
#include "platform/foundation/Log.h"
#include "tests/game/GameTesting.h"
#include "tests/game/GeneratedBundle.h"

namespace game_scenery_test {

class GameSceneryTest : public test::GeneratedBundleFixture {
protected:
    // The reset follows the bundle fixture's setup, so each test starts with no level chosen.
    void SetUp() override {
        GeneratedBundleFixture::SetUp();
        GameTesting::resetGameState();
    }
    void TearDown() override {
        // The scene is released before the reset and the fixture teardown, while the director it
        // was made under still exists.
        scene = nullptr;
        GameTesting::resetGameState();
        GeneratedBundleFixture::TearDown();
    }

    // The animated hand on the dial of toilet `tag`, or null when the dial has none.
    static CCSprite* hand(GameForeground* layer, int tag) {
        // A toilet's dial carries the toilet's tag plus 10 (toilet 1, dial 11); the hand is the
        // first sprite of the first non-empty batch node under the dial, so a dial never started
        // gives null.
        CCNode* dial = layer->getChildByTag(tag + 10);
        if (!dial || !dial->children()) return nullptr;
        for (CCNode* child : dial->children()->as<CCNode>())
            if (auto* batch = dynamic_cast<CCSpriteBatchNode*>(child))
                if (batch->children() && batch->children()->count() > 0)
                    return static_cast<CCSprite*>(batch->children()->objectAtIndex(0));
        return nullptr;
    }
    static int shownDialFrame(CCSprite* sprite) {
        // Tries the seven frames 2020_dial0 to 2020_dial6 in turn; -1 when none of them is shown.
        for (int i = 0; i < 7; ++i)
            if (sprite->isFrameDisplayed(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
                    "2020_dial" + std::to_string(i) + ".png")))
                return i;
        return -1;
    }

    // Held as a member so TearDown still releases it when an assertion ends the timing test early.
    platform::Ref<GameScene> scene;
};

TEST_F(GameSceneryTest, EachLevelShowsItsPictureFromTheLowerLeftCorner) {
    const struct {
        int level;
        const char* image;
    } cases[] = {{1, "960environment.png"},
                 {2, "2037_level2_bkgrd.png"},
                 {3, "2045_level3_environment.png"},
                 {4, "2041_level4_bkgrd.png"},
                 {5, "2046_level5_bkgrd.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ChooseLevelMenuu::setLevel(c.level);
        auto background = GameBackground::background();
        ASSERT_TRUE(background);
        ASSERT_EQ(background->children()->count(), 1u);
        auto* picture = static_cast<CCSprite*>(background->children()->objectAtIndex(0));
        // The texture cache hands back the texture already loaded for a file, so pointer equality
        // shows the picture was made from the level's device-specific image.
        EXPECT_EQ(picture->texture(), CCTextureCache::sharedTextureCache()
                                          ->addImage(CCFileUtils::deviceSpecificFileName(c.image))
                                          .get());
        EXPECT_EQ(picture->anchorPoint(), CGPointMake(0, 0));
        EXPECT_EQ(picture->position(), CGPointMake(0, 0));
        EXPECT_FLOAT_EQ(picture->contentSize().width, 480);
    }
}

// Level 6 has no scenery: each layer logs its line and stays empty, and asking it to turn a dial
// finds nothing to turn.
TEST_F(GameSceneryTest, ALevelOutsideOneToFiveLeavesBothLayersEmptyWithTheirLines) {
    platform::LogCapture log;
    ChooseLevelMenuu::setLevel(6);
    auto background = GameBackground::background();
    auto foreground = GameForeground::foreground();
    ASSERT_TRUE(background && foreground);
    EXPECT_TRUE(log.contains("unknown background image"));
    EXPECT_TRUE(log.contains("invalid level for foreground objects"));
    EXPECT_FALSE(background->children() && background->children()->count() > 0);
    EXPECT_FALSE(foreground->children() && foreground->children()->count() > 0);
    foreground->startDialAnimationNearPosition(CGPointMake(82, 105), 1.5f); // nothing to turn
}

TEST_F(GameSceneryTest, ToiletsThenTheirDialsByTagPerLevel) {
    const struct {
        int level, toilets;
        CGPoint lastToilet, lastDial;
    } cases[] = {{1, 4, {435, 250}, {421, 256}},
                 {2, 3, {245, 35}, {230, 33}},
                 {3, 4, {279, 68}, {270, 73}},
                 {4, 3, {395, 45}, {412, 39}},
                 {5, 2, {442, 150}, {440, 161}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ChooseLevelMenuu::setLevel(c.level);
        auto layer = GameForeground::foreground();
        // Toilets come first, tagged 1 to n, then their dials tagged 11 to 10 + n and turned 17
        // degrees; level 2 with 3 toilets gives tags 1, 2, 3, 11, 12, 13.
        ASSERT_EQ(layer->children()->count(), unsigned(2 * c.toilets));
        for (int i = 0; i < 2 * c.toilets; ++i) {
            auto* child = static_cast<CCNode*>(layer->children()->objectAtIndex(i));
            EXPECT_EQ(child->tag(), i < c.toilets ? i + 1 : i - c.toilets + 11);
            EXPECT_FLOAT_EQ(child->rotation(), i < c.toilets ? 0 : 17);
        }
        EXPECT_EQ(layer->getChildByTag(c.toilets)->position(), c.lastToilet);
        EXPECT_EQ(layer->getChildByTag(c.toilets + 10)->position(), c.lastDial);
        // Dial 11 starts on frame 6, the frame its wind-down begins from.
        EXPECT_TRUE(static_cast<CCSprite*>(layer->getChildByTag(11))
                        ->isFrameDisplayed(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
                            "2020_dial6.png")));
    }
}

// At scale 2 pixel positions double, so level 1's first toilet at (82, 105) stands at (164, 210).
// The reach for turning a dial stays 70 pixels, not 140: 69.5 pixels to the right turns it,
// exactly 70 does not.
TEST_F(GameSceneryTest, AtScaleTwoPositionsDoubleButTheDialRadiusStaysSeventyPixels) {
    useScale(2);
    auto layer = GameForeground::foreground(); // no level chosen: level 1
    EXPECT_EQ(layer->getChildByTag(1)->position(), CGPointMake(164, 210));
    EXPECT_EQ(layer->getChildByTag(11)->position(), CGPointMake(142, 228));
    const struct {
        float dx;
        bool turns;
    } cases[] = {{69.5f, true}, {70, false}, {100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        // A fresh layer per case, so a hand started in one case cannot count for the next.
        auto fresh = GameForeground::foreground();
        fresh->startDialAnimationNearPosition(CGPointMake(164 + c.dx, 210), 1.5f);
        EXPECT_EQ(hand(fresh.get(), 1) != nullptr, c.turns);
    }
}

TEST_F(GameSceneryTest, OfTwoToiletsInReachTheLowerTagTurnsItsDial) {
    auto layer = GameForeground::foreground();
    // About 51 pixels from both (82, 105) and (169, 50).
    layer->startDialAnimationNearPosition(CGPointMake(125, 77), 1.5f);
    // Both toilets are within 70 pixels of the touch, yet only toilet 1's dial gets a hand.
    EXPECT_TRUE(hand(layer.get(), 1));
    EXPECT_FALSE(hand(layer.get(), 2));
}

TEST_F(GameSceneryTest, TheDialWindsDownRestsWindsUpAndGoesWithinItsDurationAtTheSpeedBoost) {
    for (float boost : {1.0f, 2.0f}) {
        SCOPED_TRACE(boost);
        scene = GameTesting::sceneWith({});
        scene->setSpeedBoost(boost);
        auto layer = GameForeground::foreground();
        scene->addChild(layer.get(), 9);
        scene->onEnter(); // actions run on the stage only
        layer->startDialAnimationNearPosition(CGPointMake(82, 105), 1.5f);
        CCSprite* sprite = hand(layer.get(), 1);
        ASSERT_TRUE(sprite);
        // The extra reference keeps the sprite alive after the animation takes it off its batch
        // node, so its parent can still be read.
        platform::Ref<CCSprite> keep(sprite);
        CCScheduler* sched = CCScheduler::sharedScheduler();
        // A zero-length tick before t starts counting, so the measured time is the stepped time
        // only.
        sched->tick(0);

        std::vector<int> frames;
        float t = 0, windUp = -1, gone = -1;
        // 2.5 ms steps; the timing checks allow two steps, 5 ms, either way.
        const float step = 0.0025f;
        // At most 2 s of game time, or until the hand leaves its batch node.
        while (t < 2 && gone < 0) {
            sched->tick(step);
            t += step;
            if (!sprite->parent()) {
                gone = t;
                break;
            }
            int frame = shownDialFrame(sprite);
            // Only changes of frame are recorded; windUp is the first time the frame number rises,
            // which is when 0 gives way to 1.
            if (frames.empty() || frames.back() != frame) {
                if (!frames.empty() && frame > frames.back() && windUp < 0) windUp = t;
                frames.push_back(frame);
            }
        }
        // Down from 6 to 0 and back up to 6, each frame recorded once per direction.
        EXPECT_EQ(frames, (std::vector<int>{6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6}));
        // Frame 1 of the wind-up shows one frame delay (0.015 s) after the 0.105 s + 1.29 s.
        EXPECT_NEAR(windUp, (0.105f + 1.29f + 0.015f) / boost, 2 * step);
        // The hand goes at 1.5 s divided by the boost: 1.5 s at boost 1 and 0.75 s at boost 2.
        EXPECT_NEAR(gone, 1.5f / boost, 2 * step);
        EXPECT_TRUE(layer->getChildByTag(11)->children()->count() == 1) << "the empty batch node stays";
        // onExit matches the onEnter above before each boost's scene is released.
        scene->onExit();
        scene = nullptr;
    }
}

} // namespace game_scenery_test
