/*
 * Changes a sprite's displayed frame through an animation's frames over the action's duration. By
 * default that duration is the frame count times the frame delay. When restoring is on, start
 * records the frame the sprite shows and stop puts it back. update maps normalised time to a frame
 * index, and reverse builds a new animation from copies of the frames in the opposite order.
 */
#include "engine/CCAnimate.h"

#include "engine/CCSprite.h"
#include "platform/foundation/Exception.h"

namespace {

// Every use of the target goes through this, so a target that is not a sprite asserts instead of
// being used as one.
CCSprite* spriteOf(CCNode* target) {
    auto* sprite = dynamic_cast<CCSprite*>(target);
    PLATFORM_ASSERT(sprite != nullptr, "Animate: the target must be a CCSprite");
    return sprite;
}

} // namespace

platform::Ref<CCAnimate> CCAnimate::actionWithAnimation(CCAnimation* animation) {
    // Restoring the original frame is the default.
    return actionWithAnimation(animation, true);
}

platform::Ref<CCAnimate> CCAnimate::actionWithAnimation(CCAnimation* animation, bool restoreOriginalFrame) {
    auto action = platform::make<CCAnimate>();
    return action->initWithAnimation(animation, restoreOriginalFrame) ? action : nullptr;
}

platform::Ref<CCAnimate> CCAnimate::actionWithDuration(ccTime duration, CCAnimation* animation,
                                                       bool restoreOriginalFrame) {
    auto action = platform::make<CCAnimate>();
    return action->initWithDuration(duration, animation, restoreOriginalFrame) ? action : nullptr;
}

bool CCAnimate::initWithAnimation(CCAnimation* animation) {
    return initWithAnimation(animation, true);
}

bool CCAnimate::initWithAnimation(CCAnimation* animation, bool restoreOriginalFrame) {
    PLATFORM_ASSERT(animation != nullptr, "Animate: argument Animation must be non-nil");
    // For example, 10 frames at a delay of 0.1 give a duration of 1 second.
    return initWithDuration(animation->frameCount() * animation->delay(), animation, restoreOriginalFrame);
}

bool CCAnimate::initWithDuration(ccTime duration, CCAnimation* animation, bool restoreOriginalFrame) {
    PLATFORM_ASSERT(animation != nullptr, "Animate: argument Animation must be non-nil");
    // The interval base is initialised first; if it fails, nothing else is set.
    if (!CCIntervalAction::initWithDuration(duration)) return false;
    animation_.reset(animation);
    restoreOriginalFrame_ = restoreOriginalFrame;
    origFrame_ = nullptr;
    return true;
}

void CCAnimate::startWithTarget(CCNode* target) {
    CCIntervalAction::startWithTarget(target);
    CCSprite* sprite = spriteOf(target);
    // Cleared on each start, so restarting on another sprite never restores the previous sprite's
    // frame.
    origFrame_ = nullptr;
    if (restoreOriginalFrame_) origFrame_ = sprite->displayedFrame();
}

void CCAnimate::update(ccTime t) {
    const unsigned count = animation_->frameCount();
    // An empty animation leaves the sprite as it is.
    if (count == 0) return;
    // Truncated; below 0 (or not a number) is the first frame, from the end on the last one.
    float position = t * float(count);
    // With 4 frames, t = 0.6 gives position 2.4 and index 2. t = 1 gives position 4, which becomes
    // count and is then clamped to 3.
    unsigned index = position > 0 ? (position < float(count) ? unsigned(position) : count) : 0;
    if (index >= count) index = count - 1;

    CCSprite* sprite = spriteOf(target_);
    CCSpriteFrame* frame = animation_->frameAtIndex(index);
    // The frame is set only when it differs from the one displayed, and a null frame is skipped.
    if (frame && !sprite->isFrameDisplayed(frame)) sprite->setDisplayFrame(frame);
}

void CCAnimate::stop() {
    // This runs before the base stop, because that clears target_. The frame is restored only when
    // one was recorded and a target is still set.
    if (restoreOriginalFrame_ && origFrame_ && target_) spriteOf(target_)->setDisplayFrame(origFrame_.get());
    CCIntervalAction::stop();
}

platform::Ref<CCFiniteTimeAction> CCAnimate::reverse() const {
    auto frames = CCArray::arrayWithCapacity(animation_->frameCount());
    // Counting down with i-- > 0 visits the last frame through index 0 without unsigned
    // wrap-around. Null frames are left out.
    for (unsigned i = animation_->frameCount(); i-- > 0;)
        if (CCSpriteFrame* frame = animation_->frameAtIndex(i)) frames->addObject(frame->copy().get());
    auto reversed = CCAnimation::animationWithName(animation_->name(), animation_->delay(), frames.get());
    // The reversed action keeps this one's duration, delay, name and restore setting.
    return actionWithDuration(duration_, reversed.get(), restoreOriginalFrame_);
}

platform::Ref<CCAction> CCAnimate::copy() const {
    // The copy shares the same animation object and takes no new frames.
    return actionWithDuration(duration_, animation_.get(), restoreOriginalFrame_);
}
