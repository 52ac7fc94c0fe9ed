// A rounded box with a pointer. Locations run clockwise around the outline in degrees from the middle of
// the left edge (45 the top-left corner, 135 top-right, 225 bottom-right, 315 bottom-left); the angle says
// which way the pointer points. The body leaves room for a pointer on any edge, but the pointer is drawn
// on the top (45...135) and bottom (225...315) edges only.
#pragma once

#include "platform/ui/GraphicsPath.h"
#include "uitoolkit/style/TTShape.h"

class TTSpeechBubbleShape : public TTShape {
public:
    static platform::Ref<TTSpeechBubbleShape> shapeWithRadius(float radius, float pointLocation,
                                                              float pointAngle, platform::Size pointSize);

    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }
    float pointLocation() const { return pointLocation_; }
    void setPointLocation(float location) { pointLocation_ = location; }
    float pointAngle() const { return pointAngle_; }
    void setPointAngle(float angle) { pointAngle_ = angle; }
    // Width of the pointer's base, and its length.
    platform::Size pointSize() const { return pointSize_; }
    void setPointSize(platform::Size size) { pointSize_ = size; }

    // The body: the rectangle at (0, 0) of `rect`'s size (its origin is not used) less the pointer's room.
    platform::Rect subtractPointFromRect(platform::Rect rect) const;
    // The outline of a body of `size` on `path`, at the path's origin.
    void addToPath(platform::Size size, platform::GraphicsPath* path) const;
    // One edge each; `reset` starts it with a move to its first point.
    void addTopEdge(platform::Size size, int lightSource, platform::GraphicsPath* path, bool reset) const;
    void addRightEdge(platform::Size size, int lightSource, platform::GraphicsPath* path, bool reset) const;
    void addBottomEdge(platform::Size size, int lightSource, platform::GraphicsPath* path, bool reset) const;
    void addLeftEdge(platform::Size size, int lightSource, platform::GraphicsPath* path, bool reset) const;
    // Adds `path` to the current context with its origin at `rect`'s.
    void drawPath(const platform::GraphicsPath* path, platform::Rect rect) const;

    void addTopEdgeToPath(platform::Rect rect, int lightSource) override;
    void addRightEdgeToPath(platform::Rect rect, int lightSource) override;
    void addBottomEdgeToPath(platform::Rect rect, int lightSource) override;
    void addLeftEdgeToPath(platform::Rect rect, int lightSource) override;
    void addToPath(platform::Rect rect) override;
    void addInverseToPath(platform::Rect rect) override;

private:
    float effectiveRadius(float height) const;
    // Where the pointer is drawn.
    bool pointerOnTop() const;
    bool pointerOnBottom() const;

    float radius_ = 0, pointLocation_ = 0, pointAngle_ = 0;
    platform::Size pointSize_;
};
