// A named list of sprite frames shown one after another with a fixed delay: played by CCAnimate and kept
// by sprites under its name.
//
// Ownership: the animation holds its frames (a CCArray of CCSpriteFrame); the accessors hand out borrowed
// pointers. Delays are seconds. Main thread only.
#pragma once

#include <string>

#include "engine/CCArray.h"
#include "engine/CCSpriteFrame.h"
#include "engine/ccTypes.h"
#include "platform/foundation/Object.h"

class CCAnimation : public platform::Object {
public:
    static platform::Ref<CCAnimation> animationWithName(const std::string& name);
    static platform::Ref<CCAnimation> animationWithName(const std::string& name, CCArray* frames);
    static platform::Ref<CCAnimation> animationWithName(const std::string& name, float delay);
    static platform::Ref<CCAnimation> animationWithName(const std::string& name, float delay,
                                                        CCArray* frames);

    // The frames are copied into an array of the animation's own (the frames themselves are shared); a
    // null array gives no frames.
    bool initWithName(const std::string& name, float delay, CCArray* frames);
    bool initWithName(const std::string& name);
    bool initWithName(const std::string& name, CCArray* frames);
    bool initWithName(const std::string& name, float delay);

    // A null frame adds nothing.
    void addFrame(CCSpriteFrame* frame);
    // A frame of that rectangle (pixels) of the texture, untrimmed.
    void addFrameWithTexture(CCTexture2D* texture, CGRect rect);
    // The whole image at `path`, through the shared texture cache. A missing image gives a frame without a
    // texture, as frame lists do.
    void addFrameWithFilename(const std::string& path);

    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    float delay() const { return delay_; }
    void setDelay(float delay) { delay_ = delay; }
    CCArray* frames() const { return frames_.get(); }
    void setFrames(CCArray* frames);
    unsigned frameCount() const { return frames_->count(); }
    // Null when out of range (or when the element is not a frame).
    CCSpriteFrame* frameAtIndex(unsigned index) const;

    std::string description() const;

private:
    std::string name_;
    float delay_ = 0;
    platform::Ref<CCArray> frames_ = CCArray::array();
};
