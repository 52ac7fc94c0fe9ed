/*
 * Implements the label's property setters, its measuring and its two-pass drawing. Each setter
 * stores the new value and calls setNeedsDisplay, so the next render redraws. textRectForBounds
 * and sizeThatFits measure with sizeWithFont for one line, or TextLayout::wrapped for several.
 * drawTextInRect runs drawText once for the optional shadow and once for the text. drawText either
 * aligns and shrinks a single line, or centres a wrapped layout vertically. drawRect and
 * drawInContext both pass the bounds to drawTextInRect.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/GraphicsContext.h"

namespace platform {

bool Label::initWithFrame(Rect frame) {
    // If the base view fails to initialise, false is returned before any label defaults are set.
    if (!View::initWithFrame(frame)) return false;
    font_ = Font::systemFontOfSize(Font::labelFontSize());
    textColor_ = Color::blackColor();
    // By default the label does not handle touches itself.
    setUserInteractionEnabled(false);
    return true;
}

void Label::setText(std::string text) {
    // Setting equal text does not schedule a redraw.
    if (text == text_) return;
    text_ = std::move(text);
    setNeedsDisplay();
}

void Label::setFont(Font* font) {
    // A null font falls back to the default system font, so font_ stays non-null after any call
    // here.
    font_ = font ? Ref<Font>(font) : Font::systemFontOfSize(Font::labelFontSize());
    setNeedsDisplay();
}

void Label::setTextColor(Color* color) {
    textColor_ = color ? Ref<Color>(color) : Color::blackColor();
    setNeedsDisplay();
}

void Label::setHighlightedTextColor(Color* color) {
    // Null is allowed here; currentTextColor then uses the plain text colour.
    highlightedTextColor_.reset(color);
    setNeedsDisplay();
}

void Label::setShadowColor(Color* color) {
    shadowColor_.reset(color);
    setNeedsDisplay();
}

void Label::setShadowOffset(Size offset) {
    shadowOffset_ = offset;
    setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    setNeedsDisplay();
}

void Label::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
    textAlignment_ = alignment;
    setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    lineBreakMode_ = mode;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
    // Negative counts clamp to 0, which means any number of lines; for example -3 becomes 0.
    numberOfLines_ = std::max(0, lines);
    setNeedsDisplay();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    adjustsFontSizeToFitWidth_ = adjusts;
    setNeedsDisplay();
}

void Label::setMinimumFontSize(float size) {
    // A negative minimum becomes 0.
    minimumFontSize_ = std::max(0.0f, size);
    setNeedsDisplay();
}

void Label::setBaselineAdjustment(BaselineAdjustment adjustment) {
    baselineAdjustment_ = adjustment;
    setNeedsDisplay();
}

Ref<Color> Label::currentTextColor() const {
    // The highlighted colour wins only when the label is highlighted and a highlighted colour is
    // set.
    Ref<Color> color = highlighted_ && highlightedTextColor_ ? highlightedTextColor_ : textColor_;
    // A disabled label halves the alpha: alpha 1 becomes 0.5, and 0.6 becomes 0.3.
    return enabled_ ? color : color->colorWithAlphaComponent(color->alpha() * 0.5f);
}

Rect Label::textRectForBounds(Rect bounds, int numberOfLines) const {
    Size size;
    // Empty text or a missing font gives a zero size at the bounds' origin.
    if (text_.empty() || !font_) {
        size = SizeZero;
    } else if (numberOfLines == 1) {
        // When shrinking is on, the line is measured down to the minimum font size to fit the
        // bounds' width; otherwise it is measured at the font's own size within that width.
        size = adjustsFontSizeToFitWidth_
                   ? sizeWithFont(text_, font_.get(), minimumFontSize_, nullptr, bounds.size.width,
                                  lineBreakMode_)
                   : sizeWithFont(text_, font_.get(), bounds.size.width, lineBreakMode_);
    } else {
        float height = bounds.size.height;
        // Height is capped to the allowed lines: line height 20, 3 lines and bounds height 100
        // give a height of 60.
        if (numberOfLines > 0) height = std::min(height, font_->lineHeight() * float(numberOfLines));
        size = TextLayout::wrapped(text_, font_.get(), Size{bounds.size.width, height}, lineBreakMode_,
                                   numberOfLines)
                   .size();
    }
    // Both sides are capped by the bounds, even when the measured text is larger.
    size.width = std::min(size.width, bounds.size.width);
    size.height = std::min(size.height, bounds.size.height);
    return Rect{bounds.origin, size};
}

void Label::drawText(GraphicsContext& context, Rect rect, Color* color, Point offset) {
    // Saving the state keeps the translation and fill colour of the shadow pass from leaking into
    // the text pass.
    context.saveGState();
    context.translateCTM(offset.x, offset.y);
    context.setFillColor(color);
    if (numberOfLines_ == 1) {
        // The line box of the label's own font is centred; a shrunk line sits in it by the baseline rule.
        float top = rect.origin.y + std::round((rect.size.height - font_->lineHeight()) / 2);
        // Without shrinking, the minimum equals the font's own size, so the text never shrinks.
        float minimum = adjustsFontSizeToFitWidth_ ? minimumFontSize_ : font_->pointSize();
        float actual = font_->pointSize();
        Size size = sizeWithFont(text_, font_.get(), minimum, &actual, rect.size.width, lineBreakMode_);
        float width = std::min(rect.size.width, size.width);
        // The alignment factor is left 0, centre 0.5 and right 1; a 200-wide rect with 120-wide
        // text, centred, starts 40 in.
        float factor = textAlignment_ == TextAlignmentCenter  ? 0.5f
                       : textAlignment_ == TextAlignmentRight ? 1.0f
                                                              : 0.0f;
        Point at{rect.origin.x + (rect.size.width - width) * factor, top};
        // The width passed runs from the start point to the rect's right edge, and the minimum
        // size lets the drawing shrink the line by the baseline rule.
        context.drawTextAtPoint(text_, at, rect.size.width - (at.x - rect.origin.x), font_.get(), minimum,
                                nullptr, lineBreakMode_, baselineAdjustment_);
    } else {
        // Only the height of textRect is used, already capped by the line count and by the rect.
        Rect textRect = textRectForBounds(rect, numberOfLines_);
        // A rect height of 100 with text height 60 puts the top 20 below the rect's origin.
        float top = rect.origin.y + std::round((rect.size.height - textRect.size.height) / 2);
        TextLayout layout = TextLayout::wrapped(
            text_, font_.get(), Size{rect.size.width, textRect.size.height}, lineBreakMode_, numberOfLines_);
        context.drawTextLayout(layout, Rect{{rect.origin.x, top}, {rect.size.width, textRect.size.height}},
                               textAlignment_);
    }
    context.restoreGState();
}

void Label::drawTextInRect(Rect rect) {
    GraphicsContext* context = GraphicsContext::current();
    // Nothing is drawn without a current context, text or font.
    if (!context || text_.empty() || !font_) return;
    // The shadow is drawn first, so the text lies over it, shifted by the shadow offset.
    if (shadowColor_)
        drawText(*context, rect, shadowColor_.get(), Point{shadowOffset_.width, shadowOffset_.height});
    drawText(*context, rect, currentTextColor().get(), PointZero);
}

void Label::drawInContext(GraphicsContext& context) {
    GraphicsContextScope scope(&context);
    drawTextInRect(bounds());
}

void Label::drawRect(Rect) {
    drawTextInRect(bounds());
}

Size Label::sizeThatFits(Size size) const {
    if (text_.empty() || !font_) return SizeZero;
    // A single line uses its natural size; the given size is ignored.
    if (numberOfLines_ == 1) return sizeWithFont(text_, font_.get());
    // A non-positive side counts as unlimited.
    float height = size.height > 0 ? size.height : kTextUnlimited;
    if (numberOfLines_ > 0) height = std::min(height, font_->lineHeight() * float(numberOfLines_));
    float width = size.width > 0 ? size.width : kTextUnlimited;
    return TextLayout::wrapped(text_, font_.get(), Size{width, height}, lineBreakMode_, numberOfLines_)
        .size();
}

} // namespace platform
