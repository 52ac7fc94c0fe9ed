// Strokes the context's shape inside its frame with a top-to-bottom gradient of two colours at two
// locations, then shrinks the frame by the width.
#pragma once

#include "platform/ui/Color.h"
#include "uitoolkit/style/TTStyle.h"

class TTLinearGradientBorderStyle : public TTStyle {
public:
    static platform::Ref<TTLinearGradientBorderStyle>
    styleWithColor1(platform::Color* color1, platform::Color* color2, float width, TTStyle* next);
    static platform::Ref<TTLinearGradientBorderStyle>
    styleWithColor1(platform::Color* color1, float location1, platform::Color* color2, float location2,
                    float width, TTStyle* next);

    // A null colour is a transparent-black stop. Locations run 0...1 down the frame.
    platform::Color* color1() const { return color1_.get(); }
    void setColor1(platform::Color* color) { color1_.reset(color); }
    platform::Color* color2() const { return color2_.get(); }
    void setColor2(platform::Color* color) { color2_.reset(color); }
    float location1() const { return location1_; }
    void setLocation1(float location) { location1_ = location; }
    float location2() const { return location2_; }
    void setLocation2(float location) { location2_ = location; }
    float width() const { return width_; }
    void setWidth(float width) { width_ = width; }

    void draw(TTStyleContext* context) override;

private:
    platform::Ref<platform::Color> color1_, color2_;
    float location1_ = 0, location2_ = 1;
    float width_ = 1;
};
