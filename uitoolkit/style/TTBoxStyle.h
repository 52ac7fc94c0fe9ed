// Makes room around content: the padding narrows the content frame and adds to measured sizes. The margin,
// minimum size and position are carried for the styled-text layout and the button, which apply them.
#pragma once

#include "uitoolkit/style/TTStyle.h"

class TTBoxStyle : public TTStyle {
public:
    static platform::Ref<TTBoxStyle> styleWithMargin(platform::EdgeInsets margin, TTStyle* next);
    static platform::Ref<TTBoxStyle> styleWithPadding(platform::EdgeInsets padding, TTStyle* next);
    // Sets `position`.
    static platform::Ref<TTBoxStyle> styleWithFloats(int position, TTStyle* next);
    static platform::Ref<TTBoxStyle> styleWithMargin(platform::EdgeInsets margin,
                                                     platform::EdgeInsets padding, TTStyle* next);
    static platform::Ref<TTBoxStyle> styleWithMargin(platform::EdgeInsets margin,
                                                     platform::EdgeInsets padding, platform::Size minSize,
                                                     int position, TTStyle* next);

    platform::EdgeInsets margin() const { return margin_; }
    void setMargin(platform::EdgeInsets margin) { margin_ = margin; }
    platform::EdgeInsets padding() const { return padding_; }
    void setPadding(platform::EdgeInsets padding) { padding_ = padding; }
    platform::Size minSize() const { return minSize_; }
    void setMinSize(platform::Size size) { minSize_ = size; }
    int position() const { return position_; }
    void setPosition(int position) { position_ = position; }

    void draw(TTStyleContext* context) override;
    platform::Size addToSize(platform::Size size, TTStyleContext* context) override;

private:
    platform::EdgeInsets margin_, padding_;
    platform::Size minSize_;
    int position_ = 0;
};
