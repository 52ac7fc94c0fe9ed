/*
 * Builds and draws a border whose four sides each have an optional colour. The factories set the
 * colours and width through the setters and pass the next style to initWithNext. Draw strokes the
 * shape edge by edge inside the frame, then narrows the frame only on the coloured sides and calls
 * the base draw, so later styles paint within the border.
 */
#include "uitoolkit/style/TTFourBorderStyle.h"

#include "platform/ui/GraphicsContext.h"
#include "uitoolkit/style/TTShape.h"
#include "uitoolkit/style/TTStyleContext.h"
#include "uitoolkit/style/TTStyleDrawing.h"

using platform::Color;
using platform::GraphicsContext;
using platform::Rect;
using platform::Ref;

Ref<TTFourBorderStyle> TTFourBorderStyle::styleWithTop(Color* top, Color* right, Color* bottom, Color* left,
                                                       float width, TTStyle* next) {
    Ref<TTFourBorderStyle> style = platform::make<TTFourBorderStyle>();
    style->initWithNext(next);
    style->setTop(top);
    style->setRight(right);
    style->setBottom(bottom);
    style->setLeft(left);
    style->setWidth(width);
    return style;
}

// Single-edge factories leave the other three colours null, so those sides are stroked clear and
// take no width from the frame.
Ref<TTFourBorderStyle> TTFourBorderStyle::styleWithTop(Color* top, float width, TTStyle* next) {
    return styleWithTop(top, nullptr, nullptr, nullptr, width, next);
}

Ref<TTFourBorderStyle> TTFourBorderStyle::styleWithRight(Color* right, float width, TTStyle* next) {
    return styleWithTop(nullptr, right, nullptr, nullptr, width, next);
}

Ref<TTFourBorderStyle> TTFourBorderStyle::styleWithBottom(Color* bottom, float width, TTStyle* next) {
    return styleWithTop(nullptr, nullptr, bottom, nullptr, width, next);
}

Ref<TTFourBorderStyle> TTFourBorderStyle::styleWithLeft(Color* left, float width, TTStyle* next) {
    return styleWithTop(nullptr, nullptr, nullptr, left, width, next);
}

void TTFourBorderStyle::draw(TTStyleContext* context) {
    Rect frame = context->frame();
    if (GraphicsContext* gc = GraphicsContext::current()) {
        // Insetting by half the width keeps each stroke, which is centred on the path, inside the
        // frame: width 2 insets by 1, and the stroke covers 0 to 2.
        Rect rect = ttstyle::inset(frame, width_ / 2, width_ / 2);
        TTShape* shape = context->shape();
        shape->openPath(rect);
        gc->setLineWidth(width_);
        const Color* colors[] = {top_.get(), right_.get(), bottom_.get(), left_.get()};
        for (int edge = 0; edge < 4; ++edge) {
            ttstyle::addEdge(shape, edge, rect, kDefaultLightSource);
            gc->setStrokeColor(colors[edge] ? colors[edge] : Color::clearColor().get());
            gc->strokePath();
        }
        gc->restoreGState(); // saved by openPath
    }
    // Runs whether or not a graphics context exists, so the next styles get the same frame either
    // way. Example: frame 0,0,100x40, width 2, with only top and bottom coloured, becomes
    // 0,2,100x36.
    float left = left_ ? width_ : 0, top = top_ ? width_ : 0;
    float right = right_ ? width_ : 0, bottom = bottom_ ? width_ : 0;
    context->setFrame(Rect{{frame.origin.x + left, frame.origin.y + top},
                           {frame.size.width - (left + right), frame.size.height - (top + bottom)}});
    TTStyle::draw(context);
}
