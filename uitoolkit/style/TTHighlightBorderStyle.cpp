/*
 * Draws a two-colour border by stroking the shape twice inside the frame. The first stroke uses
 * the highlight colour on an outline shifted one point down. The second uses the main colour on
 * the unshifted outline, drawn on top. Both outlines are two points shorter than the inset rect.
 * Afterwards the frame shrinks and the base draw runs.
 */
#include "uitoolkit/style/TTHighlightBorderStyle.h"

#include "platform/ui/GraphicsContext.h"
#include "uitoolkit/style/TTShape.h"
#include "uitoolkit/style/TTStyleContext.h"
#include "uitoolkit/style/TTStyleDrawing.h"

using platform::Color;
using platform::GraphicsContext;
using platform::Rect;
using platform::Ref;

Ref<TTHighlightBorderStyle> TTHighlightBorderStyle::styleWithColor(Color* color, Color* highlightColor,
                                                                   float width, TTStyle* next) {
    Ref<TTHighlightBorderStyle> style = platform::make<TTHighlightBorderStyle>();
    style->initWithNext(next);
    style->setColor(color);
    style->setHighlightColor(highlightColor);
    style->setWidth(width);
    return style;
}

void TTHighlightBorderStyle::draw(TTStyleContext* context) {
    Rect frame = context->frame();
    if (GraphicsContext* gc = GraphicsContext::current()) {
        // One save around both strokes, so neither colour nor width leaks into later styles.
        gc->saveGState();
        Rect inner = ttstyle::inset(frame, width_ / 2, width_ / 2);
        // Example: an inner rect of 0,0,100x40 gives below 0,1,100x38 and above 0,0,100x38.
        Rect below{{inner.origin.x, inner.origin.y + 1}, {inner.size.width, inner.size.height - 2}};
        context->shape()->addToPath(below);
        if (highlightColor_) gc->setStrokeColor(highlightColor_.get());
        gc->setLineWidth(width_);
        gc->strokePath();
        Rect above{inner.origin, {inner.size.width, inner.size.height - 2}};
        context->shape()->addToPath(above);
        if (color_) gc->setStrokeColor(color_.get());
        gc->setLineWidth(width_);
        gc->strokePath();
        gc->restoreGState();
    }
    // Shrinks even without a graphics context, by the width on one axis and twice the width on the
    // other, as ttstyle::inset takes them.
    context->setFrame(ttstyle::inset(frame, width_, width_ * 2));
    TTStyle::draw(context);
}
