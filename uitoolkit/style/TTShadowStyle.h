// A drop shadow under everything the rest of the chain paints: the frame and content frame shrink to make
// room for it, and the rest of the chain is drawn as one layer that casts the shadow. A positive offset
// height falls below.
#pragma once

#include "platform/ui/Color.h"
#include "uitoolkit/style/TTStyle.h"

class TTShadowStyle : public TTStyle {
public:
    static platform::Ref<TTShadowStyle> styleWithColor(platform::Color* color, float blur,
                                                       platform::Size offset, TTStyle* next);

    platform::Color* color() const { return color_.get(); }
    void setColor(platform::Color* color) { color_.reset(color); }
    float blur() const { return blur_; } // points
    void setBlur(float blur) { blur_ = blur; }
    platform::Size offset() const { return offset_; } // points, height downwards
    void setOffset(platform::Size offset) { offset_ = offset; }

    void draw(TTStyleContext* context) override;
    platform::Size addToSize(platform::Size size, TTStyleContext* context) override;

protected:
    platform::Ref<platform::Color> color_;
    float blur_ = 0;
    platform::Size offset_{};
};
