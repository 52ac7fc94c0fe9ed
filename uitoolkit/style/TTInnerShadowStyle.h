// A shadow cast inwards by the surroundings of the context's shape, as if the shape were sunk into the
// view. Changes no frame and adds nothing to sizes.
#pragma once

#include "uitoolkit/style/TTShadowStyle.h"

class TTInnerShadowStyle : public TTShadowStyle {
public:
    static platform::Ref<TTInnerShadowStyle> styleWithColor(platform::Color* color, float blur,
                                                            platform::Size offset, TTStyle* next);

    void draw(TTStyleContext* context) override;
    platform::Size addToSize(platform::Size size, TTStyleContext* context) override;
};
