/*
 * Builds and edits an animation. Every factory and initialiser overload funnels into the
 * three-argument initWithName, with a delay of 0 and no frames as the defaults, and that
 * initialiser always answers true. Frames are added one at a time through addFrame, which the
 * texture and file helpers feed with newly built untrimmed frames.
 */
#include "engine/CCAnimation.h"

#include <cinttypes>
#include <cstdint>

#include "engine/CCTextureCache.h"
#include "platform/foundation/Strings.h"

platform::Ref<CCAnimation> CCAnimation::animationWithName(const std::string& name) {
    return animationWithName(name, 0.f, nullptr);
}

platform::Ref<CCAnimation> CCAnimation::animationWithName(const std::string& name, CCArray* frames) {
    return animationWithName(name, 0.f, frames);
}

platform::Ref<CCAnimation> CCAnimation::animationWithName(const std::string& name, float delay) {
    return animationWithName(name, delay, nullptr);
}

platform::Ref<CCAnimation> CCAnimation::animationWithName(const std::string& name, float delay,
                                                          CCArray* frames) {
    auto animation = platform::make<CCAnimation>();
    return animation->initWithName(name, delay, frames) ? animation : nullptr;
}

bool CCAnimation::initWithName(const std::string& name, float delay, CCArray* frames) {
    name_ = name;
    delay_ = delay;
    setFrames(frames);
    return true;
}

bool CCAnimation::initWithName(const std::string& name) {
    return initWithName(name, 0.f, nullptr);
}

bool CCAnimation::initWithName(const std::string& name, CCArray* frames) {
    return initWithName(name, 0.f, frames);
}

bool CCAnimation::initWithName(const std::string& name, float delay) {
    return initWithName(name, delay, nullptr);
}

void CCAnimation::setFrames(CCArray* frames) {
    // A fresh array is made even when one is passed, so a later addFrame never changes the
    // caller's array; a null argument still gives an empty array rather than a null frames_, which
    // frameCount and addFrame read without a check.
    frames_ = frames ? CCArray::arrayWithArray(frames) : CCArray::array();
}

void CCAnimation::addFrame(CCSpriteFrame* frame) {
    if (frame) frames_->addObject(frame);
}

void CCAnimation::addFrameWithTexture(CCTexture2D* texture, CGRect rect) {
    // The Ref returned by frameWithTexture lives until the end of the full expression, so addFrame
    // receives a live frame and the array takes its own reference to it.
    addFrame(CCSpriteFrame::frameWithTexture(texture, rect, CGPointZero).get());
}

void CCAnimation::addFrameWithFilename(const std::string& path) {
    platform::Ref<CCTexture2D> texture = CCTextureCache::sharedTextureCache()->addImage(path);
    CGRect rect = CGRectZero;
    // Without a texture the rectangle stays zero-sized, but the frame is still built and added.
    if (texture) rect.size = texture->contentSize();
    addFrame(CCSpriteFrame::frameWithTexture(texture.get(), rect, CGPointZero).get());
}

CCSpriteFrame* CCAnimation::frameAtIndex(unsigned index) const {
    if (index >= frames_->count()) return nullptr;
    // dynamic_cast gives null for an element of another type that setFrames let in from a caller's
    // array.
    return dynamic_cast<CCSpriteFrame*>(frames_->objectAtIndex(index));
}

std::string CCAnimation::description() const {
    return platform::format("<%s = %08" PRIXPTR " | name=%s, frames=%d>", std::string(className()).c_str(),
                            reinterpret_cast<uintptr_t>(this), name_.c_str(), int(frames_->count()));
}
