// Instant actions that flip a sprite (the target must be a CCSprite, asserted when started).
#pragma once

#include "engine/CCInstantAction.h"

class CCFlipX : public CCInstantAction {
public:
    static platform::Ref<CCFlipX> actionWithFlipX(bool flipX);
    bool initWithFlipX(bool flipX);
    void startWithTarget(CCNode* target) override;
    // The opposite flip.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

    bool flipX() const { return flipX_; }

private:
    bool flipX_ = false;
};

class CCFlipY : public CCInstantAction {
public:
    static platform::Ref<CCFlipY> actionWithFlipY(bool flipY);
    bool initWithFlipY(bool flipY);
    void startWithTarget(CCNode* target) override;
    // The opposite flip.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

    bool flipY() const { return flipY_; }

private:
    bool flipY_ = false;
};
