/*
 * Inset style: draw only moves and narrows the frame, painting nothing, and addToInsets adds its
 * inset into the running insets before the base carries on.
 */
#include "uitoolkit/style/TTInsetStyle.h"

#include "uitoolkit/style/TTStyleContext.h"

platform::Ref<TTInsetStyle> TTInsetStyle::styleWithInset(platform::EdgeInsets inset, TTStyle* next) {
    auto style = platform::make<TTInsetStyle>();
    style->initWithNext(next);
    style->inset_ = inset;
    return style;
}

void TTInsetStyle::draw(TTStyleContext* context) {
    platform::Rect f = context->frame();
    // Example: frame 0,0,100x50 with an inset of top 5, left 10, bottom 5 and right 10 becomes
    // 10,5,80x40.
    context->setFrame(platform::makeRect(f.origin.x + inset_.left, f.origin.y + inset_.top,
                                         f.size.width - (inset_.left + inset_.right),
                                         f.size.height - (inset_.top + inset_.bottom)));
    TTStyle::draw(context);
}

platform::EdgeInsets TTInsetStyle::addToInsets(platform::EdgeInsets insets, platform::Size size) {
    insets.top += inset_.top;
    insets.left += inset_.left;
    insets.bottom += inset_.bottom;
    insets.right += inset_.right;
    return TTStyle::addToInsets(insets, size);
}
