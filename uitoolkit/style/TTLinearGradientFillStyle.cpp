/*
 * Fills the shape within the context's frame with a two-colour gradient running from top to bottom
 * and clipped to the shape. The graphics state is saved and restored around the fill, and the
 * frame is left unchanged for the base draw.
 */
#include "uitoolkit/style/TTLinearGradientFillStyle.h"

#include "platform/ui/GraphicsContext.h"
#include "uitoolkit/style/TTShape.h"
#include "uitoolkit/style/TTStyleContext.h"

using platform::GraphicsContext;
using platform::Ref;

Ref<TTLinearGradientFillStyle>
TTLinearGradientFillStyle::styleWithColor1(platform::Color* color1, platform::Color* color2, TTStyle* next) {
    Ref<TTLinearGradientFillStyle> style = platform::make<TTLinearGradientFillStyle>();
    style->initWithNext(next);
    style->setColor1(color1);
    style->setColor2(color2);
    return style;
}

void TTLinearGradientFillStyle::draw(TTStyleContext* context) {
    // Without a current graphics context nothing is painted, yet the base draw still runs.
    if (GraphicsContext* gc = GraphicsContext::current()) {
        platform::Rect frame = context->frame();
        gc->saveGState();
        context->shape()->addToPath(frame);
        gc->clip();
        // No locations are passed here, unlike the border style's two-location call.
        Ref<platform::Gradient> gradient = newGradientWithColors({color1_, color2_}, 2);
        gc->drawLinearGradient(gradient.get(), frame.origin,
                               platform::Point{frame.origin.x, frame.origin.y + frame.size.height},
                               platform::GradientDrawsAfterEndLocation);
        gc->restoreGState();
    }
    TTStyle::draw(context);
}
