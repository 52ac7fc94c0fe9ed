// Sets the outline that the styles after it fill and stroke, and narrows the content frame by the
// shape's insets.
#pragma once

#include "uitoolkit/style/TTShape.h"
#include "uitoolkit/style/TTStyle.h"

class TTShapeStyle : public TTStyle {
public:
    static platform::Ref<TTShapeStyle> styleWithShape(TTShape* shape, TTStyle* next);

    TTShape* shape() const { return shape_.get(); }
    void setShape(TTShape* shape) { shape_.reset(shape); }

    void draw(TTStyleContext* context) override;
    platform::Size addToSize(platform::Size size, TTStyleContext* context) override;
    platform::EdgeInsets addToInsets(platform::EdgeInsets insets, platform::Size size) override;

private:
    platform::EdgeInsets shapeInsets(platform::Size size) const;
    platform::Ref<TTShape> shape_;
};
