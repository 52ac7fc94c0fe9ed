#include "uitoolkit/style/TTStyledImageFrame.h"

#include <algorithm>

#include "platform/ui/GraphicsContext.h"

bool TTStyledImageFrame::initWithElement(TTStyledElement* element, TTStyledImageNode* node) {
    if (!TTStyledFrame::initWithElement(element)) return false;
    imageNode_ = node;
    return true;
}

void TTStyledImageFrame::drawInRect(platform::Rect rect) {
    TTStyledImageNode* node = imageNode_.get();
    platform::GraphicsContext* context = platform::GraphicsContext::current();
    if (!node || !context) return;
    platform::Image* image = node->image() ? node->image() : node->defaultImage();
    if (!image) return;
    platform::Size size = image->size();
    if (size.width <= 0 || size.height <= 0 || rect.size.width <= 0 || rect.size.height <= 0) return;
    // Scaled to fit, aspect kept, centred.
    float scale = std::min(rect.size.width / size.width, rect.size.height / size.height);
    platform::Size drawn{size.width * scale, size.height * scale};
    platform::Rect target{{rect.origin.x + (rect.size.width - drawn.width) / 2,
                           rect.origin.y + (rect.size.height - drawn.height) / 2},
                          drawn};
    context->saveGState();
    context->clipToRect(rect);
    context->drawImage(image, target);
    context->restoreGState();
}
