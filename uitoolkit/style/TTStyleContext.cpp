/*
 * Lazily gives the context a rectangle shape when no style has set one.
 */
#include "uitoolkit/style/TTStyleContext.h"

#include "uitoolkit/style/TTRectangleShape.h"

TTShape* TTStyleContext::shape() {
    if (!shape_) shape_.reset(TTRectangleShape::shape());
    return shape_.get();
}
