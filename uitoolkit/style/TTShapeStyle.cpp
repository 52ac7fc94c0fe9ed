/*
 * Puts a shape on the context for the styles after it, and adds the shape's insets to the content
 * frame, the measured size and the insets. With no shape set, the insets are zero.
 */
#include "uitoolkit/style/TTShapeStyle.h"

#include "uitoolkit/network/TTGlobalCore.h"
#include "uitoolkit/style/TTStyleContext.h"

using platform::EdgeInsets;
using platform::Ref;
using platform::Size;

Ref<TTShapeStyle> TTShapeStyle::styleWithShape(TTShape* shape, TTStyle* next) {
    Ref<TTShapeStyle> style = platform::make<TTShapeStyle>();
    style->initWithNext(next);
    style->setShape(shape);
    return style;
}

EdgeInsets TTShapeStyle::shapeInsets(Size size) const {
    return shape_ ? shape_->insetsForSize(size) : EdgeInsets{};
}

void TTShapeStyle::draw(TTStyleContext* context) {
    // The insets are computed from the frame's size but applied only to the content frame; the
    // frame keeps the whole shape.
    context->setContentFrame(TTRectInset(context->contentFrame(), shapeInsets(context->frame().size)));
    context->setShape(shape_.get());
    TTStyle::draw(context);
}

Size TTShapeStyle::addToSize(Size size, TTStyleContext* context) {
    // The rest of the chain measures first, and the shape's insets come from that size: a
    // ttkRounded left arrow 30 high adds 5 to the width.
    Size rest = TTStyle::addToSize(size, context);
    EdgeInsets insets = shapeInsets(rest);
    return Size{rest.width + insets.left + insets.right, rest.height + insets.top + insets.bottom};
}

EdgeInsets TTShapeStyle::addToInsets(EdgeInsets insets, Size size) {
    EdgeInsets own = shapeInsets(size);
    insets.top += own.top;
    insets.left += own.left;
    insets.bottom += own.bottom;
    insets.right += own.right;
    return TTStyle::addToInsets(insets, size);
}
