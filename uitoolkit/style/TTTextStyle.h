// Draws and measures the text the view supplies (TTStyleDelegate::TextForLayer), placed in the content
// frame by a horizontal and a vertical alignment; without text, lets the view draw its content
// (TTStyleDelegate::DrawLayer) instead. An empty text counts as none.
//
// Fonts: the style's, else the context's, else the system font (also when measuring).
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "uitoolkit/style/TTStyle.h"

class TTTextStyle : public TTStyle {
public:
    enum VerticalAlignment {
        VerticalAlignmentCenter = 0,
        VerticalAlignmentTop = 1,
        VerticalAlignmentBottom = 2
    };

    static platform::Ref<TTTextStyle> styleWithFont(platform::Font* font, TTStyle* next);
    static platform::Ref<TTTextStyle> styleWithColor(platform::Color* color, TTStyle* next);
    static platform::Ref<TTTextStyle> styleWithFont(platform::Font* font, platform::Color* color,
                                                    TTStyle* next);
    static platform::Ref<TTTextStyle> styleWithFont(platform::Font* font, platform::Color* color,
                                                    platform::TextAlignment textAlignment, TTStyle* next);
    static platform::Ref<TTTextStyle> styleWithFont(platform::Font* font, platform::Color* color,
                                                    platform::Color* shadowColor, platform::Size shadowOffset,
                                                    TTStyle* next);
    static platform::Ref<TTTextStyle> styleWithFont(platform::Font* font, platform::Color* color,
                                                    float minimumFontSize, platform::Color* shadowColor,
                                                    platform::Size shadowOffset, TTStyle* next);
    static platform::Ref<TTTextStyle>
    styleWithFont(platform::Font* font, platform::Color* color, float minimumFontSize,
                  platform::Color* shadowColor, platform::Size shadowOffset,
                  platform::TextAlignment textAlignment, VerticalAlignment verticalAlignment,
                  platform::LineBreakMode lineBreakMode, int numberOfLines, TTStyle* next);

    // Kept; null: the context's font, then the system font.
    platform::Font* font() const { return font_.get(); }
    void setFont(platform::Font* font) { font_.reset(font); }
    // Kept; null leaves the fill colour as it is.
    platform::Color* color() const { return color_.get(); }
    void setColor(platform::Color* color) { color_.reset(color); }
    // Points; 0: the font's own size.
    float minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(float size) { minimumFontSize_ = size; }
    // Kept; null: no shadow. The offset's height is down.
    platform::Color* shadowColor() const { return shadowColor_.get(); }
    void setShadowColor(platform::Color* color) { shadowColor_.reset(color); }
    platform::Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(platform::Size offset) { shadowOffset_ = offset; }
    platform::TextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(platform::TextAlignment alignment) { textAlignment_ = alignment; }
    VerticalAlignment verticalAlignment() const { return verticalAlignment_; }
    void setVerticalAlignment(VerticalAlignment alignment) { verticalAlignment_ = alignment; }
    platform::LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(platform::LineBreakMode mode) { lineBreakMode_ = mode; }
    // 0: as many as it takes.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines) { numberOfLines_ = lines; }

    void draw(TTStyleContext* context) override;
    platform::Size addToSize(platform::Size size, TTStyleContext* context) override;

    // Draws `text` in the context's content frame on the current graphics context, and sets the content
    // frame to where it went.
    void drawText(std::string_view text, TTStyleContext* context);
    // Where `text` goes in an area of `size`, relative to the area: the whole area for left- and
    // top-aligned text (not measured), else the measured text placed by the alignments (centred in its
    // own width when wider than the area).
    platform::Rect rectForText(std::string_view text, platform::Size size, platform::Font* font);
    // The text's size: one line, or wrapped to `size`'s width and cut to `numberOfLines` lines' height.
    virtual platform::Size sizeOfText(std::string_view text, platform::Font* font, platform::Size size);

private:
    platform::Ref<platform::Font> fontFor(TTStyleContext* context) const;

    platform::Ref<platform::Font> font_;
    platform::Ref<platform::Color> color_;
    float minimumFontSize_ = 0;
    platform::Ref<platform::Color> shadowColor_;
    platform::Size shadowOffset_;
    platform::TextAlignment textAlignment_ = platform::TextAlignmentCenter;
    VerticalAlignment verticalAlignment_ = VerticalAlignmentCenter;
    platform::LineBreakMode lineBreakMode_ = platform::LineBreakModeTailTruncation;
    int numberOfLines_ = 1;
};
