// A border with a highlight one point below it: the highlight colour stroked along the outline moved
// down by one, then the colour along the outline itself.
#pragma once

#include "platform/ui/Color.h"
#include "uitoolkit/style/TTStyle.h"

class TTHighlightBorderStyle : public TTStyle {
public:
    static platform::Ref<TTHighlightBorderStyle>
    styleWithColor(platform::Color* color, platform::Color* highlightColor, float width, TTStyle* next);

    // Null strokes with the drawing context's current stroke colour.
    platform::Color* color() const { return color_.get(); }
    void setColor(platform::Color* color) { color_.reset(color); }
    platform::Color* highlightColor() const { return highlightColor_.get(); }
    void setHighlightColor(platform::Color* color) { highlightColor_.reset(color); }
    float width() const { return width_; }
    void setWidth(float width) { width_ = width; }

    void draw(TTStyleContext* context) override;

private:
    platform::Ref<platform::Color> color_, highlightColor_;
    float width_ = 1;
};
