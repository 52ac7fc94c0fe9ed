/*
 * Strokes the context's shape in one colour and width, then narrows the frame by that width before
 * the rest of the chain draws, so later styles paint inside the border.
 */
#include "uitoolkit/style/TTSolidBorderStyle.h"

#include "platform/ui/GraphicsContext.h"
#include "uitoolkit/style/TTShape.h"
#include "uitoolkit/style/TTStyleContext.h"
#include "uitoolkit/style/TTStyleDrawing.h"

using platform::GraphicsContext;
using platform::Ref;

Ref<TTSolidBorderStyle> TTSolidBorderStyle::styleWithColor(platform::Color* color, float width,
                                                           TTStyle* next) {
    Ref<TTSolidBorderStyle> style = platform::make<TTSolidBorderStyle>();
    style->initWithNext(next);
    style->setColor(color);
    style->setWidth(width);
    return style;
}

void TTSolidBorderStyle::draw(TTStyleContext* context) {
    platform::Rect frame = context->frame();
    if (GraphicsContext* gc = GraphicsContext::current()) {
        gc->saveGState();
        // The path runs half the width inside the frame, so the stroke, which is centred on it,
        // stays within the frame: width 4 on a frame at x 0 that is 100 wide gives a path from x 2
        // to 98, stroked from 0 to 100.
        context->shape()->addToPath(ttstyle::inset(frame, width_ / 2, width_ / 2));
        if (color_) gc->setStrokeColor(color_.get());
        gc->setLineWidth(width_);
        gc->strokePath();
        gc->restoreGState();
    }
    // The frame shrinks even without a current graphics context, so the rest of the chain sees the
    // inset frame either way.
    context->setFrame(ttstyle::inset(frame, width_, width_));
    TTStyle::draw(context);
}
