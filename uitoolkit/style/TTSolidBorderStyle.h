// Strokes the context's shape inside its frame with one colour, then shrinks the frame by the width.
#pragma once

#include "platform/ui/Color.h"
#include "uitoolkit/style/TTStyle.h"

class TTSolidBorderStyle : public TTStyle {
public:
    static platform::Ref<TTSolidBorderStyle> styleWithColor(platform::Color* color, float width,
                                                            TTStyle* next);

    // Null strokes with the drawing context's current stroke colour.
    platform::Color* color() const { return color_.get(); }
    void setColor(platform::Color* color) { color_.reset(color); }
    float width() const { return width_; } // points
    void setWidth(float width) { width_ = width; }

    void draw(TTStyleContext* context) override;

private:
    platform::Ref<platform::Color> color_;
    float width_ = 1;
};
