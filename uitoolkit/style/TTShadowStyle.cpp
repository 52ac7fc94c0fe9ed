/*
 * Wraps the rest of the chain in a shadow. draw first shrinks the frame and content frame by the
 * blur and offset. Then, with a context, it sets the shadow and draws the rest of the chain inside
 * a transparency layer, all in one saved state. addToSize grows a size by matching room before the
 * rest of the chain adds its own.
 */
#include "uitoolkit/style/TTShadowStyle.h"

#include <cmath>

#include "platform/ui/GraphicsContext.h"
#include "uitoolkit/network/TTGlobalCore.h"
#include "uitoolkit/style/TTStyleContext.h"

using platform::GraphicsContext;
using platform::Ref;
using platform::Size;

Ref<TTShadowStyle> TTShadowStyle::styleWithColor(platform::Color* color, float blur, Size offset,
                                                 TTStyle* next) {
    Ref<TTShadowStyle> style = platform::make<TTShadowStyle>();
    style->initWithNext(next);
    style->setColor(color);
    style->setBlur(blur);
    style->setOffset(offset);
    return style;
}

void TTShadowStyle::draw(TTStyleContext* context) {
    // Room for the blur on every side, and for the offset plus three blur radii on the side it falls to.
    float b = std::round(blur_ * 0.5f);
    platform::EdgeInsets insets{b, b, b, b};
    // Example: blur 6 gives b=3. An offset of (0,4) keeps left and right at 3, sets top to 0 and
    // sets bottom to 4+9=13. A zero offset on an axis keeps b on both sides.
    if (offset_.width < 0) {
        insets.left = std::fabs(offset_.width) + b * 3;
        insets.right = 0;
    } else if (offset_.width > 0) {
        insets.right = std::fabs(offset_.width) + b * 3;
        insets.left = 0;
    }
    if (offset_.height < 0) {
        insets.top = std::fabs(offset_.height) + b * 3;
        insets.bottom = 0;
    } else if (offset_.height > 0) {
        insets.bottom = std::fabs(offset_.height) + b * 3;
        insets.top = 0;
    }
    // The frames shrink before the context check, so later styles get the same frames with or
    // without a context.
    context->setFrame(TTRectInset(context->frame(), insets));
    context->setContentFrame(TTRectInset(context->contentFrame(), insets));

    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) {
        TTStyle::draw(context);
        return;
    }
    gc->saveGState();
    // The context takes offsets with the height upwards.
    gc->setShadow(Size{offset_.width, -offset_.height}, blur_, color_.get());
    // One layer makes the rest of the chain cast a single shadow rather than one per fill or
    // stroke.
    gc->beginTransparencyLayer();
    TTStyle::draw(context);
    gc->endTransparencyLayer();
    gc->restoreGState();
}

Size TTShadowStyle::addToSize(Size size, TTStyleContext* context) {
    float b = std::round(blur_ * 0.5f);
    // Same example: the width grows by 0+0+6=6 and the height by 4+3+6=13, matching the insets
    // draw takes (3+3 across, 0+13 down).
    size.width += offset_.width + (offset_.width != 0 ? b : 0) + b * 2;
    size.height += offset_.height + (offset_.height != 0 ? b : 0) + b * 2;
    return TTStyle::addToSize(size, context);
}
