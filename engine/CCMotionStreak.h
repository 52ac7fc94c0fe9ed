// A node that leaves a fading ribbon behind itself: every frame, once it has moved farther than the minimum
// segment since the last point, it adds its world position to its ribbon child. The ribbon is placed at the
// negated world position so that the points, stored in world coordinates, stay where they were laid.
//
// Units: pixels, seconds. Ownership: the ribbon is the streak's child. Main thread only.
#pragma once

#include <string>

#include "engine/CCNode.h"
#include "engine/CCProtocols.h"
#include "engine/CCRibbon.h"
#include "engine/ccTypes.h"

class CCMotionStreak : public CCNode, public CCTextureProtocol {
public:
    // Null (with a log line) when the image cannot be loaded.
    static platform::Ref<CCMotionStreak> streakWithFade(float fade, float minSeg, const std::string& image,
                                                        float width, float length, ccColor4B color);
    bool initWithFade(float fade, float minSeg, const std::string& image, float width, float length,
                      ccColor4B color);

    // Scheduled every frame from init (so it runs while the streak runs).
    void update(ccTime dt) override;

    CCRibbon* ribbon() const { return ribbon_; }
    float segThreshold() const { return segThreshold_; }
    float width() const { return width_; }

    // Forwarded to the ribbon.
    CCTexture2D* texture() const override { return ribbon_->texture(); }
    void setTexture(CCTexture2D* texture) override { ribbon_->setTexture(texture); }
    ccBlendFunc blendFunc() const override { return ribbon_->blendFunc(); }
    void setBlendFunc(ccBlendFunc blendFunc) override { ribbon_->setBlendFunc(blendFunc); }

private:
    // Owned through the child list.
    CCRibbon* ribbon_ = nullptr;
    float segThreshold_ = 0;
    float width_ = 0;
    CGPoint lastLocation_{};
};
