// An arrow pointing right: a point on the right, rounded corners on the left. It has no inverse outline.
#pragma once

#include "uitoolkit/style/TTShape.h"

class TTRoundedRightArrowShape : public TTShape {
public:
    static platform::Ref<TTRoundedRightArrowShape> shapeWithRadius(float radius);
    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }

    // Room on the right: the radius, or round(height / 6) for `ttkRounded`.
    platform::EdgeInsets insetsForSize(platform::Size size) override;
    void addTopEdgeToPath(platform::Rect rect, int lightSource) override;
    void addRightEdgeToPath(platform::Rect rect, int lightSource) override;
    void addBottomEdgeToPath(platform::Rect rect, int lightSource) override;
    void addLeftEdgeToPath(platform::Rect rect, int lightSource) override;
    void addToPath(platform::Rect rect) override;

private:
    float radius_ = 0;
};
