/*
 * Assembles a slider layer from a groove sprite and a SliderTouchLogic, which holds the thumb and
 * the length. Every value and live-dragging accessor goes through touchLogic_.
 */
#include "QuibExtensions/ClassesFreeSourceCode/Slider.h"

#include "engine/CCSprite.h"

using platform::Ref;

namespace {
constexpr int kDefaultLength = 200;
}

Ref<Slider> Slider::sliderWithTarget(platform::Object* target, CCMenuItemSelector selector, int length) {
    auto slider = platform::make<Slider>();
    return slider->initWithTarget(target, selector, length) ? slider : nullptr;
}

bool Slider::init() {
    return initWithTarget(nullptr, {}, kDefaultLength);
}

bool Slider::initWithTarget(platform::Object* target, CCMenuItemSelector selector, int length) {
    if (!CCLayer::init()) return false;
    Ref<CCSprite> groove = CCSprite::spriteWithFile("slidergroove.png");
    Ref<SliderTouchLogic> logic = SliderTouchLogic::touchLogicWithTarget(target, selector, length);
    if (!groove || !logic) return false;
    // Added before the touch logic, so at equal z order the thumb draws above the groove.
    addChild(groove.get());
    touchLogic_ = logic;
    addChild(logic.get());
    return true;
}
