// A view that shows a piece of text: font, colours (with a highlighted colour and a shadow), alignment,
// line-break mode, a number of lines (0 for any), and shrinking a single line down to a minimum font size
// with a baseline adjustment. Text is laid out and drawn by the text module (Text.h).
//
// Drawing: as `drawRect` does, `drawTextInRect` draws into the current graphics context
// (GraphicsContext::current()), whose user space is the view's bounds coordinates (points, y down);
// subclasses override it to draw text their own way. `drawRect` calls it with the bounds, and
// `drawInContext` does the same with a context of the caller's made current. The label does not fill its
// background colour itself.
// See Responder.h for the UI layer's error model; main thread.
#pragma once

#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Text.h"
#include "platform/ui/View.h"

namespace platform {

class Label : public View {
public:
    Label() = default;
    bool initWithFrame(Rect frame) override;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // Never null: setting null restores the default, the system font at the label size (17).
    Font* font() const { return font_.get(); }
    void setFont(Font* font);
    // Never null: setting null restores black.
    Color* textColor() const { return textColor_.get(); }
    void setTextColor(Color* color);
    // The text colour while highlighted; null keeps the text colour.
    Color* highlightedTextColor() const { return highlightedTextColor_.get(); }
    void setHighlightedTextColor(Color* color);
    // No shadow when null. The offset is in points (x right, y down).
    Color* shadowColor() const { return shadowColor_.get(); }
    void setShadowColor(Color* color);
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size offset);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    TextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(TextAlignment alignment);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);
    // 1 by default; 0 for as many as fit.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    // One line only: the font shrinks until the text fits the width, not below the minimum size.
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    float minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(float size);
    BaselineAdjustment baselineAdjustment() const { return baselineAdjustment_; }
    void setBaselineAdjustment(BaselineAdjustment adjustment);

    // Where the text goes in `bounds`: its size (each side capped by the bounds) at the bounds' origin.
    // `numberOfLines` 0 means any number.
    virtual Rect textRectForBounds(Rect bounds, int numberOfLines) const;
    // Draws the text in `rect`, centred vertically, into the current graphics context (none: nothing).
    virtual void drawTextInRect(Rect rect);
    // Draws the label's content (drawTextInRect with the bounds) into `context`, current meanwhile.
    void drawInContext(GraphicsContext& context);

    // The text's size: one line, or wrapped within `size` when the label has several lines.
    Size sizeThatFits(Size size) const override;

    // Changes that alter the drawing set needsDisplay (View); the renderer draws through drawRect.
    void drawRect(Rect rect) override;
    bool drawsContent() const override { return true; }

    // The colour the text is drawn in now: the highlighted colour while highlighted (when there is one),
    // half-transparent while disabled.
    Ref<Color> currentTextColor() const;

private:
    void drawText(GraphicsContext& context, Rect rect, Color* color, Point offset);

    std::string text_;
    Ref<Font> font_;
    Ref<Color> textColor_, highlightedTextColor_, shadowColor_;
    Size shadowOffset_{0, -1};
    bool highlighted_ = false, enabled_ = true;
    TextAlignment textAlignment_ = TextAlignmentLeft;
    LineBreakMode lineBreakMode_ = LineBreakModeTailTruncation;
    int numberOfLines_ = 1;
    bool adjustsFontSizeToFitWidth_ = false;
    float minimumFontSize_ = 0;
    BaselineAdjustment baselineAdjustment_ = BaselineAdjustmentAlignBaselines;
};

} // namespace platform
