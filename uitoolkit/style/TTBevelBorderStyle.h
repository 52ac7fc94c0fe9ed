// A border lit from one direction: the edges facing the light in the highlight colour, the others in the
// shadow colour. The frame shrinks by the width on each side that has a colour.
#pragma once

#include "platform/ui/Color.h"
#include "uitoolkit/style/TTShape.h"
#include "uitoolkit/style/TTStyle.h"

class TTBevelBorderStyle : public TTStyle {
public:
    static platform::Ref<TTBevelBorderStyle> styleWithHighlight(platform::Color* highlight,
                                                                platform::Color* shadow, float width,
                                                                int lightSource, TTStyle* next);
    // Highlight and shadow are the colour's own lighter and darker variants; light from 125 degrees.
    static platform::Ref<TTBevelBorderStyle> styleWithColor(platform::Color* color, float width,
                                                            TTStyle* next);

    platform::Color* highlight() const { return highlight_.get(); }
    void setHighlight(platform::Color* color) { highlight_.reset(color); }
    platform::Color* shadow() const { return shadow_.get(); }
    void setShadow(platform::Color* color) { shadow_.reset(color); }
    float width() const { return width_; }
    void setWidth(float width) { width_ = width; }
    // Degrees; compared unsigned, so a negative direction counts as above 360.
    int lightSource() const { return lightSource_; }
    void setLightSource(int degrees) { lightSource_ = degrees; }

    void draw(TTStyleContext* context) override;

private:
    platform::Ref<platform::Color> highlight_, shadow_;
    float width_ = 1;
    int lightSource_ = kDefaultLightSource;
};
