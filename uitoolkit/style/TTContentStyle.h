// Lets the view draw its own content (TTStyleDelegate::DrawLayer) at this point of the chain.
#pragma once

#include "uitoolkit/style/TTStyle.h"

class TTContentStyle : public TTStyle {
public:
    static platform::Ref<TTContentStyle> styleWithNext(TTStyle* next);

    void draw(TTStyleContext* context) override;
};
