/*
 * Every factory goes through the five-argument one; the others pass zero insets, a zero size and
 * position 0 for what they omit. Drawing narrows the content frame by the padding before the rest
 * of the chain draws. Measuring adds the padding before the rest of the chain adds its own, so
 * drawn and measured content match.
 */
#include "uitoolkit/style/TTBoxStyle.h"

#include "uitoolkit/network/TTGlobalCore.h"
#include "uitoolkit/style/TTStyleContext.h"

using platform::EdgeInsets;
using platform::Ref;

Ref<TTBoxStyle> TTBoxStyle::styleWithMargin(EdgeInsets margin, TTStyle* next) {
    return styleWithMargin(margin, EdgeInsets{}, platform::SizeZero, 0, next);
}

Ref<TTBoxStyle> TTBoxStyle::styleWithPadding(EdgeInsets padding, TTStyle* next) {
    return styleWithMargin(EdgeInsets{}, padding, platform::SizeZero, 0, next);
}

Ref<TTBoxStyle> TTBoxStyle::styleWithFloats(int position, TTStyle* next) {
    return styleWithMargin(EdgeInsets{}, EdgeInsets{}, platform::SizeZero, position, next);
}

Ref<TTBoxStyle> TTBoxStyle::styleWithMargin(EdgeInsets margin, EdgeInsets padding, TTStyle* next) {
    return styleWithMargin(margin, padding, platform::SizeZero, 0, next);
}

Ref<TTBoxStyle> TTBoxStyle::styleWithMargin(EdgeInsets margin, EdgeInsets padding, platform::Size minSize,
                                            int position, TTStyle* next) {
    auto style = platform::make<TTBoxStyle>();
    style->initWithNext(next);
    style->margin_ = margin;
    style->padding_ = padding;
    style->minSize_ = minSize;
    style->position_ = position;
    return style;
}

void TTBoxStyle::draw(TTStyleContext* context) {
    // Only the content frame changes here. For example, padding of 8 on each side turns a 100x40
    // content frame into an 84x24 frame starting 8 in from the left and top.
    context->setContentFrame(TTRectInset(context->contentFrame(), padding_));
    TTStyle::draw(context);
}

platform::Size TTBoxStyle::addToSize(platform::Size size, TTStyleContext* context) {
    // This mirrors draw: padding of 8 on the left and 8 on the right adds 16 to the width, before
    // the next styles add theirs.
    size.width += padding_.left + padding_.right;
    size.height += padding_.top + padding_.bottom;
    return TTStyle::addToSize(size, context);
}
