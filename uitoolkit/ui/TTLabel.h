// A styled view that shows one string: its style chain's text style draws `text` in the label's font (or
// the chain's own). Without a style it draws nothing. Main thread only.
#pragma once

#include <string>

#include "platform/ui/Font.h"
#include "uitoolkit/style/TTStyleDelegate.h"
#include "uitoolkit/ui/TTView.h"

class TTLabel : public TTView, public TTStyleDelegate::TextForLayer {
public:
    ~TTLabel() override;
    // TTView's initialisation, then `setText`.
    bool initWithText(std::string text);

    const std::string& text() const { return text_; }
    // A different text asks for a redisplay.
    void setText(std::string text);
    // Never null once read: with none set, the global style sheet's `font` becomes the label's (it may
    // still be null when the global sheet has no such font).
    platform::Font* font();
    // Kept; a different font asks for a redisplay. Null drops it.
    void setFont(platform::Font* font);

    std::string textForLayerWithStyle(TTStyle* style) override;

    // What the chain adds to a zero size, measured with the font as set (no style-sheet default) in a
    // frame of `size`; zero without a style.
    platform::Size sizeThatFits(platform::Size size) const override;
    // The chain over the bounds with the font as set; the own content (none) unless the chain drew it.
    void drawRect(platform::Rect rect) override;

private:
    std::string text_;
    platform::Ref<platform::Font> font_;
};
