/*
 * Shows a TTStyledText wrapped to the label's width minus its insets, acting as the text's
 * delegate so the text's redraw requests reach the view. A touch highlights the box frame under it
 * by swapping in the sheet's style for that frame. On release, when no TTStyledTextLabelHost
 * encloses the label, it opens the link or button URL or runs the element's default action.
 * Accessibility elements are built lazily from the node tree, one per link and one per line of
 * text, and are dropped whenever the text changes.
 */
#include "uitoolkit/ui/TTStyledTextLabel.h"

#include <algorithm>

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Touch.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/style/TTStyledButtonNode.h"
#include "uitoolkit/style/TTStyledInlineFrame.h"
#include "uitoolkit/style/TTStyledLinkNode.h"
#include "uitoolkit/style/TTStyledTextFrame.h"
#include "uitoolkit/style/TTStyledTextNode.h"
#include "uitoolkit/ui/TTNavigator.h"
#include "uitoolkit/ui/TTViewAdditions.h"

namespace {

TTDefaultStyleSheet* defaultSheet() {
    // Null when the global style sheet is not a TTDefaultStyleSheet; callers then keep their
    // defaults.
    return dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet());
}

// The style name a frame is highlighted by: its element's class name, links falling back to "linkText:".
// Empty when the frame cannot be highlighted.
std::string highlightStyleName(TTStyledBoxFrame* frame) {
    TTStyledElement* element = frame->element();
    if (!element) return {};
    std::string name = element->styleClassName();
    if (name.empty() && dynamic_cast<TTStyledLinkNode*>(element)) name = "linkText:";
    // A name without ":" has no highlighted state.
    if (name.find(':') == std::string::npos) return {};
    return name;
}

} // namespace

TTStyledTextLabel::~TTStyledTextLabel() {
    // Detaches the text so it no longer calls back into this label.
    if (text_) text_->setDelegate(nullptr);
}

bool TTStyledTextLabel::initWithFrame(platform::Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    if (TTDefaultStyleSheet* sheet = defaultSheet()) {
        font_ = sheet->font();
        setBackgroundColor(sheet->backgroundColor().get());
    }
    setContentMode(platform::ViewContentMode::Redraw);
    return true;
}

void TTStyledTextLabel::setText(TTStyledText* text) {
    if (text == text_.get()) return;
    if (text_) text_->setDelegate(nullptr);
    // The cached accessibility elements describe the old text; clearing the flag lets them be
    // rebuilt on the next request.
    accessibilityElements_.clear();
    accessibilityBuilt_ = false;
    text_.reset(text);
    if (text_) {
        text_->setDelegate(this);
        text_->setFont(font_.get());
    }
    setNeedsLayout();
    setNeedsDisplay();
}

std::string TTStyledTextLabel::html() const {
    return text_ ? text_->description() : std::string();
}

void TTStyledTextLabel::setHtml(std::string_view html) {
    setText(TTStyledText::textFromXHTML(html, false, true).get());
}

void TTStyledTextLabel::setFont(platform::Font* font) {
    if (font == font_.get()) return;
    font_.reset(font);
    if (text_) text_->setFont(font);
    setNeedsLayout();
}

platform::Color* TTStyledTextLabel::textColor() {
    if (!textColor_) {
        // Read lazily from the default sheet; when there is none it stays null and is asked for
        // again on the next call.
        if (TTDefaultStyleSheet* sheet = defaultSheet()) textColor_ = sheet->textColor();
    }
    return textColor_.get();
}

void TTStyledTextLabel::setTextColor(platform::Color* color) {
    if (color == textColor_.get()) return;
    textColor_.reset(color);
    setNeedsDisplay();
}

platform::Color* TTStyledTextLabel::highlightedTextColor() {
    if (!highlightedTextColor_) {
        if (TTDefaultStyleSheet* sheet = defaultSheet())
            highlightedTextColor_ = sheet->highlightedTextColor();
    }
    return highlightedTextColor_.get();
}

TTStyledTextLabelHost* TTStyledTextLabel::host() {
    // The nearest TTStyledTextLabelHost among this view and its ancestors, if any.
    return ancestorOrSelfWithClass<TTStyledTextLabelHost>(this);
}

void TTStyledTextLabel::setHighlightedNode(TTStyledElement* node) {
    if (node == highlightedNode_.get()) return;
    // A non-null node is only recorded, with no restyling; null clears the highlight through
    // setHighlightedFrame.
    if (node) {
        highlightedNode_.reset(node);
    } else {
        setHighlightedFrame(nullptr);
    }
}

void TTStyledTextLabel::setHighlightedFrame(TTStyledBoxFrame* frame) {
    if (frame == highlightedFrame_.get()) return;
    // The frame whose style changes: the new one, or the current one when clearing.
    TTStyledBoxFrame* affected = frame ? frame : highlightedFrame_.get();
    std::string name = highlightStyleName(affected);
    // Frames with no highlight style are ignored outright, so the stored highlight stays as it
    // was.
    if (name.empty()) return;

    TTStyleSheet* sheet = TTStyleSheet::globalStyleSheet();
    if (frame) {
        // Styles the new frame with what the sheet gives for the name and 1, records the frame and
        // its element, and tells the host that this label now holds the highlight.
        platform::Ref<TTStyle> style = sheet->styleWithSelector(name, 1);
        setStyle(style.get(), frame);
        highlightedFrame_.reset(frame);
        highlightedNode_.reset(frame->element());
        if (TTStyledTextLabelHost* table = host()) table->setHighlightedLabel(this);
    } else {
        // Restores the old frame with the sheet's style for the name and 0, forgets it, and tells
        // the host that no label is highlighted.
        platform::Ref<TTStyle> style = sheet->styleWithSelector(name, 0);
        setStyle(style.get(), highlightedFrame_.get());
        highlightedFrame_ = nullptr;
        highlightedNode_ = nullptr;
        if (TTStyledTextLabelHost* table = host()) table->setHighlightedLabel(nullptr);
    }
    setNeedsDisplay();
}

void TTStyledTextLabel::setStyle(TTStyle* style, TTStyledBoxFrame* frame) {
    auto* piece = dynamic_cast<TTStyledInlineFrame*>(frame);
    if (!piece) {
        frame->setStyle(style);
        return;
    }
    // An inline element split over lines is a chain of frames; walking back to its first piece and
    // styling every piece highlights all of it.
    while (piece->inlinePreviousFrame())
        piece = piece->inlinePreviousFrame();
    for (; piece; piece = piece->inlineNextFrame())
        piece->setStyle(style);
}

platform::Size TTStyledTextLabel::sizeThatFits(platform::Size) const {
    auto* self = const_cast<TTStyledTextLabel*>(this);
    // Lays out first so the text has been wrapped to the current width; the cast is needed because
    // that changes state.
    self->layoutIfNeeded();
    float width = text_ ? text_->width() : 0;
    float height = text_ ? text_->height() : 0;
    // Example: text 100 by 40 with insets of 5 all round gives 110 by 50.
    return {width + contentInset_.left + contentInset_.right,
            height + contentInset_.top + contentInset_.bottom};
}

void TTStyledTextLabel::layoutSubviews() {
    View::layoutSubviews();
    float width = ::width(this) - (contentInset_.left + contentInset_.right);
    if (!text_) return;
    // A change of wrapping width drops any highlight before the text is re-wrapped.
    if (text_->width() != width) setHighlightedNode(nullptr);
    text_->setWidth(width);
}

void TTStyledTextLabel::drawRect(platform::Rect rect) {
    if (!text_) return;
    platform::GraphicsContext* context = platform::GraphicsContext::current();
    if (!context) return;
    context->setFillColor(highlighted_ ? highlightedTextColor() : textColor());
    // The fill colour depends on highlighted_, which the text also receives; drawing starts inset
    // from rect's origin.
    text_->drawAtPoint({rect.origin.x + contentInset_.left, rect.origin.y + contentInset_.top}, highlighted_);
}

void TTStyledTextLabel::touchesBegan(const platform::TouchSet& touches, platform::Event* event) {
    // Held so the label outlives anything the highlight change triggers.
    platform::Ref<TTStyledTextLabel> keep(this);
    if (platform::Touch* touch = touches.anyObject(); touch && text_) {
        platform::Point point = touch->locationInView(this);
        // Converted to the text's coordinates, which start inside the insets.
        point.x -= contentInset_.left;
        point.y -= contentInset_.top;
        // A touch that hits no frame leaves any existing highlight as it is.
        if (TTStyledBoxFrame* frame = text_->hitTest(point)) setHighlightedFrame(frame);
    }
    View::touchesBegan(touches, event);
}

void TTStyledTextLabel::touchesEnded(const platform::TouchSet& touches, platform::Event* event) {
    platform::Ref<TTStyledTextLabel> keep(this);
    // Within a host nothing is activated here; the touch is only passed on.
    if (!host() && highlightedNode_) {
        // Held so the node survives both the action and the clearing of the highlight.
        platform::Ref<TTStyledElement> node = highlightedNode_;
        if (auto* link = dynamic_cast<TTStyledLinkNode*>(node.get())) {
            TTOpenURL(link->URL());
        } else if (auto* button = dynamic_cast<TTStyledButtonNode*>(node.get())) {
            TTOpenURL(button->URL());
        } else {
            node->performDefaultAction();
        }
        setHighlightedNode(nullptr);
    }
    View::touchesEnded(touches, event);
}

void TTStyledTextLabel::styledTextNeedsDisplay(TTStyledText*) {
    setNeedsDisplay();
}

void TTStyledTextLabel::copy(platform::Object*) {
    if (!text_ || !text_->rootNode()) return;
    // Copies the root node's outer text as plain text; nothing happens without text.
    platform::Pasteboard::generalPasteboard()->setString(text_->rootNode()->outerText());
}

// ---- accessibility

const std::vector<platform::Ref<platform::AccessibilityElement>>& TTStyledTextLabel::accessibilityElements() {
    if (!accessibilityBuilt_) {
        // Set before building so that a text with no root still counts as built; setText resets
        // it.
        accessibilityBuilt_ = true;
        if (text_ && text_->rootNode()) {
            // Laid out first so each node has frames to measure.
            text_->layoutIfNeeded();
            addAccessibilityElementsForNode(text_->rootNode());
        }
    }
    return accessibilityElements_;
}

int TTStyledTextLabel::accessibilityElementCount() {
    return static_cast<int>(accessibilityElements().size());
}

platform::AccessibilityElement* TTStyledTextLabel::accessibilityElementAtIndex(int index) {
    const auto& elements = accessibilityElements();
    if (index < 0 || static_cast<size_t>(index) >= elements.size()) return nullptr;
    return elements[static_cast<size_t>(index)].get();
}

int TTStyledTextLabel::indexOfAccessibilityElement(const platform::AccessibilityElement* element) {
    const auto& elements = accessibilityElements();
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].get() == element) return static_cast<int>(i);
    // -1 when the element is not one of this label's.
    return -1;
}

TTStyledTextLabel::Edges TTStyledTextLabel::edgesForRect(platform::Rect rect) {
    return {rect.origin.y, rect.origin.x, rect.origin.y + rect.size.height, rect.origin.x + rect.size.width};
}

void TTStyledTextLabel::addElement(platform::Rect frame, unsigned traits, std::string label) {
    // Frames from the text are in the label's space and are offset here by its screen position.
    frame.origin.x += screenViewX(this);
    frame.origin.y += screenViewY(this);
    auto element = platform::make<platform::AccessibilityElement>();
    element->initWithAccessibilityContainer(this);
    element->setAccessibilityFrame(frame);
    element->setAccessibilityTraits(traits);
    element->setAccessibilityLabel(std::move(label));
    accessibilityElements_.push_back(std::move(element));
}

void TTStyledTextLabel::addAccessibilityElementsForNode(TTStyledNode* node) {
    if (auto* link = dynamic_cast<TTStyledLinkNode*>(node)) {
        TTStyledFrame* frame = text_->getFrameForNode(link);
        // A link becomes one element over its frame's bounds, or an empty rect when it has no
        // frame, labelled by its whole text.
        addElement(frame ? frame->bounds() : platform::Rect{}, platform::AccessibilityElement::TraitLink,
                   link->outerText());
    } else if (auto* textNode = dynamic_cast<TTStyledTextNode*>(node)) {
        TTStyledFrame* start = text_->getFrameForNode(textNode);
        // A text node whose first frame is not a text frame gets no element.
        if (!dynamic_cast<TTStyledTextFrame*>(start)) return;
        Edges edges = edgesForRect(start->bounds());
        TTStyledFrame* frame = start->nextFrame();
        // Frames of one run are joined while they stay text frames, and each new line restarts the
        // edges. Example: frames at x 0, 40 and 80 grow one rect, and a following frame at x 0
        // starts another.
        for (; dynamic_cast<TTStyledTextFrame*>(frame); frame = frame->nextFrame()) {
            if (frame->x() <= edges.left) {
                // Back at or left of the run's start: a new line.
                addAccessibilityElementFromFrame(start, frame, edges);
                start = frame;
                edges = edgesForRect(frame->bounds());
            } else {
                edges.right = std::max(edges.right, frame->x() + frame->width());
                edges.bottom = std::max(edges.bottom, frame->y() + frame->height());
            }
        }
        // The last run ends at the first non-text frame or at the end of the chain.
        addAccessibilityElementFromFrame(start, frame, edges);
    } else if (auto* element = dynamic_cast<TTStyledElement*>(node)) {
        // Other elements contribute only through their children; other node kinds add nothing.
        for (TTStyledNode* child = element->firstChild(); child; child = child->nextSibling())
            addAccessibilityElementsForNode(child);
    }
}

void TTStyledTextLabel::addAccessibilityElementFromFrame(TTStyledFrame* frame, TTStyledFrame* toFrame,
                                                         Edges edges) {
    platform::Rect rect{{edges.left, edges.top}, {edges.right - edges.left, edges.bottom - edges.top}};
    // A run of one frame uses its text directly; the cast holds because runs start only at text
    // frames.
    std::string label = frame->nextFrame() == toFrame ? static_cast<TTStyledTextFrame*>(frame)->text()
                                                      : combineTextFromFrame(frame, toFrame);
    addElement(rect, platform::AccessibilityElement::TraitStaticText, std::move(label));
}

std::string TTStyledTextLabel::combineTextFromFrame(TTStyledFrame* from, TTStyledFrame* to) {
    std::string text;
    // Stops at `to` or at the chain's end, skipping frames that are not text.
    for (TTStyledFrame* frame = from; frame && frame != to; frame = frame->nextFrame())
        if (auto* textFrame = dynamic_cast<TTStyledTextFrame*>(frame)) text += textFrame->text();
    return text;
}
