/*
 * Builds the play scene's toilet targets and answers where a point is relative to them. On init,
 * TargetObjects reads the chosen level and adds one TargetObject child per toilet, scaled to
 * pixels. Each child's node tag is the toilet type and its tagtag is the toilet number. The
 * queries scan the children in order and return the first match.
 */
#include "game/TargetObjects.h"

#include "engine/CCDirector.h"
#include "game/ChooseLevelMenuu.h"
#include "game/LevelGeometry.h"
#include "game/MathHelper.h"

using platform::Ref;

namespace {
// Types 3 to 6 are the toilet kinds, so a child with any other tag never matches
// targetCloseToPoint.
bool isToiletType(int type) {
    return type >= 3 && type <= 6;
}
} // namespace

Ref<TargetObject> TargetObject::targetObjectWithRadius(float radius) {
    auto target = platform::make<TargetObject>();
    // Null when initialisation fails.
    return target->initWithRadius(radius) ? target : nullptr;
}

bool TargetObject::initWithRadius(float radius) {
    if (!CCNode::init()) return false;
    radius_ = radius;
    return true;
}

Ref<TargetObjects> TargetObjects::targetObjects() {
    auto layer = platform::make<TargetObjects>();
    return layer->init() ? layer : nullptr;
}

bool TargetObjects::init() {
    if (!CCNode::init()) return false;
    // The level is read once, so if the chosen level changes later a new TargetObjects node is
    // needed.
    initTargetsForLevel(ChooseLevelMenuu::getLevel());
    return true;
}

void TargetObjects::initTargetsForLevel(int level) {
    // Level geometry is multiplied by the content scale factor. With a scale of 2, a toilet at
    // (100, 50) is placed at (200, 100), and its radius is twice kToiletRadius.
    const float s = CCDirector::sharedDirector()->contentScaleFactor();
    for (const game::ToiletTarget& toilet : game::LevelGeometry::toilets(level)) {
        Ref<TargetObject> target = TargetObject::targetObjectWithRadius(game::kToiletRadius * s);
        target->setPosition(CGPointMake(toilet.position.x * s, toilet.position.y * s));
        target->setTagtag(toilet.number);
        // The child's tag is the toilet type, which the queries match on; the toilet's number goes
        // in tagtag instead.
        addChild(target.get(), 0, toilet.type);
    }
}

TargetObject* TargetObjects::targetCloseToPoint(CGPoint point, CGPoint, int type, float range) const {
    if (!children()) return nullptr;
    for (CCNode* child : children()->as<CCNode>()) {
        auto* target = dynamic_cast<TargetObject*>(child);
        if (!target) continue;
        // Type 0 matches any toilet child. A non-zero type must equal the child's tag and must
        // itself be 3 to 6, so asking for type 2 finds nothing even if a child carried tag 2.
        const bool matches =
            type == 0 ? isToiletType(target->tag()) : target->tag() == type && isToiletType(type);
        // Range widens the reach: with a radius of 20 and a range of 5, a point 24 away matches
        // and one 25 away does not.
        if (matches && MathHelper::isDistanceBetweenPointSmallerThan(point, target->position(),
                                                                     target->radius() + range))
            return target;
    }
    return nullptr;
}

bool TargetObjects::isPointCloseToTarget(CGPoint point, CGPoint previous, int type) const {
    return targetCloseToPoint(point, previous, type) != nullptr;
}

bool TargetObjects::isPointAtTarget(CGPoint point, int type) const {
    if (!children()) return false;
    for (CCNode* child : children()->as<CCNode>()) {
        // Unlike targetCloseToPoint, any child counts, whatever its class or tag. The comparison
        // is exact float equality, so a match only happens for a point copied from a target's
        // position.
        if (type != 0 && child->tag() != type) continue;
        if (child->position().x == point.x && child->position().y == point.y) return true;
    }
    return false;
}
