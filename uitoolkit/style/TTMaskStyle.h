// Clips the rest of the chain to an image: drawn upright at its own size at the bottom left of the
// frame, it lets through where it is opaque.
#pragma once

#include "platform/ui/Image.h"
#include "uitoolkit/style/TTStyle.h"

class TTMaskStyle : public TTStyle {
public:
    static platform::Ref<TTMaskStyle> styleWithMask(platform::Image* mask, TTStyle* next);

    platform::Image* mask() const { return mask_.get(); }
    void setMask(platform::Image* mask) { mask_.reset(mask); }

    void draw(TTStyleContext* context) override;

private:
    platform::Ref<platform::Image> mask_;
};
