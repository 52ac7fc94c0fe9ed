// A sprite frame: a rectangle of a texture that a sprite can show, with what restores the untrimmed
// placement of a trimmed image and a flag for rectangles stored turned by 90 degrees in the texture.
//
// Units: pixels of the texture. A rotated frame's rectangle has the size the frame shows; in the texture
// its region spans the rectangle's height across and its width down.
//
// Ownership: a frame holds a counted reference to its texture (which may be null: a frame list whose image
// is missing still gives frames). Main thread only.
#pragma once

#include <string>

#include "engine/CCTexture2D.h"
#include "engine/ccTypes.h"
#include "platform/foundation/Object.h"

class CCSpriteFrame : public platform::Object {
public:
    static platform::Ref<CCSpriteFrame> frameWithTexture(CCTexture2D* texture, CGRect rect, bool rotated,
                                                         CGPoint offset, CGSize originalSize);
    // Not rotated.
    static platform::Ref<CCSpriteFrame> frameWithTexture(CCTexture2D* texture, CGRect rect, CGPoint offset,
                                                         CGSize originalSize);
    // Not rotated, untrimmed (the original size is the rectangle's).
    static platform::Ref<CCSpriteFrame> frameWithTexture(CCTexture2D* texture, CGRect rect, CGPoint offset);

    bool initWithTexture(CCTexture2D* texture, CGRect rect, bool rotated, CGPoint offset,
                         CGSize originalSize);
    bool initWithTexture(CCTexture2D* texture, CGRect rect, CGPoint offset, CGSize originalSize);
    bool initWithTexture(CCTexture2D* texture, CGRect rect, CGPoint offset);

    // A new frame on the same texture with the same rectangle, flag, offset and original size.
    platform::Ref<CCSpriteFrame> copy() const;

    CGRect rect() const { return rect_; }
    void setRect(CGRect rect) { rect_ = rect; }
    bool rotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    // The trimmed rectangle's centre relative to the untrimmed image's centre.
    CGPoint offset() const { return offset_; }
    void setOffset(CGPoint offset) { offset_ = offset; }
    // The untrimmed image's size.
    CGSize originalSize() const { return originalSize_; }
    void setOriginalSize(CGSize size) { originalSize_ = size; }
    CCTexture2D* texture() const { return texture_.get(); }
    void setTexture(CCTexture2D* texture) { texture_.reset(texture); }

    std::string description() const;

private:
    CGRect rect_{};
    bool rotated_ = false;
    CGPoint offset_{};
    CGSize originalSize_{};
    platform::Ref<CCTexture2D> texture_;
};
