/*
 * Instant actions that set a CCSprite's horizontal or vertical flip when they start. Each stores
 * the wanted flip at init and applies it once in startWithTarget. reverse and copy build new
 * actions through the same factory, which returns null when the base init fails.
 */
#include "engine/CCSpriteActions.h"

#include "engine/CCSprite.h"
#include "platform/foundation/Exception.h"

namespace {

// A target that isn't a CCSprite casts to null and fails the assert here, before any setFlip call.
CCSprite* spriteOf(CCNode* target) {
    auto* sprite = dynamic_cast<CCSprite*>(target);
    PLATFORM_ASSERT(sprite != nullptr, "Flip: the target must be a CCSprite");
    return sprite;
}

} // namespace

platform::Ref<CCFlipX> CCFlipX::actionWithFlipX(bool flipX) {
    auto action = platform::make<CCFlipX>();
    // Null when CCInstantAction::init fails.
    return action->initWithFlipX(flipX) ? action : nullptr;
}

bool CCFlipX::initWithFlipX(bool flipX) {
    if (!CCInstantAction::init()) return false;
    flipX_ = flipX;
    return true;
}

void CCFlipX::startWithTarget(CCNode* target) {
    CCInstantAction::startWithTarget(target);
    // The base class records the target first, and the flip is then applied in one step.
    spriteOf(target)->setFlipX(flipX_);
}

// This flips to the opposite of the stored value, not back to what the sprite showed before: a
// flip to true reverses to a flip to false.
platform::Ref<CCFiniteTimeAction> CCFlipX::reverse() const {
    return actionWithFlipX(!flipX_);
}

platform::Ref<CCAction> CCFlipX::copy() const {
    return actionWithFlipX(flipX_);
}

platform::Ref<CCFlipY> CCFlipY::actionWithFlipY(bool flipY) {
    auto action = platform::make<CCFlipY>();
    return action->initWithFlipY(flipY) ? action : nullptr;
}

bool CCFlipY::initWithFlipY(bool flipY) {
    if (!CCInstantAction::init()) return false;
    flipY_ = flipY;
    return true;
}

void CCFlipY::startWithTarget(CCNode* target) {
    CCInstantAction::startWithTarget(target);
    spriteOf(target)->setFlipY(flipY_);
}

platform::Ref<CCFiniteTimeAction> CCFlipY::reverse() const {
    return actionWithFlipY(!flipY_);
}

platform::Ref<CCAction> CCFlipY::copy() const {
    return actionWithFlipY(flipY_);
}
