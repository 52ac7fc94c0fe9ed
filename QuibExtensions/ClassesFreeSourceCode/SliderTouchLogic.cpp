/*
 * Turns touches into thumb positions. The base menu decides whether a touch starts on the thumb.
 * This class then sets the thumb's x from the finger, clamped to half the length either side of
 * the origin.
 */
#include "QuibExtensions/ClassesFreeSourceCode/SliderTouchLogic.h"

#include <algorithm>

using platform::Ref;

Ref<SliderTouchLogic> SliderTouchLogic::touchLogicWithTarget(platform::Object* target,
                                                             CCMenuItemSelector selector, int length) {
    auto logic = platform::make<SliderTouchLogic>();
    return logic->initWithTarget(target, selector, length) ? logic : nullptr;
}

bool SliderTouchLogic::init() {
    return initWithTarget(nullptr, {}, 0);
}

bool SliderTouchLogic::initWithTarget(platform::Object* target, CCMenuItemSelector selector, int length) {
    if (!initWithItems({})) return false;
    // A menu centres itself in the window; the slider's touch logic shares the slider's origin instead.
    setPosition(CGPointZero);
    thumb_ = SliderThumb::thumbWithTarget(target, selector, length);
    if (!thumb_) return false;
    addChild(thumb_.get());
    len_ = length;
    liveDragging_ = false;
    return true;
}

bool SliderTouchLogic::ccTouchBegan(platform::Touch* touch, platform::Event* event) {
    if (!CCMenu::ccTouchBegan(touch, event)) return false;
    // Running the move handler here puts the thumb under the finger at once and, with live
    // dragging on, activates it.
    ccTouchMoved(touch, event);
    return true;
}

void SliderTouchLogic::ccTouchMoved(platform::Touch* touch, platform::Event*) {
    float half = float(len_ / 2);
    // Example: length 200 gives half 100, so a touch at node x 150 places the thumb at 100 and one
    // at -30 places it at -30; y is always 0.
    float x = std::clamp(convertTouchToNodeSpace(touch).x, -half, half);
    thumb_->setPosition(CGPoint{x, 0});
    if (liveDragging_) thumb_->activate();
}
