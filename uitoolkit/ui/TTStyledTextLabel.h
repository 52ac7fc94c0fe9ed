// A view that shows a styled text document: laid out at the view's width less the insets, drawn in the
// text colour, with the link or button under a finger highlighted through its style sheet style in the
// highlighted state. Lifting the finger opens the link through the navigator, unless the label is inside
// a view that takes over its links (TTStyledTextLabelHost). Assistive software sees one element per link
// and per line of plain text. Lengths are points. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"
#include "uitoolkit/style/TTStyledText.h"
#include "uitoolkit/style/TTStyledTextDelegate.h"

class TTStyledTextLabel;

// A view (a table of rows, say) that opens the links of the labels inside it and wants to know which of
// them is highlighted. The label finds the nearest such view among its superviews.
class TTStyledTextLabelHost {
public:
    virtual ~TTStyledTextLabelHost() = default;
    // The label whose link a finger is on, or null when the highlight ends.
    virtual void setHighlightedLabel(TTStyledTextLabel* label) = 0;
};

class TTStyledTextLabel : public platform::View,
                          public TTStyledTextDelegate,
                          public platform::AccessibilityContainer {
public:
    ~TTStyledTextLabel() override;
    // The global style sheet's background colour; redrawn on resize.
    bool initWithFrame(platform::Rect frame) override;

    TTStyledText* text() const { return text_.get(); }
    void setText(TTStyledText* text);
    // The plain text of the document's first top-level node.
    std::string html() const;
    // Parsed as XHTML with addresses found and line breaks left as spaces.
    void setHtml(std::string_view html);
    // The sheet's font until one is set.
    platform::Font* font() const { return font_.get(); }
    void setFont(platform::Font* font);
    // The sheet's colour, fetched on first use, until one is set.
    platform::Color* textColor();
    void setTextColor(platform::Color* color);
    platform::Color* highlightedTextColor();
    void setHighlightedTextColor(platform::Color* color) { highlightedTextColor_.reset(color); }
    // Kept for callers; layout and drawing ignore it.
    int textAlignment() const { return textAlignment_; }
    void setTextAlignment(int alignment) { textAlignment_ = alignment; }
    const platform::EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(platform::EdgeInsets inset) { contentInset_ = inset; }
    // While set the whole label draws in the highlighted colour. Plain accessors: no redraw.
    bool isHighlighted() const { return highlighted_; }
    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

    TTStyledElement* highlightedNode() const { return highlightedNode_.get(); }
    // A different node is kept; null clears the highlighted frame.
    void setHighlightedNode(TTStyledElement* node);
    TTStyledBoxFrame* highlightedFrame() const { return highlightedFrame_.get(); }
    // Puts the highlighted (state 1) style of the frame's style name on the frame, or back the normal one
    // when clearing. A frame whose element has no stateful style name (one ending in ":") changes nothing.
    void setHighlightedFrame(TTStyledBoxFrame* frame);
    // An inline frame restyles every line's piece of its element.
    void setStyle(TTStyle* style, TTStyledBoxFrame* frame);

    // The document's size plus the insets; `size` is not read.
    platform::Size sizeThatFits(platform::Size size) const override;
    void layoutSubviews() override;
    void drawRect(platform::Rect rect) override;
    bool drawsContent() const override { return true; }
    void touchesBegan(const platform::TouchSet& touches, platform::Event* event) override;
    void touchesEnded(const platform::TouchSet& touches, platform::Event* event) override;

    void styledTextNeedsDisplay(TTStyledText* text) override;
    // The document's text onto the general pasteboard.
    void copy(platform::Object* sender = nullptr);

    int accessibilityElementCount() override;
    platform::AccessibilityElement* accessibilityElementAtIndex(int index) override;
    int indexOfAccessibilityElement(const platform::AccessibilityElement* element) override;
    // Built on first use from the document's root node; dropped when the text changes.
    const std::vector<platform::Ref<platform::AccessibilityElement>>& accessibilityElements();

private:
    struct Edges {
        float top = 0, left = 0, bottom = 0, right = 0;
    };
    static Edges edgesForRect(platform::Rect rect);
    void addAccessibilityElementsForNode(TTStyledNode* node);
    void addAccessibilityElementFromFrame(TTStyledFrame* frame, TTStyledFrame* toFrame, Edges edges);
    static std::string combineTextFromFrame(TTStyledFrame* from, TTStyledFrame* to);
    void addElement(platform::Rect frame, unsigned traits, std::string label);
    TTStyledTextLabelHost* host();

    platform::Ref<TTStyledText> text_;
    platform::Ref<platform::Font> font_;
    platform::Ref<platform::Color> textColor_;
    platform::Ref<platform::Color> highlightedTextColor_;
    int textAlignment_ = 0;
    platform::EdgeInsets contentInset_{};
    bool highlighted_ = false;
    platform::Ref<TTStyledElement> highlightedNode_;
    platform::Ref<TTStyledBoxFrame> highlightedFrame_;
    std::vector<platform::Ref<platform::AccessibilityElement>> accessibilityElements_;
    bool accessibilityBuilt_ = false;
};
