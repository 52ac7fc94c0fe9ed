// A button ("button"): a link laid out as one box.
#pragma once

#include <string>
#include <string_view>

#include "uitoolkit/style/TTStyledInlineBlock.h"

class TTStyledButtonNode : public TTStyledInlineBlock {
public:
    bool initWithURL(std::string_view url, TTStyledNode* next = nullptr);
    bool initWithText(std::string_view text, std::string_view url, TTStyledNode* next = nullptr);

    const std::string& URL() const { return URL_; }
    void setURL(std::string_view url) { URL_ = url; }
    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

    std::string description() const override { return "<" + URL_ + ">"; }

    // Archived: the element's part and the URL under "URL"; `highlighted` is not archived.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::string URL_;
    bool highlighted_ = false;
};
