// Images fitted into rectangles by a view's content mode.
#include <algorithm>

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform {

// Scaling modes first resize the image (fit takes the smaller ratio, fill the larger), then the
// result is placed, centred unless the mode names an edge or corner. A 100 x 50 image fit into 200
// x 200 at the origin scales by min(2, 4) = 2 to 200 x 100 and is centred at y = 50.
Rect Image::convertRect(Rect rect, ViewContentMode mode) const {
    Size s = size();
    float x0 = rect.origin.x, y0 = rect.origin.y, w = rect.size.width, h = rect.size.height;
    switch (mode) {
    case ViewContentMode::ScaleToFill:
    case ViewContentMode::Redraw:
        return rect;
    case ViewContentMode::ScaleAspectFit:
    case ViewContentMode::ScaleAspectFill: {
        // An empty image size would divide by zero, so the rect is returned unchanged.
        if (s.width <= 0 || s.height <= 0) return rect;
        float sx = w / s.width, sy = h / s.height;
        float k = mode == ViewContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        s = Size{s.width * k, s.height * k};
        break;
    }
    default:
        break;
    }
    // An image larger than rect gives negative offsets, so it overhangs on both sides when
    // centred.
    float left = x0, centreX = x0 + (w - s.width) / 2, right = x0 + w - s.width;
    float top = y0, centreY = y0 + (h - s.height) / 2, bottom = y0 + h - s.height;
    float x = centreX, y = centreY;
    switch (mode) {
    case ViewContentMode::Top:
        y = top;
        break;
    case ViewContentMode::Bottom:
        y = bottom;
        break;
    case ViewContentMode::Left:
        x = left;
        break;
    case ViewContentMode::Right:
        x = right;
        break;
    case ViewContentMode::TopLeft:
        x = left, y = top;
        break;
    case ViewContentMode::TopRight:
        x = right, y = top;
        break;
    case ViewContentMode::BottomLeft:
        x = left, y = bottom;
        break;
    case ViewContentMode::BottomRight:
        x = right, y = bottom;
        break;
    default:
        break;
    }
    return Rect{Point{x, y}, s};
}

void Image::drawInRect(Rect rect, ViewContentMode mode) const {
    if (GraphicsContext* gc = GraphicsContext::current()) gc->drawImage(this, convertRect(rect, mode));
}

} // namespace platform
