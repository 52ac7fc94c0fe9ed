/*
 * Sets up a text frame from its run, its owning element and its node, and draws that run
 * word-wrapped in the frame's font within the given rect; with no current graphics context nothing
 * is drawn.
 */
#include "uitoolkit/style/TTStyledTextFrame.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Text.h"

bool TTStyledTextFrame::initWithText(std::string_view text, TTStyledElement* element,
                                     TTStyledTextNode* node) {
    if (!initWithElement(element)) return false;
    text_ = text;
    node_ = node;
    return true;
}

void TTStyledTextFrame::drawInRect(platform::Rect rect) {
    if (platform::GraphicsContext* context = platform::GraphicsContext::current())
        context->drawText(text_, rect, font_.get(), platform::LineBreakModeWordWrap);
}
