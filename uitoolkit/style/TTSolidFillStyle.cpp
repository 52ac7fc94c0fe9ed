/*
 * Fills the context's shape over the whole frame in one colour, inside saved graphics state, then
 * draws the rest of the chain.
 */
#include "uitoolkit/style/TTSolidFillStyle.h"

#include "platform/ui/GraphicsContext.h"
#include "uitoolkit/style/TTShape.h"
#include "uitoolkit/style/TTStyleContext.h"

using platform::GraphicsContext;
using platform::Ref;

Ref<TTSolidFillStyle> TTSolidFillStyle::styleWithColor(platform::Color* color, TTStyle* next) {
    Ref<TTSolidFillStyle> style = platform::make<TTSolidFillStyle>();
    style->initWithNext(next);
    style->setColor(color);
    return style;
}

void TTSolidFillStyle::draw(TTStyleContext* context) {
    if (GraphicsContext* gc = GraphicsContext::current()) {
        gc->saveGState();
        // Unlike the border style, this leaves the frame unchanged, so later styles draw over the
        // same area.
        context->shape()->addToPath(context->frame());
        if (color_) gc->setFillColor(color_.get());
        gc->fillPath();
        gc->restoreGState();
    }
    TTStyle::draw(context);
}
