// Shrinks the frame the styles after it paint in, and adds its inset to the chain's insets.
#pragma once

#include "uitoolkit/style/TTStyle.h"

class TTInsetStyle : public TTStyle {
public:
    static platform::Ref<TTInsetStyle> styleWithInset(platform::EdgeInsets inset, TTStyle* next);

    platform::EdgeInsets inset() const { return inset_; }
    void setInset(platform::EdgeInsets inset) { inset_ = inset; }

    void draw(TTStyleContext* context) override;
    platform::EdgeInsets addToInsets(platform::EdgeInsets insets, platform::Size size) override;

private:
    platform::EdgeInsets inset_;
};
