// The frame of an element that has a style: it owns the frames laid out inside it. Hit testing answers
// the innermost box under a point.
#pragma once

#include "uitoolkit/style/TTStyle.h"
#include "uitoolkit/style/TTStyleContext.h"
#include "uitoolkit/style/TTStyledFrame.h"

class TTStyledBoxFrame : public TTStyledFrame, public TTStyleDelegate::DrawLayer {
public:
    ~TTStyledBoxFrame() override;

    // The enclosing box frame while laying out.
    TTStyledBoxFrame* parentFrame() const { return parentFrame_.get(); }
    void setParentFrame(TTStyledBoxFrame* frame) { parentFrame_ = frame; }
    TTStyledFrame* firstChildFrame() const { return firstChildFrame_.get(); }
    void setFirstChildFrame(TTStyledFrame* frame) { firstChildFrame_.reset(frame); }

    // The chain that paints the box.
    TTStyle* style() const { return style_.get(); }
    void setStyle(TTStyle* style) { style_.reset(style); }

    // With a style and bounds that are not empty, the style draws (and the children draw when it asks);
    // otherwise the children draw.
    void drawInRect(platform::Rect rect) override;
    // The children draw; inside a text style, in its colour.
    void drawLayer(TTStyleContext* context, TTStyle* style) override;
    // The first child's font.
    platform::Font* font() const override;

protected:
    TTStyledBoxFrame* hitTestSelf(platform::Point point) override;
    void detachOwned(std::vector<platform::Ref<TTStyledFrame>>& into) override;
    // Each child frame draws itself in its own bounds.
    void drawChildren();

private:
    platform::Weak<TTStyledBoxFrame> parentFrame_;
    platform::Ref<TTStyledFrame> firstChildFrame_;
    platform::Ref<TTStyle> style_;
};
