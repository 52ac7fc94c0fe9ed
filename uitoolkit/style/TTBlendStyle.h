// Composites the rest of the chain with a blend mode (the platform's numbering; 0 is normal).
#pragma once

#include "uitoolkit/style/TTStyle.h"

class TTBlendStyle : public TTStyle {
public:
    static platform::Ref<TTBlendStyle> styleWithBlend(int blendMode, TTStyle* next);

    int blendMode() const { return blendMode_; }
    void setBlendMode(int mode) { blendMode_ = mode; }

    void draw(TTStyleContext* context) override;

private:
    int blendMode_ = 0;
};
