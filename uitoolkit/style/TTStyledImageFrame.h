// An image of a styled text, drawn into its bounds: the node's image, else its default image, scaled to
// fit with its aspect kept; with a style, the style draws and the image goes into its content frame,
// clipped to its shape.
#pragma once

#include "uitoolkit/style/TTStyle.h"
#include "uitoolkit/style/TTStyleContext.h"
#include "uitoolkit/style/TTStyledFrame.h"
#include "uitoolkit/style/TTStyledImageNode.h"

class TTStyledImageFrame : public TTStyledFrame, public TTStyleDelegate::DrawLayer {
public:
    bool initWithElement(TTStyledElement* element, TTStyledImageNode* node);

    TTStyledImageNode* imageNode() const { return imageNode_.get(); }

    // The chain named by the image's class, or none.
    TTStyle* style() const { return style_.get(); }
    void setStyle(TTStyle* style) { style_.reset(style); }

    void drawInRect(platform::Rect rect) override;
    void drawLayer(TTStyleContext* context, TTStyle* style) override;

private:
    platform::Image* shownImage() const;

    platform::Weak<TTStyledImageNode> imageNode_;
    platform::Ref<TTStyle> style_;
};
