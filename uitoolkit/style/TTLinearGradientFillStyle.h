// Fills the context's shape over its frame with a top-to-bottom gradient of two colours.
#pragma once

#include "platform/ui/Color.h"
#include "uitoolkit/style/TTStyle.h"

class TTLinearGradientFillStyle : public TTStyle {
public:
    static platform::Ref<TTLinearGradientFillStyle> styleWithColor1(platform::Color* color1,
                                                                    platform::Color* color2, TTStyle* next);

    // A null colour is a transparent-black stop.
    platform::Color* color1() const { return color1_.get(); }
    void setColor1(platform::Color* color) { color1_.reset(color); }
    platform::Color* color2() const { return color2_.get(); }
    void setColor2(platform::Color* color) { color2_.reset(color); }

    void draw(TTStyleContext* context) override;

private:
    platform::Ref<platform::Color> color1_, color2_;
};
