// One layout pass of a styled text: turns a node list into a list of frames for a width and a base font.
// Text wraps at whitespace (a word wider than the line is broken between characters), bold, italic and
// link text take the bold and italic system fonts at the current size, block elements and line breaks
// start new lines, images take their given or loaded size, and the frames of a line that hold something
// shorter than the line (text beside a taller image) move down onto a common baseline.
//
// An element whose class names a style of the global style sheet (a link without one takes "linkText:")
// gets a box frame painted by that style; the style's text style gives its font, its box style margins,
// padding, a minimum height and a position: in the flow, absolute, or floated left or right of the lines
// that follow until they pass below it. A positioned box is as wide as its content laid out without limit.
//
// A width of 0 means no limit: nothing wraps, and `width` answers the widest line afterwards. Lengths are
// points, y down. The layout does not own the nodes; the frames it makes are its result. Main thread only.
#pragma once

#include <memory>
#include <string_view>

#include "uitoolkit/network/TTGlobalCore.h"
#include "uitoolkit/style/TTBoxStyle.h"
#include "uitoolkit/style/TTStyle.h"
#include "uitoolkit/style/TTStyledBoxFrame.h"
#include "uitoolkit/style/TTStyledImageNode.h"
#include "uitoolkit/style/TTStyledInlineFrame.h"
#include "uitoolkit/style/TTStyledTextNode.h"

// Image nodes that want an image; shared by a layout and the layouts nested in it.
using TTStyledImageList = TTNonRetainingArray<TTStyledImageNode>;

class TTStyledLayout : public platform::Object {
public:
    bool initWithRootNode(TTStyledNode* rootNode);
    bool initWithX(float x, float width, float height);

    // Lays out the list from `node`, then ends the last line when it holds anything.
    void layout(TTStyledNode* node);
    void layout(TTStyledNode* node, TTStyledElement* container);

    TTStyledFrame* rootFrame() const { return rootFrame_.get(); }
    // Once laid out with no limit, the widest line.
    float width() const { return width_ > 0 ? width_ : widest_; }
    void setWidth(float width) { width_ = width; }
    float height() const { return height_; }
    // By default the global style sheet's font (the system font when the sheet has none).
    platform::Font* font();
    // A new font drops the bold and italic fonts made from the old one.
    void setFont(platform::Font* font);
    const std::shared_ptr<TTStyledImageList>& invalidImages() const { return invalidImages_; }
    void setInvalidImages(std::shared_ptr<TTStyledImageList> images) { invalidImages_ = std::move(images); }

    // The global style sheet's "linkText:", asked once per layout.
    TTStyle* linkStyle();
    platform::Font* boldFont();
    platform::Font* italicFont();
    // The last node of the document: the top-level list's last node, or the last of its children when
    // that is an element; none when the walk ends at an element without children.
    TTStyledNode* lastNode();
    // The walk lastNode makes, from any list.
    static TTStyledNode* findLastNode(TTStyledNode* node);
    // The platform's bold and italic system fonts at the font's point size.
    static platform::Ref<platform::Font> boldVersionOfFont(platform::Font* font);
    static platform::Ref<platform::Font> italicVersionOfFont(platform::Font* font);

private:
    void layoutElement(TTStyledElement* element);
    void layoutText(TTStyledTextNode* node, TTStyledElement* container);
    void layoutImage(TTStyledImageNode* node, TTStyledElement* container);
    void layoutPositioned(TTStyledElement* element, TTStyle* style, TTBoxStyle* box);
    // Beside the lines from the current one down: the left edge or the width makes room for `width`.
    void addFloat(int position, float width, float height);

    void addFrame(TTStyledFrame* frame);
    void pushFrame(TTStyledBoxFrame* frame);
    void popFrame();
    void addContentFrame(TTStyledFrame* frame, float width);
    void addContentFrame(TTStyledFrame* frame, float width, float height);
    void addAbsoluteFrame(TTStyledFrame* frame, float width, float height);
    TTStyledBoxFrame* addBlockFrame(TTStyle* style, TTStyledElement* element, float width, float height);
    TTStyledInlineFrame* addInlineFrame(TTStyle* style, TTStyledElement* element, float width, float height);
    void addFrameForText(std::string_view text, TTStyledElement* element, TTStyledTextNode* node, float width,
                         float height);
    TTStyledInlineFrame* cloneInlineFrame(TTStyledInlineFrame* frame);
    void breakLine();
    void checkFloats();
    void inflateLineHeight(float height);
    void expandLineWidth(float width);
    void offsetFrame(TTStyledFrame* frame, float y);
    // Moves every frame of the list from `first`, and everything inside them.
    static void shiftFrames(TTStyledFrame* first, float dx, float dy);
    bool lineHoldsAnything() const { return lineWidth_ > 0 || lineFirstFrame_; }
    // The width text may fill: the layout's width, or no limit at 0.
    float limit() const;

    float x_ = 0, width_ = 0, height_ = 0, lineWidth_ = 0, lineHeight_ = 0, minX_ = 0;
    float floatLeftWidth_ = 0, floatRightWidth_ = 0, floatHeight_ = 0, widest_ = 0;
    platform::Ref<TTStyledFrame> rootFrame_;
    // Frames of the list rooted at rootFrame_.
    TTStyledFrame* lineFirstFrame_ = nullptr;
    TTStyledInlineFrame* inlineFrame_ = nullptr;
    TTStyledBoxFrame* topFrame_ = nullptr;
    TTStyledFrame* lastFrame_ = nullptr;
    platform::Ref<platform::Font> font_, boldFont_, italicFont_;
    platform::Ref<TTStyle> linkStyle_;
    bool linkStyleFetched_ = false;
    TTStyledNode* rootNode_ = nullptr;
    TTStyledNode* lastNode_ = nullptr;
    bool lastNodeFound_ = false;
    std::shared_ptr<TTStyledImageList> invalidImages_;
};
