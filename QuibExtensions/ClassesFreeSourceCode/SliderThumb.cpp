/*
 * Converts between the thumb's x position and a value from 0 to 1, using the stored length; moving
 * the thumb under touches is left to the touch logic.
 */
#include "QuibExtensions/ClassesFreeSourceCode/SliderThumb.h"

using platform::Ref;

namespace {
constexpr int kDefaultLength = 200;
}

Ref<SliderThumb> SliderThumb::thumbWithTarget(platform::Object* target, CCMenuItemSelector selector,
                                              int length) {
    auto thumb = platform::make<SliderThumb>();
    return thumb->initWithTarget(target, selector, length) ? thumb : nullptr;
}

bool SliderThumb::init() {
    return initWithTarget(nullptr, {}, kDefaultLength);
}

bool SliderThumb::initWithTarget(platform::Object* target, CCMenuItemSelector selector, int length) {
    if (!initFromNormalImage("sliderthumb.png", "sliderthumbsel.png", "", target, selector)) return false;
    len_ = length;
    return true;
}

float SliderThumb::value() const {
    int half = len_ / 2;
    // Example: length 200 gives half 100, so x -100 gives 0, x 0 gives 0.5 and x 100 gives 1.
    // Length 201 also gives half 100, so x 100 gives 200/201.
    return (position_.x + float(half)) / float(len_);
}

void SliderThumb::setValue(float value) {
    int half = len_ / 2;
    setPosition(CGPoint{float(len_) * value - float(half), position_.y});
}
