// An arrow pointing left: a point on the left, rounded corners on the right. The point is floor(height /
// kArrowPointWidth) deep and rounded with kArrowRadius times the corner radius.
#pragma once

#include "uitoolkit/style/TTShape.h"

class TTRoundedLeftArrowShape : public TTShape {
public:
    static platform::Ref<TTRoundedLeftArrowShape> shapeWithRadius(float radius);
    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }

    // Room on the left for the point: the radius, or round(height / 6) for `ttkRounded`.
    platform::EdgeInsets insetsForSize(platform::Size size) override;
    void addTopEdgeToPath(platform::Rect rect, int lightSource) override;
    void addRightEdgeToPath(platform::Rect rect, int lightSource) override;
    void addBottomEdgeToPath(platform::Rect rect, int lightSource) override;
    void addLeftEdgeToPath(platform::Rect rect, int lightSource) override;
    void addToPath(platform::Rect rect) override;
    void addInverseToPath(platform::Rect rect) override;

private:
    float radius_ = 0;
};
