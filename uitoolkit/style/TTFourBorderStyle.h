// Strokes each edge of the context's shape in its own colour; the frame shrinks by the width on each side
// that has a colour. An edge without one is stroked clear.
#pragma once

#include "platform/ui/Color.h"
#include "uitoolkit/style/TTStyle.h"

class TTFourBorderStyle : public TTStyle {
public:
    // Any of the four colours may be null; the one width applies to all four edges alike, and
    // there is no per-edge width.
    static platform::Ref<TTFourBorderStyle> styleWithTop(platform::Color* top, platform::Color* right,
                                                         platform::Color* bottom, platform::Color* left,
                                                         float width, TTStyle* next);
    // Colours only the top edge; the three others stay null.
    static platform::Ref<TTFourBorderStyle> styleWithTop(platform::Color* top, float width, TTStyle* next);
    static platform::Ref<TTFourBorderStyle> styleWithRight(platform::Color* right, float width,
                                                           TTStyle* next);
    static platform::Ref<TTFourBorderStyle> styleWithBottom(platform::Color* bottom, float width,
                                                            TTStyle* next);
    static platform::Ref<TTFourBorderStyle> styleWithLeft(platform::Color* left, float width, TTStyle* next);

    platform::Color* top() const { return top_.get(); }
    // Passing null to a setter clears that side's colour, and draw then skips the inset on that
    // side.
    void setTop(platform::Color* color) { top_.reset(color); }
    platform::Color* right() const { return right_.get(); }
    void setRight(platform::Color* color) { right_.reset(color); }
    platform::Color* bottom() const { return bottom_.get(); }
    void setBottom(platform::Color* color) { bottom_.reset(color); }
    platform::Color* left() const { return left_.get(); }
    void setLeft(platform::Color* color) { left_.reset(color); }
    float width() const { return width_; }
    void setWidth(float width) { width_ = width; }

    // Strokes the edges in top, right, bottom, left order, then narrows the frame and calls the
    // base draw.
    void draw(TTStyleContext* context) override;

private:
    platform::Ref<platform::Color> top_, right_, bottom_, left_;
    // Defaults to one point, used both for the stroke and for each coloured side's inset.
    float width_ = 1;
};
