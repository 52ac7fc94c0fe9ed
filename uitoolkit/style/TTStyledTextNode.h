// A run of text in a styled text, whitespace included.
#pragma once

#include <string>
#include <string_view>

#include "uitoolkit/style/TTStyledNode.h"

// The run is kept as a copy, and the HTML, outer text and description all give it exactly as it
// stands.
class TTStyledTextNode : public TTStyledNode {
public:
    // The text is stored before the base initialisation runs, so the node holds it even when that
    // step fails.
    bool initWithText(std::string_view text, TTStyledNode* next = nullptr);

    const std::string& text() const { return text_; }
    void setText(std::string_view text) { text_ = text; }

    std::string outerText() const override { return text_; }
    std::string description() const override { return text_; }

    // Archived under "text".
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

protected:
    void appendHTML(std::string& out) const override { out += text_; }

private:
    std::string text_;
};
