// An image of a styled text, drawn into its bounds: the node's image, else its default image, scaled to
// fit with its aspect kept.
#pragma once

#include "uitoolkit/style/TTStyledFrame.h"
#include "uitoolkit/style/TTStyledImageNode.h"

class TTStyledImageFrame : public TTStyledFrame {
public:
    bool initWithElement(TTStyledElement* element, TTStyledImageNode* node);

    TTStyledImageNode* imageNode() const { return imageNode_.get(); }

    void drawInRect(platform::Rect rect) override;

private:
    platform::Weak<TTStyledImageNode> imageNode_;
};
