/*
 * Draws a label's text in a ZFont or as an attributed string, and falls back to the plain label
 * when it has neither. Every initialiser ends in the ZFont one, and the setters replace the font,
 * or a copy of the attributed text, and mark the label for redraw. textRectForBounds and
 * drawTextInRect both try the attributed path first, measured in attributedFont, and then the
 * ZFont path, so the measured size matches what is drawn.
 */
#include "external/zfont/ZTextLabel.h"

#include <algorithm>
#include <cmath>

#include "external/zfont/FontManager.h"
#include "external/zfont/ZMutableAttributedString.h"
#include "external/zfont/ZStringDrawing.h"

using platform::Color;
using platform::Rect;
using platform::Ref;
using platform::Size;

bool ZTextLabel::initWithFrame(Rect frame) {
    return initWithFrame(frame, static_cast<ZFont*>(nullptr));
}

bool ZTextLabel::initWithFrame(Rect frame, std::string_view fontName, float pointSize) {
    return initWithFrame(frame, FontManager::sharedManager()->zFontWithName(fontName, pointSize).get());
}

bool ZTextLabel::initWithFrame(Rect frame, platform::FontFace* font, float pointSize) {
    return initWithFrame(frame, ZFont::fontWithCGFont(font, pointSize).get());
}

bool ZTextLabel::initWithFrame(Rect frame, ZFont* zFont) {
    if (!Label::initWithFrame(frame)) return false;
    zFont_.reset(zFont);
    return true;
}

void ZTextLabel::setZFont(ZFont* zFont) {
    zFont_.reset(zFont);
    setNeedsDisplay();
}

void ZTextLabel::setZAttributedText(ZAttributedString* text) {
    // Setting the same object again skips both the copy and the redraw.
    if (text == zAttributedText_.get()) return;
    // A copy, so later edits to the caller's mutable string do not reach the label until it is set
    // again.
    zAttributedText_ = text ? text->copy() : nullptr;
    setNeedsDisplay();
}

platform::FontFace* ZTextLabel::cgFont() const {
    return zFont_ ? zFont_->cgFont() : nullptr;
}

void ZTextLabel::setCGFont(platform::FontFace* font) {
    if (font == cgFont()) return;
    float size = zFont_ ? zFont_->pointSize() : this->font()->pointSize();
    setZFont(ZFont::fontWithCGFont(font, size).get());
}

float ZTextLabel::pointSize() const {
    return zFont_ ? zFont_->pointSize() : 0;
}

void ZTextLabel::setPointSize(float pointSize) {
    // Without a ZFont, or at an unchanged size, no new font is made and no redraw is asked for.
    if (!zFont_ || pointSize == zFont_->pointSize()) return;
    setZFont(ZFont::fontWithCGFont(zFont_->cgFont(), pointSize).get());
}

Ref<ZFont> ZTextLabel::attributedFont() const {
    return zFont_ ? zFont_ : ZFont::fontWithUIFont(font());
}

Rect ZTextLabel::textRectForBounds(Rect bounds, int numberOfLines) const {
    if (!zFont_ && !zAttributedText_) return Label::textRectForBounds(bounds, numberOfLines);
    // Attributed text can be measured without a ZFont, in one made from the label font.
    Ref<ZFont> font = zAttributedText_ ? attributedFont() : zFont_;
    Size size;
    if (numberOfLines == 1) {
        size = zAttributedText_ ? sizeOfAttributedString(zAttributedText_.get(), font.get())
                                : sizeWithZFont(text(), font.get());
        size.width = std::min(size.width, bounds.size.width);
        size.height = std::min(size.height, bounds.size.height);
    } else {
        Size constraint = bounds.size;
        if (numberOfLines > 0)
            constraint.height = std::min(constraint.height, font->leading() * numberOfLines);
        size = zAttributedText_
                   ? sizeOfAttributedString(zAttributedText_.get(), font.get(), constraint, lineBreakMode(),
                                            numberOfLines)
                   : sizeWithZFont(text(), font.get(), constraint, lineBreakMode(), numberOfLines);
    }
    return Rect{bounds.origin, size};
}

void ZTextLabel::drawTextInRect(Rect rect) {
    if (!zFont_ && !zAttributedText_) {
        Label::drawTextInRect(rect);
        return;
    }
    platform::GraphicsContext* context = platform::GraphicsContext::current();
    if (!context) return;
    float factor = textAlignment() == platform::TextAlignmentCenter  ? 0.5f
                   : textAlignment() == platform::TextAlignmentRight ? 1.0f
                                                                     : 0.0f;
    if (zAttributedText_) {
        Ref<ZAttributedString> text = zAttributedText_;
        if (isHighlighted()) {
            // Runs without a colour of their own turn white.
            Ref<ZMutableAttributedString> copy = text->mutableCopy();
            std::vector<platform::Range> uncoloured;
            copy->enumerateAttributesInRange(
                platform::Range{0, copy->length()}, 0,
                [&](const ZAttributedString::Attributes& a, platform::Range r, bool&) {
                    if (!a.contains(ZForegroundColorAttributeName)) uncoloured.push_back(r);
                });
            for (platform::Range r : uncoloured)
                copy->addAttribute(ZForegroundColorAttributeName, platform::Value(Color::whiteColor()), r);
            text = copy;
        }
        Ref<ZFont> font = attributedFont();
        Size size =
            sizeOfAttributedString(text.get(), font.get(), rect.size, lineBreakMode(), numberOfLines());
        // Centres the measured block vertically, rounded to whole points; a rect 40 high and text
        // 18 high give a top 11 below the rect's.
        float top = rect.origin.y + std::round((rect.size.height - size.height) / 2);
        drawAttributedStringInRect(text.get(), Rect{{rect.origin.x, top}, {rect.size.width, size.height}},
                                   font.get(), lineBreakMode(), textAlignment(), numberOfLines(),
                                   textColor());
        return;
    }

    context->saveGState();
    // Highlighted text without a highlighted colour falls back to white; the drawing calls below
    // fill in this colour.
    Ref<Color> fill =
        isHighlighted() ? (highlightedTextColor() ? Ref<Color>(highlightedTextColor()) : Color::whiteColor())
                        : Ref<Color>(textColor());
    context->setFillColor(fill.get());
    if (numberOfLines() == 1) {
        float y = rect.origin.y + std::round((rect.size.height - zFont_->leading()) / 2);
        Size size = sizeWithZFont(text(), zFont_.get());
        Ref<ZFont> font = zFont_;
        if (adjustsFontSizeToFitWidth() && minimumFontSize() < zFont_->pointSize()) {
            if (size.width > rect.size.width) {
                // Scales the point size by how far the text is too wide, but not below the
                // minimum: text 200 wide in a rect 150 wide at 20 points gives 15, unless the
                // minimum is higher.
                float shrunk =
                    std::max(rect.size.width / size.width * zFont_->pointSize(), minimumFontSize());
                // Keeps the size at 1 point or more; the negated test also turns a NaN into 1.
                if (!(shrunk > 1)) shrunk = 1;
                font = zFont_->fontWithSize(shrunk);
                size = sizeWithZFont(text(), font.get());
            }
            if (rect.size.width != size.width || zFont_->leading() != size.height) {
                // Align-baselines shifts the text by the ascender difference so both fonts share a
                // baseline; align-centres shifts it by half the leading difference; other modes
                // keep the top.
                if (baselineAdjustment() == platform::BaselineAdjustmentAlignBaselines)
                    y += zFont_->ascender() - font->ascender();
                else if (baselineAdjustment() == platform::BaselineAdjustmentAlignCenters)
                    y += std::round((zFont_->leading() - size.height) / 2);
            }
        }
        // The drawn width never exceeds the rect, and the alignment factor places the remainder; a
        // rect 100 wide with text 60 wide, centred, starts 20 points in.
        float width = std::min(rect.size.width, size.width);
        float x = rect.origin.x + (rect.size.width - width) * factor;
        drawAtPointWithZFont(text(), platform::Point{x, y}, width, font.get(), lineBreakMode());
    } else {
        Size size = sizeWithZFont(text(), zFont_.get(), rect.size, lineBreakMode(), numberOfLines());
        float top = rect.origin.y + std::round((rect.size.height - size.height) / 2);
        drawInRectWithZFont(text(), Rect{{rect.origin.x, top}, {rect.size.width, size.height}}, zFont_.get(),
                            lineBreakMode(), textAlignment(), numberOfLines());
    }
    // Restores the fill colour set above.
    context->restoreGState();
}
