/*
 * Strokes a border one edge at a time, choosing highlight or shadow for each edge from the light
 * direction, then hands the rest of the chain a frame shrunk on every side whose colour is set.
 * The shrinking also happens when there is no current graphics context, so styles after a bevel
 * get the same frame whether or not anything is drawn.
 */
#include "uitoolkit/style/TTBevelBorderStyle.h"

#include "platform/ui/GraphicsContext.h"
#include "uitoolkit/style/TTShape.h"
#include "uitoolkit/style/TTStyleContext.h"
#include "uitoolkit/style/TTStyleDrawing.h"

using platform::Color;
using platform::GraphicsContext;
using platform::Rect;
using platform::Ref;

Ref<TTBevelBorderStyle> TTBevelBorderStyle::styleWithHighlight(Color* highlight, Color* shadow, float width,
                                                               int lightSource, TTStyle* next) {
    Ref<TTBevelBorderStyle> style = platform::make<TTBevelBorderStyle>();
    style->initWithNext(next);
    style->setHighlight(highlight);
    style->setShadow(shadow);
    style->setWidth(width);
    style->setLightSource(lightSource);
    return style;
}

Ref<TTBevelBorderStyle> TTBevelBorderStyle::styleWithColor(Color* color, float width, TTStyle* next) {
    // A null colour leaves both variants null, so every edge is stroked in clear and the frame
    // does not shrink.
    Ref<Color> highlight = color ? color->highlight() : nullptr;
    Ref<Color> shadow = color ? color->shadow() : nullptr;
    return styleWithHighlight(highlight.get(), shadow.get(), width, kDefaultLightSource, next);
}

void TTBevelBorderStyle::draw(TTStyleContext* context) {
    Rect frame = context->frame();
    Rect shrunk = frame;
    GraphicsContext* gc = GraphicsContext::current();
    // The stroke is centred on the path, so the path is pulled in by half the width; for example,
    // width 2 on a 100-wide frame puts the path 1 in from each side, 98 wide.
    Rect rect = ttstyle::inset(frame, width_ / 2, width_ / 2);
    TTShape* shape = context->shape();
    if (gc) {
        shape->openPath(rect);
        gc->setLineWidth(width_);
    }
    // Unsigned comparison sorts the direction into lit edges. At 125, top (125 <= 180) and left
    // (90..270) are lit, while right and bottom take the shadow. At 270, right, bottom and left
    // are lit. At 0, top, right and bottom are lit. A negative value becomes a huge unsigned
    // number, so no edge is lit.
    const unsigned light = static_cast<unsigned>(lightSource_);
    const bool lit[4] = {
        light <= 180,                                  // top
        (light >= 270 && light <= 360) || light <= 90, // right
        (light >= 180 && light <= 360) || light == 0,  // bottom
        light >= 90 && light <= 270,                   // left
    };
    for (int edge = 0; edge < 4; ++edge) {
        Color* color = lit[edge] ? highlight_.get() : shadow_.get();
        if (color) {
            // Only the top and left edges move the origin; the right and bottom edges only cut the
            // size. Each side is cut by the full width, not half, so the next style starts inside
            // the stroke.
            switch (edge) {
            case 0:
                shrunk.origin.y += width_;
                shrunk.size.height -= width_;
                break;
            case 1:
                shrunk.size.width -= width_;
                break;
            case 2:
                shrunk.size.height -= width_;
                break;
            default:
                shrunk.origin.x += width_;
                shrunk.size.width -= width_;
                break;
            }
        }
        // Without a context the loop only works out the shrunk frame.
        if (!gc) continue;
        ttstyle::addEdge(shape, edge, rect, lightSource_);
        // An edge without a colour is still stroked, in the clear colour, rather than skipped.
        gc->setStrokeColor(color ? color : Color::clearColor().get());
        gc->strokePath();
    }
    if (gc) gc->restoreGState(); // saved by openPath
    // The shrunk frame is set before the next style draws, so fills and text later in the chain
    // sit inside the border.
    context->setFrame(shrunk);
    TTStyle::draw(context);
}
