// A run of text on one line, drawn in its font in the current fill colour.
#pragma once

#include <string>
#include <string_view>

#include "uitoolkit/style/TTStyledFrame.h"
#include "uitoolkit/style/TTStyledTextNode.h"

class TTStyledTextFrame : public TTStyledFrame {
public:
    bool initWithText(std::string_view text, TTStyledElement* element, TTStyledTextNode* node);

    TTStyledTextNode* node() const { return node_.get(); }
    const std::string& text() const { return text_; }
    platform::Font* font() const override { return font_.get(); }
    void setFont(platform::Font* font) { font_.reset(font); }

    void drawInRect(platform::Rect rect) override;

private:
    platform::Weak<TTStyledTextNode> node_;
    std::string text_;
    platform::Ref<platform::Font> font_;
};
