// The draggable knob of a Slider: an image menu item ("sliderthumb.png", selected "sliderthumbsel.png")
// that moves along x only. Its x runs from -h to +h, h being half the slider's length rounded towards
// zero, and its value is (x + h) / length: 0 at the left end, 1 (or just under, for odd lengths) at the
// right end.
//
// Units: GL pixels. Main thread only.
#pragma once

#include "engine/CCMenuItem.h"

class SliderThumb : public CCMenuItemImage {
public:
    // Null when the thumb's picture cannot be loaded.
    static platform::Ref<SliderThumb> thumbWithTarget(platform::Object* target, CCMenuItemSelector selector,
                                                      int length);

    // No target, length 200.
    bool init() override;
    bool initWithTarget(platform::Object* target, CCMenuItemSelector selector, int length);

    float value() const;
    // Not clamped: values outside 0...1 place the thumb beyond the groove. y is left alone.
    void setValue(float value);

    int length() const { return len_; }

private:
    int len_ = 0;
};
