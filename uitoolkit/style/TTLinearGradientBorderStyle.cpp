/*
 * Gradient border style. The short factory uses locations 0 and 1. Draw clips to the stroked
 * outline inside the frame and paints a vertical gradient through it, then shrinks the frame by
 * the width on every side for the base draw.
 */
#include "uitoolkit/style/TTLinearGradientBorderStyle.h"

#include "platform/ui/GraphicsContext.h"
#include "uitoolkit/style/TTShape.h"
#include "uitoolkit/style/TTStyleContext.h"
#include "uitoolkit/style/TTStyleDrawing.h"

using platform::Color;
using platform::GraphicsContext;
using platform::Ref;

Ref<TTLinearGradientBorderStyle> TTLinearGradientBorderStyle::styleWithColor1(Color* color1, Color* color2,
                                                                              float width, TTStyle* next) {
    // Locations 0 and 1 spread the two colours over the frame's full height.
    return styleWithColor1(color1, 0, color2, 1, width, next);
}

Ref<TTLinearGradientBorderStyle> TTLinearGradientBorderStyle::styleWithColor1(Color* color1, float location1,
                                                                              Color* color2, float location2,
                                                                              float width, TTStyle* next) {
    Ref<TTLinearGradientBorderStyle> style = platform::make<TTLinearGradientBorderStyle>();
    style->initWithNext(next);
    style->setColor1(color1);
    style->setLocation1(location1);
    style->setColor2(color2);
    style->setLocation2(location2);
    style->setWidth(width);
    return style;
}

void TTLinearGradientBorderStyle::draw(TTStyleContext* context) {
    platform::Rect frame = context->frame();
    if (GraphicsContext* gc = GraphicsContext::current()) {
        gc->saveGState();
        context->shape()->addToPath(ttstyle::inset(frame, width_ / 2, width_ / 2));
        gc->setLineWidth(width_);
        // Clipping to the stroked path limits the gradient to the border band, one width wide,
        // inside the frame.
        gc->clipToStrokedPath();
        const float locations[] = {location1_, location2_};
        Ref<platform::Gradient> gradient = newGradientWithColors({color1_, color2_}, locations, 2);
        // The gradient runs from the frame's top to its bottom, not the inset outline's, and the
        // last colour keeps filling past location2.
        gc->drawLinearGradient(gradient.get(), frame.origin,
                               platform::Point{frame.origin.x, frame.origin.y + frame.size.height},
                               platform::GradientDrawsAfterEndLocation);
        gc->restoreGState();
    }
    context->setFrame(ttstyle::inset(frame, width_, width_));
    TTStyle::draw(context);
}
