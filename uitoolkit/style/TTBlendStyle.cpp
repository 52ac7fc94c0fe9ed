/*
 * Draws the rest of the chain under a blend mode, with the graphics state saved before the mode is
 * set and restored after, so the mode reaches only this chain's later styles.
 */
#include "uitoolkit/style/TTBlendStyle.h"

#include "platform/ui/GraphicsContext.h"

using platform::GraphicsContext;
using platform::Ref;

Ref<TTBlendStyle> TTBlendStyle::styleWithBlend(int blendMode, TTStyle* next) {
    Ref<TTBlendStyle> style = platform::make<TTBlendStyle>();
    style->initWithNext(next);
    style->setBlendMode(blendMode);
    return style;
}

void TTBlendStyle::draw(TTStyleContext* context) {
    GraphicsContext* gc = GraphicsContext::current();
    // Mode 0, or no current context, passes straight through and saves no state.
    if (blendMode_ == 0 || !gc) {
        TTStyle::draw(context);
        return;
    }
    gc->saveGState();
    gc->setBlendMode(blendMode_);
    TTStyle::draw(context);
    gc->restoreGState();
}
