// A glossy fill: the colour over the context's shape, under a white sheen that is strong at the top,
// breaks off at the middle and, with a bottom highlight, comes back faintly at the bottom.
#pragma once

#include "platform/ui/Color.h"
#include "uitoolkit/style/TTStyle.h"

class TTReflectiveFillStyle : public TTStyle {
public:
    static platform::Ref<TTReflectiveFillStyle> styleWithColor(platform::Color* color, TTStyle* next);
    static platform::Ref<TTReflectiveFillStyle> styleWithColor(platform::Color* color,
                                                               bool withBottomHighlight, TTStyle* next);

    // Null fills with the drawing context's current fill colour.
    platform::Color* color() const { return color_.get(); }
    void setColor(platform::Color* color) { color_.reset(color); }
    bool withBottomHighlight() const { return withBottomHighlight_; }
    void setWithBottomHighlight(bool highlight) { withBottomHighlight_ = highlight; }

    void draw(TTStyleContext* context) override;

private:
    platform::Ref<platform::Color> color_;
    bool withBottomHighlight_ = false;
};
