/*
 * Holds the entry arrows. init works out the inner rectangle where arrows may sit and starts a 0.1
 * s aging timer. addMarkerForPosition walks from a person's start along its heading to the first
 * point inside that rectangle and places a rotated arrow there. checkMarkerRemove ages the arrows
 * and removes them, using each arrow's tag as its life counter and reading the scene's speed boost
 * on every tick.
 */
#include "game/IncomingMarker.h"

#include <cmath>

#include "engine/CCDirector.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteFrameCache.h"
#include "game/GameScene.h"
#include "game/MathHelper.h"

using platform::Ref;

namespace {
// Counted in 0.1 s ticks. Starting at 40 and losing one per tick, an arrow reaches 1 after 39
// ticks (3.9 s); losing two per tick at boost 2, it reaches 0 after 20 ticks (2 s).
constexpr int kLifeTicks = 40;
constexpr double kDegreesPerRadian = 57.295827908797776;
} // namespace

Ref<IncomingMarker> IncomingMarker::incomingMarker() {
    auto layer = platform::make<IncomingMarker>();
    return layer->init() ? layer : nullptr;
}

bool IncomingMarker::init() {
    if (!CCNode::init()) return false;
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile("indicators.plist");
    CGSize size{};
    // Without the frame the size stays zero, and the rectangle is inset by only 2 pixels.
    if (CCSpriteFrame* frame = cache->spriteFrameByName("2020_indicator.png")) size = frame->rect().size;
    const CGSize win = CCDirector::sharedDirector()->winSize();
    markerPositionRect_ = CGRectMake(2 + size.width / 2, 2 + size.height / 2, win.width - size.width - 2,
                                     win.height - size.height - 2);
    schedule(SEL(IncomingMarker, checkMarkerRemove), 0.1f);
    return true;
}

void IncomingMarker::addMarkerForPosition(CGPoint p, float direction) {
    const CGPoint d = MathHelper::getNormalizedDirectionVector(direction);
    bool found = false;
    CGPoint q = p;
    // Steps one pixel at a time for up to 1000 steps; a start that is already inside the rectangle
    // gives the start itself.
    for (int i = 0; i < 1000 && !found; ++i) {
        q = CGPointMake(p.x + float(i) * d.x, p.y + float(i) * d.y);
        found = CGRectContainsPoint(markerPositionRect_, q);
    }
    if (!found) return;
    const CGSize win = CCDirector::sharedDirector()->winSize();
    const bool right = p.x > win.width / 2;
    float rotation;
    // The arrow frame depends on which half the person starts in. acos gives 0-180 degrees, so the
    // sign comes from the vertical half. Example: a person in the lower right heading straight
    // left, d = (-1, 0), gets acos(1) = 0 degrees.
    if (right) {
        rotation = float(std::acos(-double(d.x)) * kDegreesPerRadian);
        if (p.y > win.height / 2) rotation = -rotation;
    } else {
        rotation = float(std::acos(double(d.x)) * kDegreesPerRadian);
        if (p.y < win.height / 2) rotation = -rotation;
    }
    Ref<CCSprite> arrow =
        CCSprite::spriteWithSpriteFrameName(right ? "2020_indicator_right.png" : "2020_indicator_left.png");
    if (!arrow) return;
    arrow->setPosition(q);
    arrow->setRotation(rotation);
    addChild(arrow.get(), 0, kLifeTicks);
}

void IncomingMarker::checkMarkerRemove(ccTime) {
    if (!children()) return;
    GameScene* scene = GameScene::instance();
    const bool fast = scene && scene->speedBoost() == 2.0f;
    // Runs backward, so removing an arrow does not shift the indices still to visit.
    for (int i = int(children()->count()) - 1; i >= 0; --i) {
        Ref<CCNode> arrow(static_cast<CCNode*>(children()->objectAtIndex(unsigned(i))));
        int life = arrow->tag() - 1;
        if (fast) --life;
        arrow->setTag(life);
        if (life <= 1) removeChild(arrow.get(), true);
    }
}
