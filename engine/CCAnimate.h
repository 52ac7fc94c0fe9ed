// Plays an animation's frames on a sprite over the action's duration, and can show the sprite's former
// frame again when it stops. The target must be a CCSprite (asserted at the start). An animation without
// frames shows nothing and changes nothing.
#pragma once

#include "engine/CCAnimation.h"
#include "engine/CCIntervalAction.h"
#include "engine/CCSpriteFrame.h"

class CCAnimate : public CCIntervalAction {
public:
    // Restores the original frame; the duration is the number of frames times the animation's delay.
    static platform::Ref<CCAnimate> actionWithAnimation(CCAnimation* animation);
    static platform::Ref<CCAnimate> actionWithAnimation(CCAnimation* animation, bool restoreOriginalFrame);
    static platform::Ref<CCAnimate> actionWithDuration(ccTime duration, CCAnimation* animation,
                                                       bool restoreOriginalFrame);

    using CCIntervalAction::initWithDuration;
    // The animation is asserted.
    bool initWithAnimation(CCAnimation* animation);
    bool initWithAnimation(CCAnimation* animation, bool restoreOriginalFrame);
    bool initWithDuration(ccTime duration, CCAnimation* animation, bool restoreOriginalFrame);

    void startWithTarget(CCNode* target) override;
    // Shows frame floor(count x t), held at the last frame from t = 1 on.
    void update(ccTime t) override;
    void stop() override;
    // The frames (copies) in reverse order, in an animation of the same name and delay.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    // Shares the animation.
    platform::Ref<CCAction> copy() const override;

    CCAnimation* animation() const { return animation_.get(); }
    void setAnimation(CCAnimation* animation) { animation_.reset(animation); }
    bool restoreOriginalFrame() const { return restoreOriginalFrame_; }

private:
    platform::Ref<CCAnimation> animation_;
    platform::Ref<CCSpriteFrame> origFrame_;
    bool restoreOriginalFrame_ = true;
};
