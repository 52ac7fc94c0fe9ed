/*
 * Builds text styles through factory overloads that chain to a next style, and draws or measures
 * the text that a style-context delegate supplies for the layer. draw asks that delegate for text
 * first; when nothing has been drawn, a layer-drawing delegate gets its turn, and the chain
 * continues either way. Drawing places the text in the context's content frame by horizontal and
 * vertical alignment, on one line at a point or wrapped over several, then sets the content frame
 * to where the text went for the styles that follow. addToSize measures the same text the same way
 * and adds it to a size.
 */
#include "uitoolkit/style/TTTextStyle.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/GraphicsContext.h"
#include "uitoolkit/style/TTStyleContext.h"

using platform::Font;
using platform::Ref;
using platform::Size;

platform::Ref<TTTextStyle> TTTextStyle::styleWithFont(Font* font, TTStyle* next) {
    return styleWithFont(font, nullptr, next);
}

platform::Ref<TTTextStyle> TTTextStyle::styleWithColor(platform::Color* color, TTStyle* next) {
    return styleWithFont(nullptr, color, next);
}

// A null font falls back through fontFor; a null colour leaves the context's fill colour as
// drawing finds it.
platform::Ref<TTTextStyle> TTTextStyle::styleWithFont(Font* font, platform::Color* color, TTStyle* next) {
    auto style = platform::make<TTTextStyle>();
    style->initWithNext(next);
    style->font_.reset(font);
    style->color_.reset(color);
    return style;
}

platform::Ref<TTTextStyle> TTTextStyle::styleWithFont(Font* font, platform::Color* color,
                                                      platform::TextAlignment textAlignment, TTStyle* next) {
    // Each longer overload builds on a shorter one and then sets only its extra fields, so the
    // others keep their defaults.
    auto style = styleWithFont(font, color, next);
    style->textAlignment_ = textAlignment;
    return style;
}

platform::Ref<TTTextStyle> TTTextStyle::styleWithFont(Font* font, platform::Color* color,
                                                      platform::Color* shadowColor, Size shadowOffset,
                                                      TTStyle* next) {
    // A minimum font size of 0 makes drawing pass the font's own size as the minimum.
    return styleWithFont(font, color, 0, shadowColor, shadowOffset, next);
}

platform::Ref<TTTextStyle> TTTextStyle::styleWithFont(Font* font, platform::Color* color,
                                                      float minimumFontSize, platform::Color* shadowColor,
                                                      Size shadowOffset, TTStyle* next) {
    auto style = styleWithFont(font, color, next);
    style->minimumFontSize_ = minimumFontSize;
    style->shadowColor_.reset(shadowColor);
    style->shadowOffset_ = shadowOffset;
    return style;
}

platform::Ref<TTTextStyle>
TTTextStyle::styleWithFont(Font* font, platform::Color* color, float minimumFontSize,
                           platform::Color* shadowColor, Size shadowOffset,
                           platform::TextAlignment textAlignment, VerticalAlignment verticalAlignment,
                           platform::LineBreakMode lineBreakMode, int numberOfLines, TTStyle* next) {
    auto style = styleWithFont(font, color, minimumFontSize, shadowColor, shadowOffset, next);
    style->textAlignment_ = textAlignment;
    style->verticalAlignment_ = verticalAlignment;
    style->lineBreakMode_ = lineBreakMode;
    style->numberOfLines_ = numberOfLines;
    return style;
}

Ref<Font> TTTextStyle::fontFor(TTStyleContext* context) const {
    // Fallback order: the style's font, then the context's font, then the system font at its
    // standard size.
    if (font_) return font_;
    if (context && context->font()) return Ref<Font>(context->font());
    return Font::systemFontOfSize(Font::systemFontSize());
}

void TTTextStyle::draw(TTStyleContext* context) {
    if (auto* source = context->delegateAnswering<TTStyleDelegate::TextForLayer>()) {
        std::string text = source->textForLayerWithStyle(this);
        // Empty text counts as nothing drawn, which leaves the layer-drawing delegate its turn.
        if (!text.empty()) {
            context->setDidDrawContent(true);
            drawText(text, context);
        }
    }
    // The flag may have been set by this style's text or before this style ran; either way the
    // layer delegate is skipped.
    if (!context->didDrawContent()) {
        if (auto* drawer = context->delegateAnswering<TTStyleDelegate::DrawLayer>()) {
            drawer->drawLayer(context, this);
            context->setDidDrawContent(true);
        }
    }
    // The chain continues whether or not anything was drawn.
    TTStyle::draw(context);
}

void TTTextStyle::drawText(std::string_view text, TTStyleContext* context) {
    platform::GraphicsContext* gc = platform::GraphicsContext::current();
    // With no current context nothing is drawn and the content frame stays as it was.
    if (!gc) return;
    // State is saved so the shadow and fill colour set below do not reach later drawing.
    gc->saveGState();
    Ref<Font> font = fontFor(context);
    // The offset's height is down here and up for the context.
    if (shadowColor_) gc->setShadow(Size{shadowOffset_.width, -shadowOffset_.height}, 0, shadowColor_.get());
    if (color_) gc->setFillColor(color_.get());
    platform::Rect c = context->contentFrame();
    // r is relative to the content frame's origin, which is added below.
    platform::Rect r = rectForText(text, c.size, font.get());
    if (numberOfLines_ == 1) {
        platform::Point at{r.origin.x + c.origin.x, r.origin.y + c.origin.y};
        // With no minimum set, a 17-point font passes 17 as the minimum.
        float minimum = minimumFontSize_ > 0 ? minimumFontSize_ : font->pointSize();
        Size drawn = gc->drawTextAtPoint(text, at, c.size.width, font.get(), minimum, nullptr, lineBreakMode_,
                                         platform::BaselineAdjustmentAlignCenters);
        // Where the text went, in the context's coordinates, for the styles after this one.
        context->setContentFrame(platform::Rect{at, drawn});
    } else {
        // For several lines the aligned rect is moved into the content frame and the text is
        // wrapped inside it; the new content frame keeps the old origin with the drawn size.
        r = platform::rectOffset(r, c.origin.x, c.origin.y);
        Size drawn = gc->drawText(text, r, font.get(), lineBreakMode_, textAlignment_);
        context->setContentFrame(platform::Rect{c.origin, drawn});
    }
    gc->restoreGState();
}

platform::Rect TTTextStyle::rectForText(std::string_view text, Size size, Font* font) {
    // Left and top alignment need no measuring: the whole available size is returned.
    if (textAlignment_ == platform::TextAlignmentLeft && verticalAlignment_ == VerticalAlignmentTop)
        return platform::Rect{{}, size};
    Size t = sizeOfText(text, font, size);
    // Width 100 and text 60: centred x is round(50 - 30) = 20, right is 40; text 120 wide gives w
    // 120 and x 0 for both.
    float w = std::max(size.width, t.width);
    float x = textAlignment_ == platform::TextAlignmentCenter  ? std::round(w * 0.5f - t.width * 0.5f)
              : textAlignment_ == platform::TextAlignmentRight ? w - t.width
                                                               : 0;
    // Height 40 and text 17: centred y is round(20 - 8.5) = 12, bottom is 23.
    float y = verticalAlignment_ == VerticalAlignmentCenter ? std::round(size.height * 0.5f - t.height * 0.5f)
              : verticalAlignment_ == VerticalAlignmentBottom ? size.height - t.height
                                                              : 0;
    return platform::makeRect(x, y, t.width, t.height);
}

Size TTTextStyle::sizeOfText(std::string_view text, Font* font, Size size) {
    // One line is measured unwrapped. Otherwise the text wraps to the width with no height limit,
    // and the line count, not size.height, caps the height: 3 lines of 18 points cap it at 54, and
    // 0 lines means no cap.
    if (numberOfLines_ == 1) return platform::sizeWithFont(text, font);
    Size t = platform::sizeWithFont(text, font, Size{size.width, platform::kTextUnlimited}, lineBreakMode_);
    if (numberOfLines_ != 0 && font) t.height = std::min(t.height, font->ttLineHeight() * numberOfLines_);
    return t;
}

Size TTTextStyle::addToSize(Size size, TTStyleContext* context) {
    if (auto* source = context->delegateAnswering<TTStyleDelegate::TextForLayer>()) {
        std::string text = source->textForLayerWithStyle(this);
        if (!text.empty()) {
            Ref<Font> font = fontFor(context);
            float width = context->contentFrame().size.width;
            // A content frame of zero width measures with no width limit.
            float maxWidth = width != 0 ? width : platform::kTextUnlimited;
            float maxHeight =
                numberOfLines_ != 0 ? font->ttLineHeight() * numberOfLines_ : platform::kTextUnlimited;
            Size t = sizeOfText(text, font.get(), Size{maxWidth, maxHeight});
            // The text's size is added to both dimensions before the rest of the chain adds its
            // own.
            size.width += t.width;
            size.height += t.height;
        }
    }
    return TTStyle::addToSize(size, context);
}
