/*
 * An image frame draws the image of a node that it holds only weakly, so it draws nothing once
 * that node is gone. With a style, drawInRect runs the style in a fresh context with this frame as
 * delegate. The style calls back drawLayer to place the image inside the style's shape and content
 * frame. Without a style, or when the style drew no content, the image is drawn directly into the
 * rect, clipped and scaled to fit with its aspect ratio kept.
 */
#include "uitoolkit/style/TTStyledImageFrame.h"

#include <typeinfo>

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/View.h"
#include "uitoolkit/style/TTImageStyle.h"

bool TTStyledImageFrame::initWithElement(TTStyledElement* element, TTStyledImageNode* node) {
    if (!TTStyledFrame::initWithElement(element)) return false;
    imageNode_ = node;
    return true;
}

platform::Image* TTStyledImageFrame::shownImage() const {
    TTStyledImageNode* node = imageNode_.get();
    if (!node) return nullptr;
    // Falls back to the default image while the node has none of its own.
    return node->image() ? node->image() : node->defaultImage();
}

void TTStyledImageFrame::drawInRect(platform::Rect rect) {
    if (style_) {
        auto context = platform::make<TTStyleContext>();
        // The style reaches the image through this delegate, via drawLayer.
        context->setDelegate(this);
        context->setFrame(rect);
        context->setContentFrame(rect);
        style_->draw(context.get());
        // A style that already drew the content stops the plain drawing below, so the image is not
        // drawn twice.
        if (context->didDrawContent()) return;
    }
    platform::Image* image = shownImage();
    platform::GraphicsContext* graphics = platform::GraphicsContext::current();
    if (!image || !graphics) return;
    graphics->saveGState();
    // Clipping keeps a scaled image from painting outside the frame's rect.
    graphics->clipToRect(rect);
    image->drawInRect(rect, platform::ViewContentMode::ScaleAspectFit);
    graphics->restoreGState();
}

void TTStyledImageFrame::drawLayer(TTStyleContext* context, TTStyle* style) {
    platform::Image* image = shownImage();
    platform::GraphicsContext* graphics = platform::GraphicsContext::current();
    if (!image || !graphics) return;
    graphics->saveGState();
    graphics->beginPath();
    // The style's shape is traced around the context frame and becomes the clip, so the image
    // takes that outline.
    context->shape()->addToPath(context->frame());
    graphics->clip();
    // Only an image style itself says how its image fits.
    platform::ViewContentMode mode = platform::ViewContentMode::ScaleAspectFit;
    // The type must match exactly: a subclass of TTImageStyle, or any other style, gets aspect
    // fit.
    if (style && typeid(*style) == typeid(TTImageStyle))
        mode = static_cast<TTImageStyle*>(style)->contentMode();
    image->drawInRect(context->contentFrame(), mode);
    graphics->restoreGState();
}
