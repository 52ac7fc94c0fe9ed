/*
 * Implements a view that draws one of two held images into its bounds. The setters replace an
 * image or the highlight flag and mark the view for redisplay only when the value changes.
 * drawRect shows the highlighted image while highlighted, if one is set, and otherwise the normal
 * image, placed by contentRect under the view's content mode.
 */
#include "platform/ui/ImageView.h"

#include <algorithm>

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"

namespace platform {

ImageView::ImageView() = default;
ImageView::~ImageView() = default;

bool ImageView::initWithFrame(Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    // Image views start out ignoring touches and non-opaque.
    setUserInteractionEnabled(false);
    setOpaque(false);
    return true;
}

bool ImageView::initWithImage(Image* image) {
    // The frame is sized before the image is stored; with no image it is zero-sized at the origin.
    if (!initWithFrame(Rect{PointZero, image ? image->size() : SizeZero})) return false;
    image_.reset(image);
    return true;
}

void ImageView::setImage(Image* image) {
    // Setting the same image again returns early, so no redraw is requested.
    if (image == image_.get()) return;
    image_.reset(image);
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(Image* image) {
    if (image == highlightedImage_.get()) return;
    highlightedImage_.reset(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    setNeedsDisplay();
}

Size ImageView::sizeThatFits(Size size) const {
    return image_ ? image_->size() : View::sizeThatFits(size);
}

// Aspect modes scale and centre; other non-filling modes keep the image size and choose the
// horizontal and vertical place independently. A 50 x 20 image in bounds at (10, 10) sized 100 x
// 100 under BottomRight goes to x = 10 + 100 - 50 = 60 and y = 10 + 100 - 20 = 90.
Rect ImageView::contentRect(ViewContentMode mode, Size s, Rect b) {
    float w = b.size.width, h = b.size.height;
    switch (mode) {
    case ViewContentMode::ScaleToFill:
    case ViewContentMode::Redraw:
        return b;
    case ViewContentMode::ScaleAspectFit:
    case ViewContentMode::ScaleAspectFill: {
        // Guards the divisions against an empty image size.
        if (s.width <= 0 || s.height <= 0) return b;
        float fx = w / s.width, fy = h / s.height;
        float f = mode == ViewContentMode::ScaleAspectFit ? std::min(fx, fy) : std::max(fx, fy);
        Size fitted{s.width * f, s.height * f};
        return Rect{{b.origin.x + (w - fitted.width) / 2, b.origin.y + (h - fitted.height) / 2}, fitted};
    }
    default:
        break;
    }
    // Unscaled, placed by the mode.
    float x = b.origin.x + (w - s.width) / 2, y = b.origin.y + (h - s.height) / 2;
    switch (mode) {
    case ViewContentMode::Left:
    case ViewContentMode::TopLeft:
    case ViewContentMode::BottomLeft:
        x = b.origin.x;
        break;
    case ViewContentMode::Right:
    case ViewContentMode::TopRight:
    case ViewContentMode::BottomRight:
        x = b.origin.x + w - s.width;
        break;
    default:
        break;
    }
    switch (mode) {
    case ViewContentMode::Top:
    case ViewContentMode::TopLeft:
    case ViewContentMode::TopRight:
        y = b.origin.y;
        break;
    case ViewContentMode::Bottom:
    case ViewContentMode::BottomLeft:
    case ViewContentMode::BottomRight:
        y = b.origin.y + h - s.height;
        break;
    default:
        break;
    }
    return Rect{{x, y}, s};
}

void ImageView::drawRect(Rect) {
    // The highlighted image wins only while highlighted and set; otherwise the normal image is
    // used, which may be null.
    Image* shown = highlighted_ && highlightedImage_ ? highlightedImage_.get() : image_.get();
    GraphicsContext* gc = GraphicsContext::current();
    if (!shown || !gc) return;
    gc->drawImage(shown, contentRect(contentMode(), shown->size(), bounds()));
}

} // namespace platform
