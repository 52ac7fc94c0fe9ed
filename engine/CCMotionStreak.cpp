/*
 * Builds a node that owns a ribbon child and, from a per-frame timer, feeds it the node's world
 * position whenever the node has moved past the segment threshold.
 */
#include "engine/CCMotionStreak.h"

#include "engine/Support/CGPointExtension.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Selector.h"

using platform::Ref;

Ref<CCMotionStreak> CCMotionStreak::streakWithFade(float fade, float minSeg, const std::string& image,
                                                   float width, float length, ccColor4B color) {
    auto streak = platform::make<CCMotionStreak>();
    // Either failing init step, the base node init or the ribbon, makes this answer null.
    return streak->initWithFade(fade, minSeg, image, width, length, color) ? streak : nullptr;
}

bool CCMotionStreak::initWithFade(float fade, float minSeg, const std::string& image, float width,
                                  float length, ccColor4B color) {
    if (!CCNode::init()) return false;
    segThreshold_ = minSeg;
    width_ = width;
    lastLocation_ = CGPointZero;
    Ref<CCRibbon> ribbon = CCRibbon::ribbonWithWidth(width, image, length, color, fade);
    if (!ribbon) {
        platform::log("CCMotionStreak: no ribbon without its image '%s'", image.c_str());
        return false;
    }
    // A second init removes the earlier ribbon with cleanup before the new one takes its place.
    // The child list keeps the new ribbon alive after the local reference ends.
    if (ribbon_) removeChild(ribbon_, true);
    ribbon_ = ribbon.get();
    addChild(ribbon_);
    schedule(SEL(CCMotionStreak, update), 0);
    return true;
}

void CCMotionStreak::update(ccTime dt) {
    const CGPoint location = convertToWorldSpace(CGPointZero);
    ribbon_->setPosition(CGPoint{-location.x, -location.y});
    // The test is strictly greater: with threshold 5, a move from (0, 0) to (3, 4), distance 5,
    // adds no point.
    if (ccpDistance(lastLocation_, location) > segThreshold_) {
        ribbon_->addPointAt(location, width_);
        lastLocation_ = location;
    }
    ribbon_->update(dt);
}
