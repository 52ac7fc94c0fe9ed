/*
 * Edits text in a single-line TextField until the text needs more than one line, then switches to
 * a TTTextView, and back when it fits on one line again. Both views report to internal_, which is
 * given this editor and the client delegate. Attribute and trait setters update both views, while
 * text() and the responder calls go to whichever view is visible. With autoresizing on,
 * constrainToText measures the text, picks the view and, unless the delegate vetoes, changes the
 * frame by the height difference. A switch between views ignores begin and end editing until the
 * next run-loop turn.
 */
#include "uitoolkit/ui/TTTextEditor.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "uitoolkit/network/TTGlobalCore.h"

using platform::make;
using platform::Rect;
using platform::Ref;
using platform::Size;

TTTextEditor::~TTTextEditor() = default;

bool TTTextEditor::initWithFrame(Rect frame) {
    if (!TTView::initWithFrame(frame)) return false;
    internal_ = make<TTTextEditorInternal>();
    internal_->initWithTextEditor(this);
    // Autoresizing is on by default. The text view is made only on the first switch to multi-line.
    autoresizesToText_ = true;
    textField_ = make<platform::TextField>();
    textField_->initWithFrame(platform::RectZero);
    textField_->setDelegate(internal_.get());
    addSubview(textField_.get());
    return true;
}

// ---- text attributes and traits

void TTTextEditor::setTextColor(platform::Color* color) {
    textField_->setTextColor(color);
    // createTextView copies the field's attributes when it makes the view, so the setters touch
    // textView_ only once it exists.
    if (textView_) textView_->setTextColor(color);
}

void TTTextEditor::setFont(platform::Font* font) {
    textField_->setFont(font);
    if (textView_) textView_->setFont(font);
}

void TTTextEditor::setPlaceholder(const std::string& placeholder) {
    textField_->setPlaceholder(placeholder);
    if (textView_) textView_->setPlaceholder(placeholder);
}

void TTTextEditor::setTextInputTraits(const platform::TextInputTraits& traits) {
    textField_->setTextInputTraits(traits);
    if (textView_) textView_->setTextInputTraits(traits);
}

void TTTextEditor::setSecureTextEntry(bool secure) {
    // Each trait setter reads the current traits, changes one field and writes the whole set back
    // to both views.
    platform::TextInputTraits traits = textInputTraits();
    traits.secureTextEntry = secure;
    setTextInputTraits(traits);
}

void TTTextEditor::setReturnKeyType(platform::ReturnKeyType type) {
    platform::TextInputTraits traits = textInputTraits();
    traits.returnKeyType = type;
    setTextInputTraits(traits);
}

void TTTextEditor::setKeyboardType(platform::KeyboardType type) {
    platform::TextInputTraits traits = textInputTraits();
    traits.keyboardType = type;
    setTextInputTraits(traits);
}

void TTTextEditor::setKeyboardAppearance(platform::KeyboardAppearance appearance) {
    platform::TextInputTraits traits = textInputTraits();
    traits.keyboardAppearance = appearance;
    setTextInputTraits(traits);
}

void TTTextEditor::setEnablesReturnKeyAutomatically(bool enables) {
    platform::TextInputTraits traits = textInputTraits();
    traits.enablesReturnKeyAutomatically = enables;
    setTextInputTraits(traits);
}

void TTTextEditor::setAutocorrectionType(platform::TextAutocorrectionType type) {
    platform::TextInputTraits traits = textInputTraits();
    traits.autocorrectionType = type;
    setTextInputTraits(traits);
}

void TTTextEditor::setAutocapitalizationType(platform::TextAutocapitalizationType type) {
    platform::TextInputTraits traits = textInputTraits();
    traits.autocapitalizationType = type;
    setTextInputTraits(traits);
}

// ---- text and state

platform::View* TTTextEditor::activeTextField() const {
    // The text view counts as active only while it is shown.
    if (textView_ && !textView_->isHidden()) return textView_.get();
    return textField_.get();
}

const std::string& TTTextEditor::text() const {
    if (textView_ && !textView_->isHidden()) return textView_->text();
    return textField_->text();
}

void TTTextEditor::setText(const std::string& text) {
    // Both views get the text so either one can be shown next.
    if (textView_) textView_->setText(text);
    textField_->setText(text);
    if (autoresizesToText_) constrainToText();
}

void TTTextEditor::setAutoresizesToText(bool autoresizes) {
    autoresizesToText_ = autoresizes;
    if (textView_) textView_->setAutoresizesToText(autoresizes);
}

void TTTextEditor::setDelegate(TTTextEditorDelegate* delegate) {
    delegate_ = delegate;
    internal_->setDelegate(delegate);
}

bool TTTextEditor::becomeFirstResponder() {
    return activeTextField()->becomeFirstResponder();
}

bool TTTextEditor::resignFirstResponder() {
    return activeTextField()->resignFirstResponder();
}

// ---- measuring and fitting

float TTTextEditor::heightThatFits(bool* overflowed, int* numberOfLines) const {
    platform::Font* font = this->font();
    float lineHeight = font->ttLineHeight();
    // A zero maximum means no upper limit, as the checks below show.
    float minHeight = lineHeight * static_cast<float>(minNumberOfLines_);
    float maxHeight = lineHeight * static_cast<float>(maxNumberOfLines_);
    const std::string& text = textField_->isHidden() && textView_ ? textView_->text() : textField_->text();
    // The measuring width is the bounds width minus 31.
    float width = bounds().size.width - 31;
    bool endsInLineFeed = !text.empty() && text.back() == '\n';
    // The platform's measurement counts the empty line after a final line feed; that line is added below,
    // once, so it is measured without it.
    std::string_view measured = text;
    if (endsInLineFeed) measured.remove_suffix(1);
    if (measured.empty()) measured = "M"; // an empty line is as high as any
    float h = platform::sizeWithFont(measured, font, Size{std::max(0.0f, width), platform::kTextUnlimited},
                                     platform::LineBreakModeWordWrap)
                  .height;
    // Example with 20-point lines: "hi\n" measures "hi" at 20 and adds 20 for the final line feed,
    // giving 40 and 2 lines. The method then returns 58.
    if (endsInLineFeed) h += lineHeight;
    if (showsExtraLine_) h += lineHeight;
    // overflowed and numberOfLines use the height before clamping, so all lines are counted even
    // past the maximum.
    if (overflowed) *overflowed = maxHeight != 0 && h > maxHeight;
    if (numberOfLines) *numberOfLines = lineHeight > 0 ? static_cast<int>(std::floor(h / lineHeight)) : 0;
    if (h < minHeight) h = minHeight;
    if (maxHeight != 0 && h > maxHeight) h = maxHeight;
    // The 18-point padding is added after clamping.
    return h + 18;
}

Size TTTextEditor::sizeThatFits(Size size) const {
    return Size{size.width, heightThatFits(nullptr, nullptr)};
}

void TTTextEditor::constrainToText() {
    Ref<TTTextEditor> keep(this);
    float oldHeight = frame().size.height;
    int lines = 0;
    float newHeight = heightThatFits(&overflowed_, &lines);
    // More than one line moves to the text view; exactly one line, while the text view is shown,
    // moves back. Zero lines switches nothing.
    if (lines > 1 && !textField_->isHidden()) {
        switchToTextView("");
    } else if (lines == 1 && textField_->isHidden()) {
        switchToTextField();
    }
    if (textView_) {
        // The text view scrolls only while the text overflows the maximum height.
        textView_->setOverflowed(overflowed_);
        textView_->setScrollEnabled(overflowed_);
    }
    float difference = newHeight - oldHeight;
    // An editor whose frame still has zero height is left for sizeToFit to size.
    if (oldHeight == 0 || difference == 0) return;
    if (Ref<TTTextEditorDelegate> delegate = delegate_.lock()) {
        // The delegate can veto the resize; with no delegate the resize goes ahead.
        if (!delegate->textEditorShouldResizeBy(this, difference)) return;
    }
    // Contracting by the negative difference makes the frame taller: a change from 38 to 58
    // contracts by -20.
    setFrame(TTRectContract(frame(), 0, -difference));
}

void TTTextEditor::createTextView() {
    if (textView_) return;
    textView_ = make<TTTextView>();
    textView_->initWithFrame(platform::RectZero);
    textView_->setDelegate(internal_.get());
    textView_->setEditable(true);
    textView_->setBackgroundColor(platform::Color::clearColor().get());
    textView_->setScrollsToTop(false);
    textView_->setShowsHorizontalScrollIndicator(false);
    textView_->setContentInset(platform::EdgeInsets{-6, 0, -6, 0});
    textView_->setFont(textField_->font());
    textView_->setTextColor(textField_->textColor());
    textView_->setPlaceholder(textField_->placeholder());
    textView_->setTextInputTraits(textField_->textInputTraits());
    textView_->setAutoresizesToText(autoresizesToText_);
    addSubview(textView_.get());
    setNeedsLayout();
}

// internal_ ignores begin and end editing during the focus change below. A zero-delay perform runs
// stopIgnoringBeginAndEnd on the next run-loop turn to turn this off.
void TTTextEditor::ignoreBeginAndEndUntilNextTurn() {
    internal_->setIgnoreBeginAndEnd(true);
    platform::performSelectorAfterDelay(this, SEL(TTTextEditor, stopIgnoringBeginAndEnd), 0);
}

void TTTextEditor::switchToTextView(const std::string& suffix) {
    createTextView();
    textField_->setHidden(true);
    textView_->setHidden(false);
    // didChangeText passes "\n" when a line was inserted; constrainToText passes nothing.
    textView_->setText(textField_->text() + suffix);
    ignoreBeginAndEndUntilNextTurn();
    textView_->becomeFirstResponder();
}

void TTTextEditor::switchToTextField() {
    textField_->setHidden(false);
    textView_->setHidden(true);
    // Reached only while the field is hidden, which happens only after switchToTextView has made
    // textView_.
    textField_->setText(textView_->text());
    ignoreBeginAndEndUntilNextTurn();
    textField_->becomeFirstResponder();
}

void TTTextEditor::didChangeText(bool insertedLine) {
    Ref<TTTextEditor> keep(this);
    // An inserted line switches to the text view first. The resize that follows then measures the
    // text with its added line.
    if (insertedLine) switchToTextView("\n");
    if (autoresizesToText_) constrainToText();
}

void TTTextEditor::stopIgnoringBeginAndEnd() {
    internal_->setIgnoreBeginAndEnd(false);
}

// ---- placing

void TTTextEditor::scrollContainerToCursor(platform::ScrollView* container) {
    if (!container || !textView_ || textView_->text().empty()) return;
    Size content = container->contentSize();
    if (content.height > container->bounds().size.height) {
        // When the content is taller than the container, it scrolls to the bottom only if the
        // caret is at the end of the text, measured in UTF-16 units; otherwise it scrolls to the
        // top.
        if (textView_->selectedRange().location == platform::utf16Length(textView_->text()))
            container->scrollRectToVisible(Rect{{0, content.height - 1}, {1, 1}}, false);
    } else {
        container->scrollRectToVisible(Rect{{0, 0}, {1, 1}}, false);
    }
}

void TTTextEditor::layoutSubviews() {
    TTView::layoutSubviews();
    Size size = bounds().size;
    // Both views start 9 points down and are 14 points shorter than the editor. The text view is
    // 16 points narrower and the field starts at x = 9, 25 points narrower; sizes are clamped at
    // zero.
    float height = std::max(0.0f, size.height - 14);
    if (textView_) textView_->setFrame(Rect{{0, 9}, {std::max(0.0f, size.width - 16), height}});
    textField_->setFrame(Rect{{9, 9}, {std::max(0.0f, size.width - 25), height}});
}
