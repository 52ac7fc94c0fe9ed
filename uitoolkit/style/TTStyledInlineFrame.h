// One line's piece of an inline element that has a style; the pieces of one element on consecutive lines
// know each other.
#pragma once

#include "uitoolkit/style/TTStyledBoxFrame.h"

class TTStyledInlineFrame : public TTStyledBoxFrame {
public:
    TTStyledInlineFrame* inlinePreviousFrame() const { return inlinePreviousFrame_.get(); }
    void setInlinePreviousFrame(TTStyledInlineFrame* frame) { inlinePreviousFrame_ = frame; }
    TTStyledInlineFrame* inlineNextFrame() const { return inlineNextFrame_.get(); }
    void setInlineNextFrame(TTStyledInlineFrame* frame) { inlineNextFrame_ = frame; }
    // The parent frame when that is an inline frame, else none.
    TTStyledInlineFrame* inlineParentFrame() const {
        return dynamic_cast<TTStyledInlineFrame*>(parentFrame());
    }

private:
    platform::Weak<TTStyledInlineFrame> inlinePreviousFrame_;
    platform::Weak<TTStyledInlineFrame> inlineNextFrame_;
};
