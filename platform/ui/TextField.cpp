/*
 * Keeps a one-line field's text, editing state and side views, and draws it. Editing follows
 * first-responder status: becoming first responder sets `editing_`, shows the keyboard and sends
 * the begin events, and resigning undoes this in the same order. Every key goes through `change`,
 * which asks the delegate and then checks the range again before splicing the text by UTF-16
 * units. Window moves share two flags with the responder methods: `becomesFirstResponderInWindow_`
 * holds a begin asked for outside a window until `didMoveToWindow`, and `leavingWindow_` lets
 * `resignFirstResponder` skip the delegate. `drawRect` paints the border, the text or placeholder,
 * the caret and the clear button.
 */
#include "platform/ui/TextField.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Strings.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Text.h"
#include "platform/ui/Touch.h"

namespace platform {

TextField::TextField() = default;
TextField::~TextField() {
    // Gone while editing: the keyboard it brought up goes too, so its notices stay paired.
    if (editing_) Keyboard::sharedKeyboard()->hide();
}

namespace {
// Side of the square clear button; `textRectForBounds` keeps this plus 8 points free on the right
// while the button shows, and `clearButtonRect` puts it 4 points from the right edge.
constexpr float kClearButtonSide = 19;
constexpr float kInset = 7; // text from the border's sides
} // namespace

// These defaults match what `setFont(nullptr)` and `setTextColor(nullptr)` restore.
bool TextField::initWithFrame(Rect frame) {
    if (!Control::initWithFrame(frame)) return false;
    font_ = Font::systemFontOfSize(Font::labelFontSize());
    textColor_ = Color::blackColor();
    textAlignment_ = TextAlignmentLeft;
    return true;
}

// Setting the text from code redraws only on a real change, and it neither asks the delegate nor
// sends the editing-changed event.
void TextField::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    setNeedsDisplay();
}

void TextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setFont(Font* font) {
    font_ = font ? Ref<Font>(font) : Font::systemFontOfSize(Font::labelFontSize());
    setNeedsDisplay();
}

void TextField::setTextColor(Color* color) {
    textColor_ = color ? Ref<Color>(color) : Color::blackColor();
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) {
    textAlignment_ = alignment;
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style) {
    borderStyle_ = style;
    setNeedsDisplay();
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
    clearButtonMode_ = mode;
    setNeedsDisplay();
}

// ---- editing

bool TextField::becomeFirstResponder() {
    // A field with no window that could become first responder records the request, and
    // `didMoveToWindow` retries it; the delegate is asked only when a window is present.
    if (editing_) return true;
    becomesFirstResponderInWindow_ = !window() && canBecomeFirstResponder();
    // The delegate and the action targets run arbitrary code that may drop the last reference to
    // this field, so it is held until the method returns.
    Ref<TextField> keep(this);
    if (window() && canBecomeFirstResponder()) {
        if (Ref<TextFieldDelegate> delegate = delegate_.lock()) {
            if (!delegate->textFieldShouldBeginEditing(this)) return false;
        }
    }
    if (!Control::becomeFirstResponder()) return false;
    editing_ = true;
    Keyboard::sharedKeyboard()->show();
    // Clearing on begin changes `text_` directly: the delegate is not asked and no editing-changed
    // event is sent.
    if (clearsOnBeginEditing_) text_.clear();
    // The side views and the clear button depend on `editing_`, so they are updated after it
    // changes.
    updateLeftView();
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventEditingDidBegin);
    if (Ref<TextFieldDelegate> delegate = delegate_.lock()) delegate->textFieldDidBeginEditing(this);
    return true;
}

bool TextField::resignFirstResponder() {
    // Any resign cancels a begin that is waiting for a window.
    becomesFirstResponderInWindow_ = false;
    Ref<TextField> keep(this);
    if (editing_ && !leavingWindow_) {
        if (Ref<TextFieldDelegate> delegate = delegate_.lock()) {
            if (!delegate->textFieldShouldEndEditing(this)) return false;
        }
    }
    if (!Control::resignFirstResponder()) return false;
    // When the base class resigns a field that was not editing, this answers true without sending
    // any end events.
    if (!editing_) return true;
    editing_ = false;
    Keyboard::sharedKeyboard()->hide();
    updateLeftView();
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventEditingDidEnd);
    if (Ref<TextFieldDelegate> delegate = delegate_.lock()) delegate->textFieldDidEndEditing(this);
    return true;
}

void TextField::change(Range range, const std::string& replacement) {
    Ref<TextField> keep(this);
    if (Ref<TextFieldDelegate> delegate = delegate_.lock()) {
        if (!delegate->textFieldShouldChangeCharactersInRange(this, range, replacement)) return;
    }
    // The delegate may have changed the text or ended editing meanwhile: the range is checked again. A
    // key typed at the end still goes at the end of whatever the delegate left.
    size_t length = utf16Length(text_);
    // Example: the text is "ab" and a key sends {2, 0}. The delegate shortens the text to "a", so
    // the location is clamped to 1 and the key is appended. A non-empty range that now runs past
    // the end is dropped.
    if (range.length == 0 && range.location > length) range.location = length;
    if (!editing_ || maxRange(range) > length) return;
    // Locations and lengths count UTF-16 units, so a character outside the BMP spans two of them.
    text_ = utf16Substring(text_, 0, range.location) + replacement +
            utf16Substring(text_, maxRange(range), length - maxRange(range));
    changed();
}

// Used by key changes and by the clear button; both redraw and send the editing-changed event.
void TextField::changed() {
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventEditingChanged);
}

void TextField::insertText(const std::string& text) {
    if (!editing_ || text.empty()) return;
    // Typed text always goes at the end, as an empty range at the current UTF-16 length.
    change(Range{utf16Length(text_), 0}, text);
}

void TextField::deleteBackward() {
    if (!editing_) return;
    if (text_.empty()) {
        Ref<TextField> keep(this);
        if (Ref<TextFieldDelegate> delegate = delegate_.lock())
            delegate->textFieldShouldChangeCharactersInRange(this, Range{0, 0}, std::string());
        return;
    }
    // Example: "aé" is the bytes 61 C3 A9. Index 2 (A9) is a continuation byte, so `end` steps
    // back to 1 (C3). "é" is 1 UTF-16 unit, which gives the range {1, 1}. A four-byte character
    // gives 2 units.
    size_t end = text_.size() - 1;
    // Step back over UTF-8 continuation bytes to the start of the last character.
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80)
        --end;
    size_t units = utf16Length(std::string_view(text_).substr(end));
    change(Range{utf16Length(text_) - units, units}, std::string());
}

void TextField::returnKey() {
    // `returnKeyEnabled`, given whether the text is empty, decides whether the key does anything.
    if (!editing_ || !returnKeyEnabled(text_.empty())) return;
    Ref<TextField> keep(this);
    if (Ref<TextFieldDelegate> delegate = delegate_.lock()) {
        if (!delegate->textFieldShouldReturn(this)) return;
    }
    sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
}

void TextField::setLeftView(View* view) {
    if (view == leftView_.get()) return;
    // The old view is removed only while it is still this field's subview, so a view that has
    // since moved to another superview stays there.
    if (leftView_ && leftView_->superview() == this) leftView_->removeFromSuperview();
    leftView_.reset(view);
    if (leftView_) addSubview(leftView_.get());
    updateLeftView();
    setNeedsDisplay();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
    leftViewMode_ = mode;
    updateLeftView();
    setNeedsDisplay();
}

void TextField::setRightView(View* view) {
    if (view == rightView_.get()) return;
    if (rightView_ && rightView_->superview() == this) rightView_->removeFromSuperview();
    rightView_.reset(view);
    if (rightView_) addSubview(rightView_.get());
    updateLeftView();
    setNeedsDisplay();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
    rightViewMode_ = mode;
    updateLeftView();
    setNeedsDisplay();
}

// With no view there is nothing to show; `Never`, and any value outside the cases, answers false.
bool TextField::sideViewVisible(View* view, TextFieldViewMode mode) const {
    if (!view) return false;
    switch (mode) {
    case TextFieldViewMode::Always:
        return true;
    case TextFieldViewMode::WhileEditing:
        return editing_;
    case TextFieldViewMode::UnlessEditing:
        return !editing_;
    case TextFieldViewMode::Never:
        break;
    }
    return false;
}

bool TextField::isLeftViewVisible() const {
    return sideViewVisible(leftView_.get(), leftViewMode_);
}

bool TextField::isRightViewVisible() const {
    return sideViewVisible(rightView_.get(), rightViewMode_);
}

// Each side view keeps its own size; only its position and hidden state follow the bounds and the
// current mode.
void TextField::updateLeftView() {
    if (leftView_) {
        leftView_->setHidden(!isLeftViewVisible());
        leftView_->setFrame(leftViewRectForBounds(bounds()));
    }
    if (rightView_) {
        rightView_->setHidden(!isRightViewVisible());
        rightView_->setFrame(rightViewRectForBounds(bounds()));
    }
}

Rect TextField::leftViewRectForBounds(Rect b) const {
    if (!leftView_) return Rect{};
    Size size = leftView_->frame().size;
    // Example: with bounds 31 points tall and a view 20 points tall, y is round(5.5) = 6 below the
    // top.
    return Rect{{b.origin.x, b.origin.y + std::round((b.size.height - size.height) / 2)}, size};
}

Rect TextField::rightViewRectForBounds(Rect b) const {
    if (!rightView_) return Rect{};
    Size size = rightView_->frame().size;
    return Rect{{rectMaxX(b) - size.width, b.origin.y + std::round((b.size.height - size.height) / 2)}, size};
}

float TextField::lineTop(Rect textRect, float lineHeight) const {
    switch (contentVerticalAlignment()) {
    case ControlContentVerticalAlignment::Top:
        return textRect.origin.y;
    case ControlContentVerticalAlignment::Bottom:
        return rectMaxY(textRect) - lineHeight;
    case ControlContentVerticalAlignment::Center:
    case ControlContentVerticalAlignment::Fill:
        break;
    }
    // `Center` and `Fill` both centre the line, rounded to whole points in the same way as the
    // side views.
    return textRect.origin.y + std::round((textRect.size.height - lineHeight) / 2);
}

Rect TextField::textRectForBounds(Rect b) const {
    float inset = borderStyle_ == TextBorderStyle::None ? 0 : kInset;
    // The text starts at the left view's right edge, taken from its current frame, or at the inset
    // if that is larger.
    float left = isLeftViewVisible() ? std::max(inset, rectMaxX(leftView_->frame())) : inset;
    // While the clear button shows it replaces the inset, even with no border. Example: bounds 200
    // wide, rounded border, button shown and no side views: left 7, right 27, width 166.
    float right = isClearButtonVisible() ? kClearButtonSide + 8 : inset;
    if (isRightViewVisible()) right = std::max(right, rectMaxX(b) - rightView_->frame().origin.x);
    return Rect{{b.origin.x + left, b.origin.y},
                {std::max(0.0f, b.size.width - left - right), b.size.height}};
}

void TextField::layoutSubviews() {
    Control::layoutSubviews();
    updateLeftView();
}

bool TextField::isClearButtonVisible() const {
    // An empty field never shows the button, whatever its mode.
    if (text_.empty()) return false;
    switch (clearButtonMode_) {
    case TextFieldViewMode::Always:
        return true;
    case TextFieldViewMode::WhileEditing:
        return editing_;
    case TextFieldViewMode::UnlessEditing:
        return !editing_;
    case TextFieldViewMode::Never:
        break;
    }
    return false;
}

Rect TextField::clearButtonRect() const {
    Rect b = bounds();
    return Rect{
        {rectMaxX(b) - kClearButtonSide - 4, b.origin.y + std::round((b.size.height - kClearButtonSide) / 2)},
        {kClearButtonSide, kClearButtonSide}};
}

void TextField::touchesEnded(const TouchSet& touches, Event* event) {
    Ref<TextField> keep(this);
    // Whether the touch ended inside a tracked touch is read before the touch is passed to the
    // base class.
    bool inside = isTracking() && touchIsInside(touches);
    Control::touchesEnded(touches, event);
    if (!inside || !isEnabled()) return;
    Touch* touch = touches.anyObject();
    if (editing_ && isClearButtonVisible() && touch &&
        rectContainsPoint(rectInset(clearButtonRect(), -6, -6), touch->locationInView(this))) {
        if (Ref<TextFieldDelegate> delegate = delegate_.lock()) {
            if (!delegate->textFieldShouldClear(this)) return;
        }
        // The delegate may have ended editing while it was asked, so editing is checked again
        // before clearing.
        if (!editing_) return;
        text_.clear();
        changed();
        return;
    }
    // Any other tap inside, and a tap on the button while not editing, starts editing.
    becomeFirstResponder();
}

void TextField::willMoveToWindow(Window* window) {
    Control::willMoveToWindow(window);
    // Leaving the window ends editing; the delegate cannot keep a field out of any window editing.
    leavingWindow_ = !window;
}

void TextField::didMoveToWindow() {
    // The flag is cleared before anything else runs, so later resigns ask the delegate again.
    leavingWindow_ = false;
    Control::didMoveToWindow();
    if (becomesFirstResponderInWindow_ && window()) becomeFirstResponder();
}

void TextField::drawRect(Rect) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    Rect b = bounds();
    switch (borderStyle_) {
    case TextBorderStyle::None:
        break;
    case TextBorderStyle::Line:
        gc->setLineWidth(1);
        gc->setStrokeColor(0, 0, 0, 1);
        // A 1-point line inset by half a point lies along pixel centres inside the bounds.
        gc->strokeRect(rectInset(b, 0.5f, 0.5f));
        break;
    case TextBorderStyle::Bezel:
        gc->setFillColor(Color::whiteColor().get());
        gc->fillRect(b);
        gc->setLineWidth(1);
        gc->setStrokeColor(0.45f, 0.45f, 0.45f, 1);
        gc->strokeRect(rectInset(b, 0.5f, 0.5f));
        gc->setStrokeColor(0.75f, 0.75f, 0.75f, 1);
        gc->strokeRect(rectInset(b, 1.5f, 1.5f));
        break;
    case TextBorderStyle::RoundedRect:
        gc->beginPath();
        gc->addRoundedRect(rectInset(b, 0.5f, 0.5f), 6);
        gc->setFillColor(Color::whiteColor().get());
        gc->fillPath();
        gc->beginPath();
        gc->addRoundedRect(rectInset(b, 0.5f, 0.5f), 6);
        gc->setLineWidth(1);
        gc->setStrokeColor(0.55f, 0.58f, 0.62f, 1);
        gc->strokePath();
        break;
    }
    // The placeholder shows whenever the text is empty, including while editing.
    bool showPlaceholder = text_.empty();
    Rect textRect = showPlaceholder ? placeholderRectForBounds(b)
                    : editing_      ? editingRectForBounds(b)
                                    : textRectForBounds(b);
    // Secure entry shows a dot for each character, and measures the caret by the dots.
    std::string secret;
    // One dot for each UTF-8 lead byte, that is one per code point: "aé" gives two dots.
    if (secureTextEntry())
        for (char c : text_)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) secret += "\u2022";
    const std::string& content = secureTextEntry() ? secret : text_;
    const std::string& shown = showPlaceholder ? placeholder_ : content;
    if (!shown.empty() && font_) {
        float lineHeight = font_->lineHeight();
        Rect line{{textRect.origin.x, lineTop(textRect, lineHeight)}, {textRect.size.width, lineHeight}};
        gc->saveGState();
        gc->clipToRect(textRect);
        if (showPlaceholder)
            gc->setFillColor(0.7f, 0.7f, 0.7f, 1);
        else
            gc->setFillColor(textColor_.get());
        // While editing, the end of a long text stays in sight.
        LineBreakMode mode = editing_ ? LineBreakModeHeadTruncation : LineBreakModeTailTruncation;
        gc->drawText(shown, line, font_.get(), mode, textAlignment_);
        gc->restoreGState();
    }
    if (editing_ && !showPlaceholder) {
        // The caret after the text.
        Size size = sizeWithFont(content, font_.get(), textRect.size.width, LineBreakModeHeadTruncation);
        // Example: text rect at x 7, width 166, text 40 wide: the caret goes at 48. With left
        // alignment the caret is clamped to the rect; with centre it is placed from the middle by
        // half the width; with right it is placed just past the right edge.
        float x = textRect.origin.x + std::min(size.width, textRect.size.width) + 1;
        if (textAlignment_ == TextAlignmentCenter) x = rectMidX(textRect) + size.width / 2 + 1;
        if (textAlignment_ == TextAlignmentRight) x = rectMaxX(textRect) + 1;
        float h = font_->lineHeight();
        gc->setFillColor(0.26f, 0.42f, 0.95f, 1);
        gc->fillRect(Rect{{std::round(x), lineTop(textRect, h)}, {2, h}});
    } else if (editing_ && font_) {
        float h = font_->lineHeight();
        gc->setFillColor(0.26f, 0.42f, 0.95f, 1);
        gc->fillRect(Rect{{textRect.origin.x, lineTop(textRect, h)}, {2, h}});
    }
    if (isClearButtonVisible()) {
        Rect c = clearButtonRect();
        gc->setFillColor(0.7f, 0.7f, 0.72f, 1);
        gc->fillEllipseInRect(c);
        gc->setLineWidth(2);
        gc->setStrokeColor(1, 1, 1, 1);
        // The white cross keeps a 6-point margin inside the 19-point circle.
        float m = 6;
        gc->beginPath();
        gc->moveToPoint(c.origin.x + m, c.origin.y + m);
        gc->addLineToPoint(rectMaxX(c) - m, rectMaxY(c) - m);
        gc->moveToPoint(rectMaxX(c) - m, c.origin.y + m);
        gc->addLineToPoint(c.origin.x + m, rectMaxY(c) - m);
        gc->strokePath();
    }
}

} // namespace platform
