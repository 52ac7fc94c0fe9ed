/*
 * Fills the context's shape with the colour, then lays a white gradient over it. Both are clipped
 * to the shape inside one saved graphics state, so the clip ends before the next style draws. The
 * next style runs whether or not there is a current context.
 */
#include "uitoolkit/style/TTReflectiveFillStyle.h"

#include "platform/ui/GraphicsContext.h"
#include "uitoolkit/style/TTShape.h"
#include "uitoolkit/style/TTStyleContext.h"

using platform::Color;
using platform::GraphicsContext;
using platform::Ref;

Ref<TTReflectiveFillStyle> TTReflectiveFillStyle::styleWithColor(Color* color, TTStyle* next) {
    return styleWithColor(color, false, next);
}

Ref<TTReflectiveFillStyle> TTReflectiveFillStyle::styleWithColor(Color* color, bool withBottomHighlight,
                                                                 TTStyle* next) {
    Ref<TTReflectiveFillStyle> style = platform::make<TTReflectiveFillStyle>();
    style->initWithNext(next);
    style->setColor(color);
    style->setWithBottomHighlight(withBottomHighlight);
    return style;
}

void TTReflectiveFillStyle::draw(TTStyleContext* context) {
    if (GraphicsContext* gc = GraphicsContext::current()) {
        platform::Rect frame = context->frame();
        gc->saveGState();
        // The shape leaves its outline as the current path after restoring its own state, and clip
        // consumes that path.
        context->shape()->addToPath(frame);
        gc->clip();
        if (color_) gc->setFillColor(color_.get());
        gc->fillRect(frame);
        std::vector<Ref<Color>> sheen = {
            Color::colorWithWhite(1, 0.685f),
            Color::colorWithWhite(1, 0.13f),
            Color::colorWithWhite(1, 0),
            Color::colorWithWhite(1, 0),
            Color::colorWithWhite(1, withBottomHighlight_ ? 0.27f : 0),
        };
        // The two stops at 0.5 make a hard break: alpha falls from 0.685 at the top to 0.13 at
        // mid-height, then drops straight to 0. It stays clear to 60%, then ramps to 0.27 at the
        // bottom only with the highlight.
        const float locations[] = {0, 0.5f, 0.5f, 0.6f, 1};
        Ref<platform::Gradient> gradient = newGradientWithColors(sheen, locations, 5);
        // Vertical, from the frame's top edge to its bottom edge, so every column gets the same
        // sheen.
        gc->drawLinearGradient(gradient.get(), frame.origin,
                               platform::Point{frame.origin.x, frame.origin.y + frame.size.height}, 0);
        gc->restoreGState();
    }
    TTStyle::draw(context);
}
