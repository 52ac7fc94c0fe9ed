/*
 * Implements the label. Text and font changes mark the view for redisplay. Measuring and drawing
 * both build a style context with the label as delegate and hand it to the style chain, which gets
 * the label's text through textForLayerWithStyle.
 */
#include "uitoolkit/ui/TTLabel.h"

#include <utility>

#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/style/TTStyleContext.h"

using platform::Rect;
using platform::Ref;
using platform::Size;

TTLabel::~TTLabel() = default;

bool TTLabel::initWithText(std::string text) {
    if (!initWithFrame(Rect{})) return false;
    setText(std::move(text));
    return true;
}

void TTLabel::setText(std::string text) {
    // Equal text returns early, so setting the same string again causes no redisplay.
    if (text == text_) return;
    text_ = std::move(text);
    setNeedsDisplay();
}

platform::Font* TTLabel::font() {
    // Adopts the sheet's font only when the global sheet is a TTDefaultStyleSheet. Any other sheet
    // leaves font_ null, so the next call looks again.
    if (!font_)
        if (auto* sheet = dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet()))
            font_ = sheet->font();
    return font_.get();
}

void TTLabel::setFont(platform::Font* font) {
    if (font == font_.get()) return;
    font_.reset(font);
    setNeedsDisplay();
}

std::string TTLabel::textForLayerWithStyle(TTStyle*) {
    return text_;
}

Size TTLabel::sizeThatFits(Size size) const {
    if (!style()) return Size{};
    Ref<TTStyleContext> context = platform::make<TTStyleContext>();
    context->setDelegate(const_cast<TTLabel*>(this));
    context->setFont(font_.get());
    // One rectangle serves as both frame and content frame, so the chain measures against the
    // whole offered size.
    Rect frame{platform::Point{0, 0}, size};
    context->setFrame(frame);
    context->setContentFrame(frame);
    return style()->addToSize(Size{}, context.get());
}

void TTLabel::drawRect(Rect) {
    Rect bounds = this->bounds();
    if (!style()) {
        drawContent(bounds);
        return;
    }
    Ref<TTStyleContext> context = platform::make<TTStyleContext>();
    context->setDelegate(this);
    context->setFrame(bounds);
    context->setContentFrame(bounds);
    context->setFont(font_.get());
    // The chain may lose its holder while it draws (a style sheet reloading, say).
    Ref<TTStyle> style(this->style());
    style->draw(context.get());
    // The view's own drawContent runs only when no style in the chain reported drawing the
    // content.
    if (!context->didDrawContent()) drawContent(bounds);
}
