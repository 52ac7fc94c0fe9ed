/*
 * Draws an inner shadow. Draw clips to the shape, fills the area outside it with white using an
 * even-odd fill that carries the shadow, and restores the saved state. The frame is left unchanged
 * for the base draw.
 */
#include "uitoolkit/style/TTInnerShadowStyle.h"

#include "platform/ui/GraphicsContext.h"
#include "uitoolkit/style/TTShape.h"
#include "uitoolkit/style/TTStyleContext.h"

using platform::Color;
using platform::GraphicsContext;
using platform::Ref;
using platform::Size;

Ref<TTInnerShadowStyle> TTInnerShadowStyle::styleWithColor(Color* color, float blur, Size offset,
                                                           TTStyle* next) {
    Ref<TTInnerShadowStyle> style = platform::make<TTInnerShadowStyle>();
    style->initWithNext(next);
    style->setColor(color);
    style->setBlur(blur);
    style->setOffset(offset);
    return style;
}

void TTInnerShadowStyle::draw(TTStyleContext* context) {
    if (GraphicsContext* gc = GraphicsContext::current()) {
        platform::Rect frame = context->frame();
        gc->saveGState();
        context->shape()->addToPath(frame);
        gc->clip();
        // The ring around the shape is filled outside the clip: only its shadow lands inside.
        context->shape()->addInverseToPath(frame);
        gc->setFillColor(Color::whiteColor().get());
        // The offset's height is passed negated, so the stored offset's vertical direction is
        // flipped for the context.
        gc->setShadow(Size{offset_.width, -offset_.height}, blur_, color_.get());
        gc->eoFillPath();
        gc->restoreGState();
    }
    TTStyle::draw(context);
}

Size TTInnerShadowStyle::addToSize(Size size, TTStyleContext* context) {
    // Calls TTStyle's version directly, bypassing TTShadowStyle's addToSize.
    return TTStyle::addToSize(size, context);
}
