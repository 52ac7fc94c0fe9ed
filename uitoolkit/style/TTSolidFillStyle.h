// Fills the context's shape over its frame with one colour.
#pragma once

#include "platform/ui/Color.h"
#include "uitoolkit/style/TTStyle.h"

class TTSolidFillStyle : public TTStyle {
public:
    static platform::Ref<TTSolidFillStyle> styleWithColor(platform::Color* color, TTStyle* next);

    // Null fills with the drawing context's current fill colour.
    platform::Color* color() const { return color_.get(); }
    void setColor(platform::Color* color) { color_.reset(color); }

    void draw(TTStyleContext* context) override;

private:
    platform::Ref<platform::Color> color_;
};
