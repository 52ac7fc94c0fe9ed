// The touch side of a Slider: a menu, placed at the slider's origin, whose only item is the thumb. A touch
// that begins on the thumb is claimed and centres the thumb under the finger; moving drags the thumb along
// x within the groove; lifting the finger activates the thumb (the target hears the final value). With
// live dragging on, the thumb is also activated at the start and on every move.
//
// Units: GL pixels. Main thread only.
#pragma once

#include "QuibExtensions/ClassesFreeSourceCode/SliderThumb.h"
#include "engine/CCMenu.h"

class SliderTouchLogic : public CCMenu {
public:
    // Null when the thumb cannot be made.
    static platform::Ref<SliderTouchLogic> touchLogicWithTarget(platform::Object* target,
                                                                CCMenuItemSelector selector, int length);

    // No target, length 0.
    bool init() override;
    // Makes the thumb with the same arguments and adds it.
    bool initWithTarget(platform::Object* target, CCMenuItemSelector selector, int length);

    SliderThumb* thumb() const { return thumb_.get(); }
    bool liveDragging() const { return liveDragging_; }
    void setLiveDragging(bool liveDragging) { liveDragging_ = liveDragging; }

    // Claims only what the menu claims (a touch on the thumb), then moves the thumb at once.
    bool ccTouchBegan(platform::Touch* touch, platform::Event* event) override;
    // Puts the thumb under the finger, clamped to the groove.
    void ccTouchMoved(platform::Touch* touch, platform::Event* event) override;

private:
    platform::Ref<SliderThumb> thumb_;
    bool liveDragging_ = false;
    int len_ = 0;
};
