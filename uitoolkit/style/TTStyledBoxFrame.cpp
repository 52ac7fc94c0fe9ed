/*
 * Draws a styled box frame by running its style chain with a fresh context whose delegate is the
 * frame itself. When no style marks the content drawn, the frame draws its children directly. As
 * the chain's DrawLayer delegate, it draws the children in a text style's font and colour.
 * Children are a list from firstChildFrame_ through nextFrame, and teardown moves that list into a
 * pending vector for releaseIteratively.
 */
#include "uitoolkit/style/TTStyledBoxFrame.h"

#include "platform/ui/GraphicsContext.h"
#include "uitoolkit/style/TTTextStyle.h"

TTStyledBoxFrame::~TTStyledBoxFrame() {
    if (!firstChildFrame_) return;
    std::vector<platform::Ref<TTStyledFrame>> pending;
    pending.push_back(std::move(firstChildFrame_));
    releaseIteratively(pending);
}

void TTStyledBoxFrame::drawInRect(platform::Rect rect) {
    if (style_ && rect.size.width > 0 && rect.size.height > 0) {
        auto context = platform::make<TTStyleContext>();
        context->setDelegate(this);
        context->setFrame(rect);
        context->setContentFrame(rect);
        style_->draw(context.get());
        // When a style marked the content drawn, the children are not drawn again here; otherwise
        // they draw after the style, on top of it.
        if (context->didDrawContent()) return;
    }
    drawChildren();
}

void TTStyledBoxFrame::drawLayer(TTStyleContext* context, TTStyle* style) {
    auto* textStyle = dynamic_cast<TTTextStyle*>(style);
    platform::GraphicsContext* graphics = platform::GraphicsContext::current();
    if (!textStyle || !graphics) {
        drawChildren();
        return;
    }
    // Holds the context's previous font so it can be put back after the children draw, even when
    // the text style replaced it.
    platform::Ref<platform::Font> font(context->font());
    if (textStyle->font()) context->setFont(textStyle->font());
    graphics->saveGState();
    if (textStyle->color()) graphics->setFillColor(textStyle->color());
    drawChildren();
    graphics->restoreGState();
    context->setFont(font.get());
}

void TTStyledBoxFrame::drawChildren() {
    for (TTStyledFrame* frame = firstChildFrame_.get(); frame; frame = frame->nextFrame())
        frame->drawInRect(frame->bounds());
}

platform::Font* TTStyledBoxFrame::font() const {
    return firstChildFrame_ ? firstChildFrame_->font() : nullptr;
}

TTStyledBoxFrame* TTStyledBoxFrame::hitTestSelf(platform::Point point) {
    if (!platform::rectContainsPoint(bounds(), point)) return nullptr;
    if (firstChildFrame_) {
        // The children are asked first, so the innermost box under the point is answered; this box
        // is answered only when none of them is hit.
        if (TTStyledBoxFrame* inner = firstChildFrame_->hitTest(point)) return inner;
    }
    return this;
}

void TTStyledBoxFrame::detachOwned(std::vector<platform::Ref<TTStyledFrame>>& into) {
    // Moves the child list out so the caller's pending list releases it, then lets the base add
    // what it owns.
    if (firstChildFrame_) into.push_back(std::move(firstChildFrame_));
    TTStyledFrame::detachOwned(into);
}
