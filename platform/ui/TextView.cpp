/*
 * Draws word-wrapped text inset 8 points, or the grey placeholder while the text is empty, and
 * sets its scroll content to the wrapped height. It edits through the responder calls. The keys
 * insertText, deleteBackward and returnKey all go through change, which is the one place the
 * delegate can refuse an edit and where the text, caret and scroll position are updated.
 * becomeFirstResponder and resignFirstResponder pair the shared keyboard's show and hide.
 * leavingWindow_ is set between willMoveToWindow and didMoveToWindow, and while it is set, ending
 * the edit skips the delegate's refusal.
 */
#include "platform/ui/TextView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Strings.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {
constexpr float kInset = 8; // text from the view's edges
} // namespace

TextView::TextView() = default;
TextView::~TextView() {
    // Gone while editing: the keyboard it brought up goes too, so its notices stay paired.
    if (editing_) Keyboard::sharedKeyboard()->hide();
}

// The defaults are set only after the scroll view's own setup succeeds, so a failed init leaves
// font_ null, which drawRect checks before drawing.
bool TextView::initWithFrame(Rect frame) {
    if (!ScrollView::initWithFrame(frame)) return false;
    font_ = Font::systemFontOfSize(Font::labelFontSize());
    textColor_ = Color::blackColor();
    textAlignment_ = TextAlignmentLeft;
    setBackgroundColor(Color::whiteColor().get());
    return true;
}

void TextView::setText(std::string text) {
    text_ = std::move(text);
    // The caret goes after the last character, counted in UTF-16 units rather than bytes: for "né"
    // (3 bytes) it lands at 2.
    selectedRange_ = Range{utf16Length(text_), 0};
    textChanged();
}

void TextView::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void TextView::setSelectedRange(Range range) {
    // Clamps into the text. With a length of 5, {7,3} becomes {5,0} and {2,10} becomes {2,3}.
    size_t length = utf16Length(text_);
    size_t location = std::min(range.location, length);
    selectedRange_ = Range{location, std::min(range.length, length - location)};
    setNeedsDisplay();
}

void TextView::setFont(Font* font) {
    font_ = font ? Ref<Font>(font) : Font::systemFontOfSize(Font::labelFontSize());
    textChanged();
}

void TextView::setTextColor(Color* color) {
    textColor_ = color ? Ref<Color>(color) : Color::blackColor();
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment) {
    textAlignment_ = alignment;
    setNeedsDisplay();
}

void TextView::setEditable(bool editable) {
    editable_ = editable;
    if (!editable && editing_) resignFirstResponder();
}

// A change of text or font can change the wrapped height, so both the content size (layout) and
// the drawing are redone.
void TextView::textChanged() {
    setNeedsLayout();
    setNeedsDisplay();
}

Size TextView::textSize() const {
    // The width is held at 0 or more, so a view narrower than both insets never asks for a
    // negative wrap width.
    float width = std::max(0.0f, bounds().size.width - 2 * kInset);
    return sizeWithFont(text_, font_.get(), Size{width, kTextUnlimited}, LineBreakModeWordWrap);
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    Size text = textSize();
    // A caret on a new last line needs that line's room too.
    float height = text.height + 2 * kInset;
    if (!text_.empty() && text_.back() == '\n') height += font_->lineHeight();
    setContentSize(Size{bounds().size.width, height});
}

// ---- editing

bool TextView::becomeFirstResponder() {
    // Counting an editing view as a success means a second tap does not ask the delegate again or
    // show the keyboard twice.
    if (editing_) return true;
    if (!editable_ || !window()) return false;
    // Holds a reference so the delegate's calls cannot free the view before this method returns.
    Ref<TextView> keep(this);
    if (Ref<TextViewDelegate> delegate = delegate_.lock()) {
        if (!delegate->textViewShouldBeginEditing(this)) return false;
    }
    // The responder change must succeed before editing_ is set and the keyboard shown, so a
    // refusal leaves no keyboard up.
    if (!ScrollView::becomeFirstResponder()) return false;
    editing_ = true;
    Keyboard::sharedKeyboard()->show();
    setNeedsDisplay();
    if (Ref<TextViewDelegate> delegate = delegate_.lock()) delegate->textViewDidBeginEditing(this);
    return true;
}

bool TextView::resignFirstResponder() {
    Ref<TextView> keep(this);
    // While leaving the window, the delegate gets no chance to refuse, and the edit ends anyway.
    if (editing_ && !leavingWindow_) {
        if (Ref<TextViewDelegate> delegate = delegate_.lock()) {
            if (!delegate->textViewShouldEndEditing(this)) return false;
        }
    }
    if (!ScrollView::resignFirstResponder()) return false;
    // When the view is not editing, the base resign has still run, but there is no keyboard to
    // hide and no notice to send.
    if (!editing_) return true;
    editing_ = false;
    Keyboard::sharedKeyboard()->hide();
    setNeedsDisplay();
    if (Ref<TextViewDelegate> delegate = delegate_.lock()) delegate->textViewDidEndEditing(this);
    return true;
}

void TextView::change(Range range, const std::string& replacement) {
    Ref<TextView> keep(this);
    if (Ref<TextViewDelegate> delegate = delegate_.lock()) {
        if (!delegate->textViewShouldChangeTextInRange(this, range, replacement)) return;
    }
    // The delegate may have changed the text or ended editing meanwhile: the range is checked again.
    if (!editing_ || maxRange(range) > utf16Length(text_)) return;
    // With "abcd", range {1,2} and "X", the text becomes "aXd" and the caret goes to 2.
    text_ = utf16Substring(text_, 0, range.location) + replacement +
            utf16Substring(text_, maxRange(range), utf16Length(text_) - maxRange(range));
    selectedRange_ = Range{range.location + utf16Length(replacement), 0};
    textChanged();
    if (selectedRange_.location == utf16Length(text_)) {
        // Typing at the end keeps the end in sight.
        layoutIfNeeded();
        scrollRectToVisible(Rect{{0, contentSize().height - 1}, {1, 1}}, true);
    }
    if (Ref<TextViewDelegate> delegate = delegate_.lock()) delegate->textViewDidChange(this);
}

void TextView::insertText(const std::string& text) {
    if (!editing_ || text.empty()) return;
    // Clamps the stored selection before it is used as the range to replace.
    setSelectedRange(selectedRange_);
    change(selectedRange_, text);
}

void TextView::deleteBackward() {
    if (!editing_ || text_.empty()) return;
    setSelectedRange(selectedRange_);
    if (selectedRange_.length > 0) return change(selectedRange_, std::string());
    if (selectedRange_.location == 0) return;
    // The last character before the caret, stepping back over UTF-8 continuation bytes.
    std::string before = utf16Substring(text_, 0, selectedRange_.location);
    // For "aé" the bytes are 61 C3 A9. start steps back from A9 (a continuation byte) to C3, and
    // that 1 UTF-16 unit is removed as {location-1, 1}. A 4-byte emoji removes 2 units.
    size_t start = before.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(before[start]) & 0xC0) == 0x80)
        --start;
    size_t units = utf16Length(std::string_view(before).substr(start));
    change(Range{selectedRange_.location - units, units}, std::string());
}

void TextView::returnKey() {
    // With enablesReturnKeyAutomatically set, return does nothing while the text is empty.
    if (!editing_ || !returnKeyEnabled(text_.empty())) return;
    insertText("\n");
}

void TextView::willMoveToWindow(Window* window) {
    ScrollView::willMoveToWindow(window);
    // The flag is set only when the window is going away (null). A resign that happens before
    // didMoveToWindow then ends editing without the delegate.
    leavingWindow_ = !window;
}

void TextView::didMoveToWindow() {
    // Cleared before the base call, so anything the base runs on arrival sees a view that is no
    // longer leaving.
    leavingWindow_ = false;
    ScrollView::didMoveToWindow();
}

void TextView::touchTapped(Point) {
    if (editable_) becomeFirstResponder();
}

void TextView::drawRect(Rect) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc || !font_) return;
    Rect b = bounds();
    float width = std::max(0.0f, b.size.width - 2 * kInset);
    // The content scrolls with the bounds' origin: the text starts at the content's top.
    Rect textRect{{kInset, kInset}, {width, std::max(contentSize().height, b.size.height)}};
    if (text_.empty()) {
        gc->setFillColor(0.7f, 0.7f, 0.7f, 1);
        gc->drawText(placeholder_, textRect, font_.get(), LineBreakModeWordWrap, textAlignment_);
    } else {
        gc->setFillColor(textColor_.get());
        gc->drawText(text_, textRect, font_.get(), LineBreakModeWordWrap, textAlignment_);
    }
    if (!editing_) return;
    // The caret after the last character.
    TextLayout layout =
        TextLayout::wrapped(text_, font_.get(), Size{width, kTextUnlimited}, LineBreakModeWordWrap);
    float lineHeight = font_->lineHeight();
    size_t lines = layout.lines().size();
    float x = kInset, y = kInset;
    // A trailing newline starts a line that the layout does not count. With 2 laid-out lines the
    // caret sits at the inset, 2 line heights down. Otherwise it follows the last line's width, 1
    // line height down.
    if (!text_.empty() && text_.back() == '\n') {
        y += lines * lineHeight;
    } else if (lines > 0) {
        x += layout.lines().back().width;
        y += (lines - 1) * lineHeight;
    }
    gc->setFillColor(0.26f, 0.42f, 0.95f, 1);
    // A 2-point bar, the height of one line, one point right of the rounded end.
    gc->fillRect(Rect{{std::round(x) + 1, y}, {2, lineHeight}});
}

} // namespace platform
