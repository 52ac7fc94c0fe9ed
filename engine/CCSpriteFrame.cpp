/*
 * Builds sprite frames and their copies. Each factory makes a frame and returns it only if
 * `initWithTexture` succeeds, which it always does here. The shorter overloads pass `rotated` as
 * false, and the shortest also uses the rectangle's size as the untrimmed size. `copy` and
 * `description` read the stored fields back.
 */
#include "engine/CCSpriteFrame.h"

#include <cinttypes>
#include <cstdint>

#include "platform/foundation/Strings.h"

platform::Ref<CCSpriteFrame> CCSpriteFrame::frameWithTexture(CCTexture2D* texture, CGRect rect, bool rotated,
                                                             CGPoint offset, CGSize originalSize) {
    auto frame = platform::make<CCSpriteFrame>();
    return frame->initWithTexture(texture, rect, rotated, offset, originalSize) ? frame : nullptr;
}

platform::Ref<CCSpriteFrame> CCSpriteFrame::frameWithTexture(CCTexture2D* texture, CGRect rect,
                                                             CGPoint offset, CGSize originalSize) {
    return frameWithTexture(texture, rect, false, offset, originalSize);
}

platform::Ref<CCSpriteFrame> CCSpriteFrame::frameWithTexture(CCTexture2D* texture, CGRect rect,
                                                             CGPoint offset) {
    // With no original size given, the frame counts as untrimmed: a rect of (10, 20, 32, 48) gets
    // an original size of 32x48.
    return frameWithTexture(texture, rect, false, offset, rect.size);
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, CGRect rect, bool rotated, CGPoint offset,
                                    CGSize originalSize) {
    texture_.reset(texture);
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, CGRect rect, CGPoint offset, CGSize originalSize) {
    return initWithTexture(texture, rect, false, offset, originalSize);
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, CGRect rect, CGPoint offset) {
    return initWithTexture(texture, rect, false, offset, rect.size);
}

platform::Ref<CCSpriteFrame> CCSpriteFrame::copy() const {
    // The copy gets its own counted reference to the same texture object; the texture is shared,
    // not duplicated.
    return frameWithTexture(texture_.get(), rect_, rotated_, offset_, originalSize_);
}

std::string CCSpriteFrame::description() const {
    // A frame without a texture prints 0 as its texture name, so describing it never dereferences
    // null.
    return platform::format("<%s = %08" PRIXPTR " | TextureName=%d, Rect = (%.2f,%.2f,%.2f,%.2f)>",
                            std::string(className()).c_str(), reinterpret_cast<uintptr_t>(this),
                            texture_ ? int(texture_->name()) : 0, double(rect_.origin.x),
                            double(rect_.origin.y), double(rect_.size.width), double(rect_.size.height));
}
