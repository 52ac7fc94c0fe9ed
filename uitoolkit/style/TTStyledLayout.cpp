/*
 * Turns a tree of styled nodes into frames, line by line. layout walks siblings in a loop and
 * recurses only into nested elements. Text is cut into words, each ending at a whitespace
 * character and measured by glyph advances, while x_, lineWidth_, lineHeight_ and height_ track
 * the pen. Styled elements push box frames onto a stack through topFrame_, and addFrame links each
 * new frame either as the open box's first child or after the last frame. breakLine settles a
 * line: it aligns frames to a baseline, advances height_, ends expired floats and reopens open
 * inline boxes as linked clones. The font, the link style and the last node are fetched lazily and
 * cached per layout.
 */
#include "uitoolkit/style/TTStyledLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Strings.h"

#include "platform/ui/Text.h"
#include "uitoolkit/style/TTStyledBlock.h"
#include "uitoolkit/style/TTStyledBoldNode.h"
#include "uitoolkit/style/TTStyledImageFrame.h"
#include "uitoolkit/style/TTStyledItalicNode.h"
#include "uitoolkit/style/TTStyledLineBreakNode.h"
#include "uitoolkit/style/TTStyledLinkNode.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/style/TTStyleSheet.h"
#include "uitoolkit/style/TTStyledTextFrame.h"
#include "uitoolkit/style/TTTextStyle.h"

namespace {

// Bytes of the UTF-8 sequence that starts at `i` (1 for a stray byte), never past the end.
size_t sequenceLength(std::string_view text, size_t i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Lead bytes decide the length: 0x41 gives 1, 0xE2 gives 3, and a continuation byte such as
    // 0x80 counts as 1. The result is clamped, so a 3-byte lead two bytes from the end gives 2.
    size_t length = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return std::min(length, text.size() - i);
}

// True when a whitespace or newline character starts at `i`.
bool isWhitespaceAt(std::string_view text, size_t i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // ASCII space and the control range from tab through carriage return.
    if (c == ' ' || (c >= '\t' && c <= '\r')) return true;
    auto at = [&](size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u; };
    if (c == 0xC2) return at(1) == 0x85 || at(1) == 0xA0;
    if (c == 0xE1) return at(1) == 0x9A && at(2) == 0x80;
    if (c == 0xE2 && at(1) == 0x80) return at(2) <= 0x8A || at(2) == 0xA8 || at(2) == 0xA9 || at(2) == 0xAF;
    if (c == 0xE2 && at(1) == 0x81) return at(2) == 0x9F;
    if (c == 0xE3) return at(1) == 0x80 && at(2) == 0x80;
    return false;
}

// One line of text as the layout places it: the sum of its glyph advances, trailing and leading spaces
// included (the platform's line measure lets spaces hang at line ends, but between the runs of a styled
// line they take their room), rounded up to whole points as the platform's sizes are; one line high.
platform::Size measureWord(std::string_view word, platform::Font* font) {
    constexpr float kEpsilon = 1e-3f;
    platform::FontFace* face = font->face();
    float width = 0;
    for (size_t i = 0; i < word.size();) {
        char32_t c = platform::decodeUtf8(word, i);
        // Tabs and line-ending characters take a space's advance rather than being dropped as
        // controls.
        if (c == U'\t' || c == U'\n' || c == U'\r' || c == 0x85 || c == 0x2028 || c == 0x2029) c = U' ';
        // Control characters draw nothing.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;
        platform::FontFace::Glyph glyph = face->glyph(c);
        // A character the font lacks is measured with the replacement glyph, but only when the
        // font has one.
        if (glyph.index == 0 && face->glyph(platform::kReplacementCharacter).index)
            glyph = face->glyph(platform::kReplacementCharacter);
        width += glyph.advance;
    }
    // The epsilon keeps float noise from adding a point. A sum of 10.0004 gives ceil(9.9994) = 10,
    // while 10.2 gives 11.
    return platform::Size{std::ceil(width * font->unitScale() - kEpsilon),
                          std::ceil(font->lineHeight() - kEpsilon)};
}

} // namespace

bool TTStyledLayout::initWithRootNode(TTStyledNode* rootNode) {
    rootNode_ = rootNode;
    return true;
}

bool TTStyledLayout::initWithX(float x, float width, float height) {
    x_ = minX_ = x;
    width_ = width;
    height_ = height;
    return true;
}

platform::Font* TTStyledLayout::font() {
    // Resolved on first use and kept afterwards; layoutElement swaps font_ per element and
    // restores it.
    if (!font_) {
        // The sheet's font when the global sheet has one, else the system font.
        if (auto* sheet = dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet()))
            font_ = sheet->font();
        if (!font_) font_ = platform::Font::systemFontOfSize(platform::Font::systemFontSize());
    }
    return font_.get();
}

void TTStyledLayout::setFont(platform::Font* font) {
    // Setting the same font keeps the cached bold and italic versions.
    if (font == font_.get()) return;
    font_.reset(font);
    // Dropped so that boldFont and italicFont rebuild them from the new font.
    boldFont_ = nullptr;
    italicFont_ = nullptr;
}

TTStyle* TTStyledLayout::linkStyle() {
    // The flag makes a sheet without a link style get asked only once.
    if (!linkStyleFetched_) {
        linkStyleFetched_ = true;
        linkStyle_ = TTStyleSheet::globalStyleSheet()->styleWithSelector("linkText:");
    }
    return linkStyle_.get();
}

platform::Ref<platform::Font> TTStyledLayout::boldVersionOfFont(platform::Font* font) {
    return platform::Font::boldSystemFontOfSize(font->pointSize());
}

platform::Ref<platform::Font> TTStyledLayout::italicVersionOfFont(platform::Font* font) {
    return platform::Font::italicSystemFontOfSize(font->pointSize());
}

platform::Font* TTStyledLayout::boldFont() {
    // Rebuilt whenever the current font's size differs, since font_ changes as elements nest.
    if (!boldFont_ || boldFont_->pointSize() != font()->pointSize()) boldFont_ = boldVersionOfFont(font());
    return boldFont_.get();
}

platform::Font* TTStyledLayout::italicFont() {
    if (!italicFont_ || italicFont_->pointSize() != font()->pointSize())
        italicFont_ = italicVersionOfFont(font());
    return italicFont_.get();
}

TTStyledNode* TTStyledLayout::lastNode() {
    if (!lastNodeFound_) {
        lastNodeFound_ = true;
        // Cached because layoutText compares every text node against it.
        lastNode_ = findLastNode(rootNode_);
    }
    return lastNode_;
}

TTStyledNode* TTStyledLayout::findLastNode(TTStyledNode* node) {
    while (node) {
        // The last node is the last sibling at each level, followed down through elements' first
        // children.
        while (node->nextSibling())
            node = node->nextSibling();
        auto* element = dynamic_cast<TTStyledElement*>(node);
        if (!element) break;
        // An element without children (a closing line break, an image) ends the walk with none.
        node = element->firstChild();
    }
    return node;
}

float TTStyledLayout::limit() const {
    // A width of 0 or less means no line limit.
    return width_ > 0 ? width_ : platform::kTextUnlimited;
}

void TTStyledLayout::layout(TTStyledNode* node) {
    layout(node, nullptr);
    // The last line stays open after the walk, so it is closed here to count its height and width.
    if (lineHoldsAnything()) breakLine();
}

void TTStyledLayout::layout(TTStyledNode* node, TTStyledElement* container) {
    // Along the siblings by iteration; only nesting recurses.
    for (; node; node = node->nextSibling()) {
        // Checked before the element case because an image node is itself an element.
        if (auto* image = dynamic_cast<TTStyledImageNode*>(node)) {
            layoutImage(image, container);
        } else if (auto* element = dynamic_cast<TTStyledElement*>(node)) {
            layoutElement(element);
        } else if (auto* text = dynamic_cast<TTStyledTextNode*>(node)) {
            layoutText(text, container);
        }
    }
}

void TTStyledLayout::layoutElement(TTStyledElement* element) {
    bool link = dynamic_cast<TTStyledLinkNode*>(element) != nullptr;
    platform::Ref<TTStyle> style;
    if (!element->styleClassName().empty())
        style = TTStyleSheet::globalStyleSheet()->styleWithSelector(element->styleClassName());
    // Links without a class style of their own fall back to the global link style.
    if (!style && link) style.reset(linkStyle());

    // The enclosing font is saved so that it can be restored on every exit, including the
    // positioned path.
    platform::Ref<platform::Font> saved(font());
    platform::Font* elementFont = nullptr;
    if (TTTextStyle* textStyle = style ? style->firstStyleOfClass<TTTextStyle>() : nullptr)
        elementFont = textStyle->font();
    if (!elementFont) {
        if (link || dynamic_cast<TTStyledBoldNode*>(element)) {
            elementFont = boldFont();
        } else if (dynamic_cast<TTStyledItalicNode*>(element)) {
            elementFont = italicFont();
        } else {
            // Plain elements keep the font already in effect.
            elementFont = font_.get();
        }
    }
    font_.reset(elementFont);

    TTBoxStyle* box = style ? style->firstStyleOfClass<TTBoxStyle>() : nullptr;
    // Positions 1 to 3 are laid out apart from the line flow. From the code, 2 adds a left float,
    // 3 adds a right float, and 1 is placed without any float.
    if (box && box->position() >= 1 && box->position() <= 3) {
        layoutPositioned(element, style.get(), box);
        font_ = saved;
        return;
    }
    platform::EdgeInsets margin = box ? box->margin() : platform::EdgeInsets{};
    platform::EdgeInsets padding = box ? box->padding() : platform::EdgeInsets{};

    bool block = dynamic_cast<TTStyledBlock*>(element) != nullptr;
    // A block's margins, padding and floats must not leak to what follows it, so the surrounding
    // values are saved for restoring.
    float minX = minX_, width = width_, floatLeft = floatLeftWidth_, floatRight = floatRightWidth_,
          floatHeight = floatHeight_;
    TTStyledBoxFrame* blockFrame = nullptr;
    bool opened = false;
    float blockTop = 0;
    if (block) {
        if (box) {
            x_ += margin.left;
            minX_ += margin.left;
            width_ -= margin.left + margin.right;
            height_ += margin.top;
        }
        // Only a layout that has already produced frames breaks a line before the block, so a
        // block at the very start adds no empty line.
        if (rootFrame_) {
            // Two line breaks in a row leave an empty line.
            if (lineHeight_ == 0 && dynamic_cast<TTStyledLineBreakNode*>(element))
                lineHeight_ = font_->ttLineHeight();
            breakLine();
        }
        if (style) {
            blockFrame = addBlockFrame(style.get(), element, width_, height_);
            // The block's height is measured later from this starting height.
            blockTop = height_;
        }
    } else {
        if (box) {
            x_ += margin.left;
            height_ += margin.top;
        }
        if (style) {
            inlineFrame_ = addInlineFrame(style.get(), element, 0, 0);
            // `opened` records that a box frame was pushed and must be popped.
            opened = true;
        }
    }
    if (box) {
        if (block) minX_ += padding.left;
        width_ -= padding.left + padding.right;
        x_ += padding.left;
        // The left padding also widens the open line and every enclosing inline frame.
        expandLineWidth(padding.left);
        if (block) height_ += padding.top;
    }

    layout(element->firstChild(), element);

    // After the children, the block restores the saved limits and floats and closes its last line.
    if (block) {
        minX_ = minX;
        width_ = width;
        floatLeftWidth_ = floatLeft;
        floatRightWidth_ = floatRight;
        floatHeight_ = floatHeight;
        breakLine();
        if (box) height_ += padding.bottom;
        if (blockFrame) {
            float blockHeight = height_ - blockTop;
            // For example, 20 points of content with a minimum height of 50 adds 30 to height_ and
            // gives the frame a height of 50.
            if (box && blockHeight < box->minSize().height) {
                height_ += box->minSize().height - blockHeight;
                blockHeight = box->minSize().height;
            }
            blockFrame->setHeight(blockHeight);
        }
        if (box) height_ += margin.bottom;
    } else if (opened) {
        if (box) {
            x_ += padding.right + margin.right;
            lineWidth_ += padding.right + margin.right;
            // The right padding grows every open inline frame. The right margin grows only the
            // enclosing ones, because it lies outside this frame.
            for (TTStyledInlineFrame* frame = inlineFrame_; frame; frame = frame->inlineParentFrame()) {
                if (frame != inlineFrame_) frame->setWidth(frame->width() + margin.right);
                frame->setWidth(frame->width() + padding.right);
                frame->setY(frame->y() - padding.top);
                frame->setHeight(frame->height() + padding.top + padding.bottom);
            }
        }
        // The inline stack steps back to the parent box.
        inlineFrame_ = inlineFrame_ ? inlineFrame_->inlineParentFrame() : nullptr;
    }
    font_ = saved;
    // Pops the frame pushed above, so later frames follow it as siblings.
    if (blockFrame || opened) popFrame();
}

void TTStyledLayout::layoutPositioned(TTStyledElement* element, TTStyle* style, TTBoxStyle* box) {
    platform::EdgeInsets margin = box->margin(), padding = box->padding();
    TTStyledBoxFrame* frame = addBlockFrame(style, element, width_, height_);
    float contentWidth = 0, contentHeight = 0;
    if (element->firstChild()) {
        // Laid out on its own without a limit, then placed.
        auto nested = platform::make<TTStyledLayout>();
        nested->initWithX(0, 0, 0);
        nested->setFont(font_.get());
        // The nested layout shares the list, so images inside positioned content are recorded here
        // too.
        if (!invalidImages_) invalidImages_ = std::make_shared<TTStyledImageList>();
        nested->setInvalidImages(invalidImages_);
        nested->layout(element->firstChild());
        contentWidth = nested->width();
        contentHeight = nested->height();
        frame->setFirstChildFrame(nested->rootFrame());
    }
    float outerWidth = contentWidth + padding.left + padding.right + margin.left + margin.right;
    float outerHeight = contentHeight + padding.top + padding.bottom + margin.top + margin.bottom;
    float slotX = x_;
    if (box->position() == 2) {
        slotX = minX_;
    } else if (box->position() == 3) {
        // Right floats align to the right edge. For example, minX 0, width 300 and an outer width
        // of 100 give slot 200. Without a limit, the pen position is used.
        slotX = width_ > 0 ? std::max(minX_, minX_ + width_ - outerWidth) : x_;
    }
    frame->setBounds(platform::Rect{
        {slotX + margin.left, height_ + margin.top},
        {contentWidth + padding.left + padding.right, contentHeight + padding.top + padding.bottom}});
    // Nested frames were laid out from the origin 0,0 and are moved into the box, inside its
    // padding.
    shiftFrames(frame->firstChildFrame(), frame->x() + padding.left, frame->y() + padding.top);
    // Position 1 narrows no later lines.
    if (box->position() != 1) addFloat(box->position(), outerWidth, outerHeight);
    // Closes the box pushed by addBlockFrame.
    popFrame();
}

void TTStyledLayout::addFloat(int position, float width, float height) {
    if (position == 2) {
        floatLeftWidth_ += width;
        minX_ += width;
        x_ += width;
    } else {
        floatRightWidth_ += width;
    }
    // For example, a width of 300 with a float of 100 leaves 200. The result never drops below 0,
    // and an unlimited width stays unlimited.
    if (width_ > 0) width_ = std::max(0.f, width_ - width);
    // floatHeight_ is the lowest bottom of any float; checkFloats ends the floats once height_
    // passes it.
    floatHeight_ = std::max(floatHeight_, height_ + height);
}

void TTStyledLayout::shiftFrames(TTStyledFrame* first, float dx, float dy) {
    for (TTStyledFrame* frame = first; frame; frame = frame->nextFrame()) {
        frame->setX(frame->x() + dx);
        frame->setY(frame->y() + dy);
        if (auto* box = dynamic_cast<TTStyledBoxFrame*>(frame)) shiftFrames(box->firstChildFrame(), dx, dy);
    }
}

void TTStyledLayout::layoutText(TTStyledTextNode* node, TTStyledElement* container) {
    const std::string& text = node->text();
    platform::Font* font = this->font();
    // A root text with no siblings is measured in one platform call instead of word by word.
    if (!node->nextSibling() && node == rootNode_) {
        // The whole document is one text: measured at once.
        platform::Size size = platform::sizeWithFont(
            text, font, platform::Size{limit(), platform::kTextUnlimited}, platform::LineBreakModeWordWrap);
        addFrameForText(text, container, node, size.width, size.height);
        height_ += size.height;
        return;
    }

    float fontLineHeight = font->ttLineHeight();
    size_t index = 0, lineStart = 0;
    float frameWidth = 0;
    // Emits the text from lineStart to `end` as one frame of the width gathered so far, then
    // starts a new run.
    auto emit = [&](size_t end, float height) {
        if (end > lineStart)
            addFrameForText(text.substr(lineStart, end - lineStart), container, node, frameWidth, height);
        lineStart = end;
        frameWidth = 0;
    };
    while (index < text.size()) {
        // A word runs to and includes the next whitespace character.
        size_t end = index;
        while (end < text.size() && !isWhitespaceAt(text, end))
            end += sequenceLength(text, end);
        // The ending whitespace belongs to the word, so the spaces between words are counted in
        // the widths.
        if (end < text.size()) end += sequenceLength(text, end);
        std::string_view word = std::string_view(text).substr(index, end - index);
        platform::Size wordSize = measureWord(word, font);

        if (wordSize.width > limit()) {
            // Too wide for any line: broken between characters.
            for (size_t i = index; i < end;) {
                size_t length = sequenceLength(text, i);
                platform::Size charSize = measureWord(std::string_view(text).substr(i, length), font);
                if (lineWidth_ + charSize.width > limit()) {
                    // The pending run ends before the character that overflows, and the line is
                    // broken only if it holds something.
                    emit(i, lineHeight_ > 0 ? lineHeight_ : fontLineHeight);
                    if (lineHoldsAnything()) breakLine();
                }
                frameWidth += charSize.width;
                expandLineWidth(charSize.width);
                inflateLineHeight(wordSize.height);
                i += length;
            }
            emit(end, lineHeight_ > 0 ? lineHeight_ : fontLineHeight);
            index = end;
            continue;
        }
        if (lineWidth_ + wordSize.width > limit()) {
            // Moves whole to the next line.
            emit(index, lineHeight_ > 0 ? lineHeight_ : fontLineHeight);
            if (lineHoldsAnything()) breakLine();
        }
        // On a fresh line of the document's last text node, the rest of the text is measured in
        // one platform call. This fast path is taken only when nothing else follows on the line.
        if (lineWidth_ == 0 && node == lastNode()) {
            // The rest of the document's last text on fresh lines: measured at once.
            std::string_view rest = std::string_view(text).substr(index);
            platform::Size size =
                platform::sizeWithFont(rest, font, platform::Size{limit(), platform::kTextUnlimited},
                                       platform::LineBreakModeWordWrap);
            addFrameForText(rest, container, node, size.width, size.height);
            height_ += size.height;
            return;
        }
        frameWidth += wordSize.width;
        expandLineWidth(wordSize.width);
        inflateLineHeight(wordSize.height);
        index = end;
    }
    // The last run is emitted but the line stays open, so following siblings continue on it.
    emit(text.size(), fontLineHeight);
}

void TTStyledLayout::layoutImage(TTStyledImageNode* node, TTStyledElement* container) {
    platform::Image* image = node->image();
    // An image that has a URL but no image yet is recorded in invalidImages_.
    if (!image && !node->URL().empty()) {
        if (!invalidImages_) invalidImages_ = std::make_shared<TTStyledImageList>();
        invalidImages_->emplace_back(node);
    }
    platform::Ref<TTStyle> style;
    if (!node->styleClassName().empty())
        style = TTStyleSheet::globalStyleSheet()->styleWithSelector(node->styleClassName());
    TTBoxStyle* box = style ? style->firstStyleOfClass<TTBoxStyle>() : nullptr;
    int position = box ? box->position() : 0;
    platform::EdgeInsets margin = box ? box->margin() : platform::EdgeInsets{};

    platform::Size imageSize = image ? image->size() : platform::Size{0, 0};
    // A size of 0 on the node falls back to the image's own size, or to 0 when there is no image.
    float width = node->width() > 0 ? node->width() : imageSize.width;
    float height = node->height() > 0 ? node->height() : imageSize.height;
    float spaceWidth = width, spaceHeight = height;
    // Position 1 does not add the margin to the space taken.
    if (box && position != 1) {
        spaceWidth += margin.left + margin.right;
        spaceHeight += margin.top + margin.bottom;
    }

    auto frame = platform::make<TTStyledImageFrame>();
    frame->initWithElement(container, node);
    frame->setStyle(style.get());
    if (position < 1 || position > 3) {
        if (lineWidth_ + spaceWidth > limit()) {
            if (lineHoldsAnything()) {
                breakLine();
            } else {
                // An image wider than the layout on an empty line widens the layout.
                width_ = spaceWidth;
            }
        }
        // The margin after any line break, so that it is kept on the new line.
        x_ += margin.left;
        addContentFrame(frame.get(), width, height);
        // The top margin moves the frame down without moving the line's pen.
        frame->setY(frame->y() + margin.top);
        x_ += margin.right;
        expandLineWidth(spaceWidth);
        inflateLineHeight(spaceHeight);
        return;
    }
    float slotX = x_;
    if (position == 2) {
        slotX = minX_;
    } else if (position == 3) {
        slotX = width_ > 0 ? std::max(minX_, minX_ + width_ - spaceWidth) : x_;
    }
    // Frames placed out of flow do not advance the pen or become the line's first frame.
    addAbsoluteFrame(frame.get(), width, height);
    frame->setX(slotX + margin.left);
    frame->setY(height_ + margin.top);
    if (position != 1) addFloat(position, spaceWidth, spaceHeight);
}

void TTStyledLayout::addFrame(TTStyledFrame* frame) {
    if (!rootFrame_) {
        rootFrame_.reset(frame);
    } else if (topFrame_ && !topFrame_->firstChildFrame()) {
        topFrame_->setFirstChildFrame(frame);
    } else {
        lastFrame_->setNextFrame(frame);
    }
    lastFrame_ = frame;
}

void TTStyledLayout::pushFrame(TTStyledBoxFrame* frame) {
    addFrame(frame);
    frame->setParentFrame(topFrame_);
    topFrame_ = frame;
}

void TTStyledLayout::popFrame() {
    if (!topFrame_) return;
    // The closed box becomes the last frame, so the next frame is linked after it as its sibling.
    lastFrame_ = topFrame_;
    topFrame_ = topFrame_->parentFrame();
}

void TTStyledLayout::addContentFrame(TTStyledFrame* frame, float width) {
    addFrame(frame);
    // The first frame on a line is where breakLine starts baseline alignment.
    if (!lineFirstFrame_) lineFirstFrame_ = frame;
    x_ += width;
}

void TTStyledLayout::addContentFrame(TTStyledFrame* frame, float width, float height) {
    frame->setBounds(platform::Rect{{x_, height_}, {width, height}});
    addContentFrame(frame, width);
}

void TTStyledLayout::addAbsoluteFrame(TTStyledFrame* frame, float width, float height) {
    frame->setBounds(platform::Rect{{x_, height_}, {width, height}});
    addFrame(frame);
}

TTStyledBoxFrame* TTStyledLayout::addBlockFrame(TTStyle* style, TTStyledElement* element, float width,
                                                float height) {
    auto frame = platform::make<TTStyledBoxFrame>();
    frame->initWithElement(element);
    frame->setStyle(style);
    frame->setBounds(platform::Rect{{x_, height_}, {width, height}});
    pushFrame(frame.get());
    return frame.get();
}

TTStyledInlineFrame* TTStyledLayout::addInlineFrame(TTStyle* style, TTStyledElement* element, float width,
                                                    float height) {
    auto frame = platform::make<TTStyledInlineFrame>();
    frame->initWithElement(element);
    frame->setStyle(style);
    frame->setBounds(platform::Rect{{x_, height_}, {width, height}});
    pushFrame(frame.get());
    if (!lineFirstFrame_) lineFirstFrame_ = frame.get();
    return frame.get();
}

void TTStyledLayout::addFrameForText(std::string_view text, TTStyledElement* element, TTStyledTextNode* node,
                                     float width, float height) {
    auto frame = platform::make<TTStyledTextFrame>();
    frame->initWithText(text, element, node);
    frame->setFont(font());
    addContentFrame(frame.get(), width, height);
}

TTStyledInlineFrame* TTStyledLayout::cloneInlineFrame(TTStyledInlineFrame* frame) {
    // Ancestors are cloned first, so the clones are pushed in outer-to-inner order and nest the
    // same way as the originals.
    if (TTStyledInlineFrame* parent = frame->inlineParentFrame()) cloneInlineFrame(parent);
    TTStyledInlineFrame* clone = addInlineFrame(frame->style(), frame->element(), 0, 0);
    // The two pieces of one element on consecutive lines are linked in both directions.
    frame->setInlineNextFrame(clone);
    clone->setInlinePreviousFrame(frame);
    return clone;
}

void TTStyledLayout::breakLine() {
    // Open boxes of the line take their padding above and below it.
    for (TTStyledInlineFrame* frame = inlineFrame_; frame; frame = frame->inlineParentFrame()) {
        TTBoxStyle* box = frame->style() ? frame->style()->firstStyleOfClass<TTBoxStyle>() : nullptr;
        if (!box) continue;
        for (TTStyledInlineFrame* outer = frame; outer; outer = outer->inlineParentFrame()) {
            outer->setY(outer->y() - box->padding().top);
            outer->setHeight(outer->height() + box->padding().top + box->padding().bottom);
        }
    }
    // A line with a single frame has nothing to align against.
    if (lineFirstFrame_ && lineFirstFrame_->nextFrame()) {
        // Onto a common baseline: what is shorter than the line moves down to it.
        for (TTStyledFrame* frame = lineFirstFrame_; frame; frame = frame->nextFrame()) {
            if (frame->height() < lineHeight_) {
                platform::Font* font = frame->font() ? frame->font() : this->font();
                // For example, a line height of 20, a frame height of 14 and a descender of -3
                // move the frame down by 20 - 17 = 3.
                offsetFrame(frame, lineHeight_ - (frame->height() - font->descender()));
            }
        }
    }
    // The widest line so far is tracked across lines, counting both the summed width and the pen's
    // distance from the left edge.
    widest_ = std::max({widest_, lineWidth_, x_ - minX_});
    height_ += lineHeight_;
    // Checked after height_ grows, so floats that end on this line free their space for the next
    // one.
    checkFloats();
    lineWidth_ = 0;
    lineHeight_ = 0;
    x_ = minX_;
    lineFirstFrame_ = nullptr;
    if (inlineFrame_) {
        // Inline boxes still open are popped off the frame stack and then cloned, so the next
        // line's frames land in fresh pieces.
        while (dynamic_cast<TTStyledInlineFrame*>(topFrame_))
            popFrame();
        inlineFrame_ = cloneInlineFrame(inlineFrame_);
    }
}

void TTStyledLayout::checkFloats() {
    // Once the layout passes the lowest float, the left edge and the width lost to floats are
    // given back.
    if (floatHeight_ > 0 && floatHeight_ < height_) {
        minX_ -= floatLeftWidth_;
        width_ += floatLeftWidth_ + floatRightWidth_;
        floatLeftWidth_ = floatRightWidth_ = floatHeight_ = 0;
    }
}

void TTStyledLayout::inflateLineHeight(float height) {
    lineHeight_ = std::max(lineHeight_, height);
    for (TTStyledInlineFrame* frame = inlineFrame_; frame; frame = frame->inlineParentFrame()) {
        // Every open inline frame grows to at least the height of the content added.
        if (frame->height() < height) frame->setHeight(height);
    }
}

void TTStyledLayout::expandLineWidth(float width) {
    lineWidth_ += width;
    // Each open inline frame widens along with the line.
    for (TTStyledInlineFrame* frame = inlineFrame_; frame; frame = frame->inlineParentFrame())
        frame->setWidth(frame->width() + width);
}

void TTStyledLayout::offsetFrame(TTStyledFrame* frame, float y) {
    frame->setY(frame->y() + y);
    // Only inline frames carry their children with them, since their children lie on the same
    // line.
    if (auto* box = dynamic_cast<TTStyledInlineFrame*>(frame)) {
        for (TTStyledFrame* child = box->firstChildFrame(); child; child = child->nextFrame())
            offsetFrame(child, y);
    }
}
