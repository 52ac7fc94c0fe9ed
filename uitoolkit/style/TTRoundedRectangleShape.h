// A rectangle with four corner radii (`ttkRounded` allowed). Lit from above 90 degrees, the top-left
// corner belongs to the top edge; otherwise to the left edge.
#pragma once

#include "uitoolkit/style/TTShape.h"

// Radii are stored as given, ttkRounded included, and resolved against each drawn rectangle's
// height, so one shape fits rectangles of any size. A setter's change shows in the next path
// added.
class TTRoundedRectangleShape : public TTShape {
public:
    // The same radius at all four corners.
    static platform::Ref<TTRoundedRectangleShape> shapeWithRadius(float radius);
    // Corners are given in clockwise order, starting at the top left.
    static platform::Ref<TTRoundedRectangleShape> shapeWithTopLeft(float topLeft, float topRight,
                                                                   float bottomRight, float bottomLeft);

    float topLeftRadius() const { return topLeftRadius_; }
    void setTopLeftRadius(float radius) { topLeftRadius_ = radius; }
    float topRightRadius() const { return topRightRadius_; }
    void setTopRightRadius(float radius) { topRightRadius_ = radius; }
    float bottomRightRadius() const { return bottomRightRadius_; }
    void setBottomRightRadius(float radius) { bottomRightRadius_ = radius; }
    float bottomLeftRadius() const { return bottomLeftRadius_; }
    void setBottomLeftRadius(float radius) { bottomLeftRadius_ = radius; }

    void addTopEdgeToPath(platform::Rect rect, int lightSource) override;
    void addRightEdgeToPath(platform::Rect rect, int lightSource) override;
    void addBottomEdgeToPath(platform::Rect rect, int lightSource) override;
    void addLeftEdgeToPath(platform::Rect rect, int lightSource) override;
    void addToPath(platform::Rect rect) override;
    void addInverseToPath(platform::Rect rect) override;

private:
    // Zero, a square corner, unless a factory or setter sets it.
    float topLeftRadius_ = 0, topRightRadius_ = 0, bottomRightRadius_ = 0, bottomLeftRadius_ = 0;
};
