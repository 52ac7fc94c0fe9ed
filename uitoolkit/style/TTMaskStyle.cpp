#include "uitoolkit/style/TTMaskStyle.h"

#include "platform/ui/GraphicsContext.h"
#include "uitoolkit/style/TTStyleContext.h"

using platform::GraphicsContext;
using platform::Rect;
using platform::Ref;

Ref<TTMaskStyle> TTMaskStyle::styleWithMask(platform::Image* mask, TTStyle* next) {
    Ref<TTMaskStyle> style = platform::make<TTMaskStyle>();
    style->initWithNext(next);
    style->setMask(mask);
    return style;
}

void TTMaskStyle::draw(TTStyleContext* context) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!mask_ || !gc) {
        TTStyle::draw(context);
        return;
    }
    // Its bottom edge on the frame's, as a mask of the frame's size covers the frame; placed from the
    // frame's origin, so a frame moved by earlier styles moves the mask with it.
    Rect frame = context->frame();
    platform::Size size = mask_->size();
    gc->saveGState();
    gc->clipToMask(Rect{{frame.origin.x, frame.origin.y + frame.size.height - size.height}, size},
                   mask_.get());
    TTStyle::draw(context);
    gc->restoreGState();
}
