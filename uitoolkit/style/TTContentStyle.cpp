/*
 * Lets the first delegate that answers DrawLayer draw the content, marks the content as drawn,
 * then lets the rest of the chain draw over it. With no such delegate it only passes on.
 */
#include "uitoolkit/style/TTContentStyle.h"

#include "uitoolkit/style/TTStyleContext.h"

platform::Ref<TTContentStyle> TTContentStyle::styleWithNext(TTStyle* next) {
    auto style = platform::make<TTContentStyle>();
    style->initWithNext(next);
    return style;
}

void TTContentStyle::draw(TTStyleContext* context) {
    if (auto* drawer = context->delegateAnswering<TTStyleDelegate::DrawLayer>()) {
        drawer->drawLayer(context, this);
        context->setDidDrawContent(true);
    }
    TTStyle::draw(context);
}
