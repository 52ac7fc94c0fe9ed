/*
 * Builds a speech-bubble outline. Room for the pointer is first taken from the given size to get
 * the body. The four edges are then traced clockwise from the top left onto a fresh path at the
 * origin. That path is added to the current graphics context, shifted by the body's origin.
 * addToPath and addInverseToPath wrap this in openPath and closePath and close the subpath; the
 * single-edge entry points do neither.
 */
#include "uitoolkit/style/TTSpeechBubbleShape.h"

#include <cmath>

#include "platform/ui/GraphicsContext.h"

using platform::GraphicsContext;
using platform::GraphicsPath;
using platform::Rect;
using platform::Size;

namespace {
bool within(float v, float from, float to) { // [from, to)
    return v >= from && v < to;
}
} // namespace

platform::Ref<TTSpeechBubbleShape> TTSpeechBubbleShape::shapeWithRadius(float radius, float pointLocation,
                                                                        float pointAngle, Size pointSize) {
    auto shape = platform::make<TTSpeechBubbleShape>();
    shape->radius_ = radius;
    shape->pointLocation_ = pointLocation;
    shape->pointAngle_ = pointAngle;
    shape->pointSize_ = pointSize;
    return shape;
}

float TTSpeechBubbleShape::effectiveRadius(float height) const {
    // The ttkRounded value picks half the height, rounded, for semicircular ends: height 31 gives
    // 15.5, rounded to 16.
    return radius_ == ttkRounded ? std::round(height * 0.5f) : radius_;
}

// Both ends count, so location 45 and location 135 both draw the pointer on top.
bool TTSpeechBubbleShape::pointerOnTop() const {
    return pointLocation_ >= 45 && pointLocation_ <= 135;
}

bool TTSpeechBubbleShape::pointerOnBottom() const {
    return pointLocation_ >= 225 && pointLocation_ <= 315;
}

Rect TTSpeechBubbleShape::subtractPointFromRect(Rect rect) const {
    Rect body = platform::makeRect(0, 0, rect.size.width, rect.size.height);
    float loc = pointLocation_, angle = pointAngle_;
    float pw = pointSize_.width, ph = pointSize_.height;
    // A side gets room only when both the location and the angle fall in that branch's ranges. For
    // example, location 90 with angle 270 matches no branch, and the body keeps the full size.
    if ((within(loc, 0, 45) || within(loc, 315, 360)) && (within(angle, 270, 360) || within(angle, 0, 90))) {
        // Room on the left: a rect 100 wide with a pointer 10 wide gives a body at x 10 that is 90
        // wide.
        body.origin.x = pw;
        body.size.width -= pw;
    } else if (within(loc, 45, 135) && within(angle, 0, 180)) {
        body.origin.y = ph;
        body.size.height -= ph;
    } else if (within(loc, 135, 225) && within(angle, 90, 270)) {
        // Room on the right: only the width shrinks, and the origin stays at 0.
        body.size.width -= pw;
    } else if (within(loc, 225, 315) && within(angle, 180, 360)) {
        body.size.height -= ph;
    }
    return body;
}

void TTSpeechBubbleShape::addTopEdge(Size size, int lightSource, GraphicsPath* path, bool reset) const {
    float w = size.width, r = effectiveRadius(size.height);
    // Through the unsigned cast, negative light sources also count as over 90. In that case this
    // edge starts on the left side and rounds the top-left corner itself; otherwise it starts past
    // that corner, which addLeftEdge then rounds.
    if (unsigned(lightSource) > 90) {
        if (reset) path->moveToPoint(0, r);
        path->addArcToPoint(0, 0, r, 0, r);
    } else if (reset) {
        path->moveToPoint(r, 0);
    }
    if (pointerOnTop()) {
        // The pointer's x runs from 0 at location 45 to w at 135: w 200 and location 90 give 100.
        float px = w * ((pointLocation_ - 45) / 90);
        // Angles from 0 up to 180 put the tip ph above the edge (y = -ph); other angles put it ph
        // below, inside the body.
        float s = within(pointAngle_, 0, 180) ? pointSize_.height : -pointSize_.height;
        // The base is split evenly around px, rounded down: a base 15 wide gives half 7.
        float half = std::floor(0.5f * pointSize_.width);
        path->addLineToPoint(px - half, 0);
        path->addLineToPoint(px, -s);
        path->addLineToPoint(half + px, 0);
    }
    // Rounds the top-right corner and ends at (w, r), where addRightEdge starts.
    path->addArcToPoint(w, 0, w, r, r);
}

void TTSpeechBubbleShape::addRightEdge(Size size, int, GraphicsPath* path, bool reset) const {
    float w = size.width, h = size.height, r = effectiveRadius(h);
    if (reset) path->moveToPoint(w, r);
    path->addArcToPoint(w, h, w - r, h, r);
}

void TTSpeechBubbleShape::addBottomEdge(Size size, int, GraphicsPath* path, bool reset) const {
    float w = size.width, h = size.height, r = effectiveRadius(h);
    if (reset) path->moveToPoint(w - r, h);
    if (pointerOnBottom()) {
        // The pointer's x runs right to left to follow the clockwise trace: location 225 gives w,
        // 315 gives 0, and 270 on w 200 gives 100.
        float px = w + w * ((pointLocation_ - 225) / -90);
        float s = within(pointAngle_, 0, 180) ? pointSize_.height : -pointSize_.height;
        float half = std::floor(0.5f * pointSize_.width);
        path->addArcToPoint(w - r, h, std::floor(w * 0.5f), h, r);
        // The base is traced right to left, from half + px to the tip to px - half, then on to (r,
        // h) before the bottom-left corner.
        path->addLineToPoint(half + px, h);
        path->addLineToPoint(px, h - s);
        path->addLineToPoint(px - half, h);
        path->addLineToPoint(r, h);
    }
    // Rounds the bottom-left corner and ends at (0, h - r), where addLeftEdge starts.
    path->addArcToPoint(0, h, 0, h - r, r);
}

void TTSpeechBubbleShape::addLeftEdge(Size size, int lightSource, GraphicsPath* path, bool reset) const {
    float h = size.height, r = effectiveRadius(h);
    if (reset) path->moveToPoint(0, h - r);
    if (unsigned(lightSource) > 90)
        path->addLineToPoint(0, r);
    else
        path->addArcToPoint(0, 0, r, 0, r);
}

void TTSpeechBubbleShape::addToPath(Size size, GraphicsPath* path) const {
    // Light source 0 makes the top edge start at (r, 0) and the left edge's closing arc end there,
    // so only the first edge moves to a new point.
    addTopEdge(size, 0, path, true);
    addRightEdge(size, 0, path, false);
    addBottomEdge(size, 0, path, false);
    addLeftEdge(size, 0, path, false);
}

void TTSpeechBubbleShape::drawPath(const GraphicsPath* path, Rect rect) const {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    gc->translateCTM(rect.origin.x, rect.origin.y);
    gc->addPath(path);
    // The translation is undone right after the path is added, so the caller's transform is left
    // as it was.
    gc->translateCTM(-rect.origin.x, -rect.origin.y);
}

void TTSpeechBubbleShape::addToPath(Rect rect) {
    openPath(rect);
    auto path = GraphicsPath::path();
    Rect body = subtractPointFromRect(rect);
    addToPath(body.size, path.get());
    // Joins the end of the left edge's arc to the top edge's starting point.
    path->closeSubpath();
    drawPath(path.get(), body);
    closePath(rect);
}

void TTSpeechBubbleShape::addInverseToPath(Rect rect) {
    openPath(rect);
    auto path = GraphicsPath::path();
    Rect body = subtractPointFromRect(rect);
    // The outer rectangle reaches 5 points past the body on every side: a 100×40 body gives (-5,
    // -5) at 110×50. The bubble is then added inside it on the same path.
    path->addRect(platform::makeRect(-5, -5, body.size.width + 10, body.size.height + 10));
    addToPath(body.size, path.get());
    path->closeSubpath();
    drawPath(path.get(), body);
    closePath(rect);
}

namespace {
// Each single edge starts with a move and stays open; nothing here calls openPath, closePath or
// closeSubpath.
template <class Edge> void publicEdge(const TTSpeechBubbleShape& shape, Rect rect, Edge edge) {
    Rect body = shape.subtractPointFromRect(rect);
    auto path = GraphicsPath::path();
    edge(body.size, path.get());
    shape.drawPath(path.get(), body);
}
} // namespace

void TTSpeechBubbleShape::addTopEdgeToPath(Rect rect, int lightSource) {
    publicEdge(*this, rect, [&](Size s, GraphicsPath* p) { addTopEdge(s, lightSource, p, true); });
}

void TTSpeechBubbleShape::addRightEdgeToPath(Rect rect, int lightSource) {
    publicEdge(*this, rect, [&](Size s, GraphicsPath* p) { addRightEdge(s, lightSource, p, true); });
}

void TTSpeechBubbleShape::addBottomEdgeToPath(Rect rect, int lightSource) {
    publicEdge(*this, rect, [&](Size s, GraphicsPath* p) { addBottomEdge(s, lightSource, p, true); });
}

void TTSpeechBubbleShape::addLeftEdgeToPath(Rect rect, int lightSource) {
    publicEdge(*this, rect, [&](Size s, GraphicsPath* p) { addLeftEdge(s, lightSource, p, true); });
}
