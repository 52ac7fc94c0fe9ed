// A horizontal value slider: a groove picture ("slidergroove.png", centred on the slider's position) and
// a thumb the finger drags along it. The value runs from 0 at the left end to 1 at the right end. The
// target's operation is called with the thumb as the sender (read the new value from it) when the finger
// lifts, and while dragging when live dragging is on. Touches come as they come to a menu.
//
// Units: length in GL pixels. Main thread only.
#pragma once

#include "QuibExtensions/ClassesFreeSourceCode/SliderThumb.h"
#include "QuibExtensions/ClassesFreeSourceCode/SliderTouchLogic.h"
#include "engine/CCLayer.h"

class Slider : public CCLayer {
public:
    // Null when the groove or the thumb picture cannot be loaded.
    static platform::Ref<Slider> sliderWithTarget(platform::Object* target, CCMenuItemSelector selector,
                                                  int length);

    // No target, length 200.
    bool init() override;
    bool initWithTarget(platform::Object* target, CCMenuItemSelector selector, int length);

    float value() const { return touchLogic_->thumb()->value(); }
    void setValue(float value) { touchLogic_->thumb()->setValue(value); }
    bool liveDragging() const { return touchLogic_->liveDragging(); }
    void setLiveDragging(bool liveDragging) { touchLogic_->setLiveDragging(liveDragging); }
    SliderThumb* thumb() const { return touchLogic_->thumb(); }
    SliderTouchLogic* touchLogic() const { return touchLogic_.get(); }

private:
    platform::Ref<SliderTouchLogic> touchLogic_;
};
