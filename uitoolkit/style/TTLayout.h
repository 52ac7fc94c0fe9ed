// Places the subviews of a view. A layout sets each subview's frame (in the containing view's bounds
// coordinates, points) and answers the size the arrangement occupies; it only reads the containing
// view. Subviews are visited in array order. Main thread only, like the views it moves.
#pragma once

#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/View.h"

class TTLayout : public platform::Object {
public:
    // The base places nothing and answers the zero size.
    virtual platform::Size layoutSubviews(const std::vector<platform::Ref<platform::View>>& subviews,
                                          platform::View* view);
};
