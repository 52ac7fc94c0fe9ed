/*
 * Builds the current level's toilet fronts with their dials, and animates a dial when asked. init
 * reads the level once and lays out, through layOut, first every toilet sprite from the level
 * table, then one dial per table entry, tagged with the toilet's tag plus 10.
 * startDialAnimationNearPosition finds a toilet by distance, reaches its dial through that tag,
 * and runs a hand animation on the dial. The animation ends in dialAnimationDone.
 */
#include "game/GameForeground.h"

#include <algorithm>
#include <string>

#include "engine/CCAnimate.h"
#include "engine/CCAnimation.h"
#include "engine/CCDirector.h"
#include "engine/CCInstantAction.h"
#include "engine/CCIntervalAction.h"
#include "engine/CCSpriteBatchNode.h"
#include "engine/CCSpriteFrameCache.h"
#include "game/ChooseLevelMenuu.h"
#include "game/GameScene.h"
#include "game/LevelGeometry.h"
#include "game/MenuSupport.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

using platform::Ref;

namespace {

constexpr float kDialRadius = 70;
constexpr float kDialFrameDelay = 0.015f;
constexpr int kDialFrames = 7;
// A toilet tagged 1 to 9 has its dial at 11 to 19, above the cut of 9 that the search in
// startDialAnimationNearPosition uses to skip dials.
constexpr int kDialTagOffset = 10;

// The level's toilets in table order, then one dial each.
void layOut(GameForeground* layer, int level) {
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    const float s = CCDirector::sharedDirector()->contentScaleFactor();
    const auto toilets = game::LevelGeometry::toiletSprites(level);
    // The frame list is loaded before the sprites are made; when frameSprite gives no sprite, that
    // toilet is left out.
    cache->addSpriteFramesWithFile(game::LevelGeometry::toiletFrameList(level));
    for (const game::ToiletSprite& toilet : toilets) {
        if (Ref<CCSprite> sprite = game::frameSprite(toilet.frame)) {
            sprite->setPosition(CGPointMake(toilet.position.x * s, toilet.position.y * s));
            layer->addChild(sprite.get(), 0, toilet.tag);
        }
    }
    cache->addSpriteFramesWithFile("dial.plist");
    // Dials come in a second pass over the same table, so a toilet whose sprite was left out can
    // still get a dial.
    for (const game::ToiletSprite& toilet : toilets) {
        if (Ref<CCSprite> dial = game::frameSprite(game::kDialFrame)) {
            dial->setPosition(CGPointMake(toilet.dialPosition.x * s, toilet.dialPosition.y * s));
            dial->setRotation(game::kDialRotation);
            layer->addChild(dial.get(), 0, toilet.tag + kDialTagOffset);
        }
    }
}

} // namespace

Ref<GameForeground> GameForeground::foreground() {
    auto layer = platform::make<GameForeground>();
    return layer->init() ? layer : nullptr;
}

bool GameForeground::init() {
    if (!CCNode::init()) return false;
    switch (ChooseLevelMenuu::getLevel()) {
    case 1:
        initIPhoneLevel1();
        break;
    case 2:
        initIPhoneLevel2();
        break;
    case 3:
        initIPhoneLevel3();
        break;
    case 4:
        initIPhoneLevel4();
        break;
    case 5:
        initIPhoneLevel5();
        break;
    default:
        platform::log("invalid level for foreground objects");
        break;
    }
    return true;
}

void GameForeground::initIPhoneLevel1() {
    layOut(this, 1);
}

void GameForeground::initIPhoneLevel2() {
    layOut(this, 2);
}

void GameForeground::initIPhoneLevel3() {
    layOut(this, 3);
}

void GameForeground::initIPhoneLevel4() {
    layOut(this, 4);
}

void GameForeground::initIPhoneLevel5() {
    layOut(this, 5);
}

void GameForeground::startDialAnimationNearPosition(CGPoint position, float duration) {
    if (!children()) return;
    CCNode* toilet = nullptr;
    for (CCNode* child : children()->as<CCNode>()) {
        // Dials are skipped, so only toilets are measured, and the first toilet inside the radius
        // wins, not the nearest.
        if (child->tag() > 9) continue;
        const float dx = child->position().x - position.x, dy = child->position().y - position.y;
        // Squared distances avoid a root: dx 40 and dy 50 give 4100, below 4900 (70²), so that
        // toilet is taken.
        if (dx * dx + dy * dy < kDialRadius * kDialRadius) {
            toilet = child;
            break;
        }
    }
    if (!toilet) return;
    CCNode* dial = getChildByTag(toilet->tag() + kDialTagOffset);
    if (!dial) return;

    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    Ref<CCAnimation> animation = CCAnimation::animationWithName("dialAnimation", kDialFrameDelay);
    // Frames missing from the cache are left out, so the animation may have fewer than seven
    // frames.
    for (int i = 0; i < kDialFrames; ++i)
        if (CCSpriteFrame* frame = cache->spriteFrameByName(platform::format("2020_dial%d.png", i)))
            animation->addFrame(frame);
    // Without its frames the hand has nothing to show.
    if (animation->frameCount() == 0) return;

    Ref<CCSpriteBatchNode> batch = CCSpriteBatchNode::batchNodeWithFile("dial.png");
    if (!batch) return;
    // The hand sits on its own batch node, centred in the dial's content box, and the batch is
    // drawn above the dial at z 1.
    Ref<CCSprite> hand = CCSprite::spriteWithBatchNode(batch.get(), CGRectZero);
    hand->setPosition(CGPointMake(dial->contentSize().width / 2, dial->contentSize().height / 2));
    batch->addChild(hand.get());
    dial->addChild(batch.get(), 1);

    Ref<CCAnimate> animate = CCAnimate::actionWithAnimation(animation.get(), false);
    Ref<CCFiniteTimeAction> windDown = animate->reverse();
    // The rest takes what the two runs of the frames leave of the duration.
    const float rest = std::max(0.0f, duration - 2 * kDialFrames * kDialFrameDelay);
    // With duration 3 the rest is 3 − 2 × 7 × 0.015 = 2.79 s; below 0.21 s the rest is 0, and the
    // whole still takes 0.21 s.
    Ref<CCFiniteTimeAction> sequence = CCSequence::actions(
        {windDown.get(), CCDelayTime::actionWithDuration(rest).get(), animate.get(),
         CCCallFuncN::actionWithTarget(this, SEL(GameForeground, dialAnimationDone)).get()});
    GameScene* scene = GameScene::instance();
    // The boost is read once, when the dial starts; without a play scene the speed is 1.
    hand->runAction(CCSpeed::actionWithAction(sequence.get(), scene ? scene->speedBoost() : 1.0f).get());
}

void GameForeground::dialAnimationDone(CCNode* node) {
    // CCCallFuncN passes the hand sprite that ran the sequence; it leaves its batch node with its
    // actions cleaned up.
    if (node) node->removeFromParentAndCleanup(true);
}
