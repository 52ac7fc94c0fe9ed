// A gradient: colour stops at locations along 0...1, drawn by GraphicsContext along an axis or between two
// circles. Colours are RGBA 0...1 in device RGB; a missing colour is a transparent black stop.
//
// Nothing here fails: locations outside 0...1 are clamped, a NaN component reads as 0. Immutable once
// made, so any thread may share one.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/foundation/Object.h"

namespace platform {

class Color;

struct GradientStop {
    float location;
    float rgba[4];
};

// Whether the end colours continue past the gradient's start and end (a bit set).
enum GradientDrawingOptions : unsigned {
    GradientDrawsBeforeStartLocation = 1u << 0,
    GradientDrawsAfterEndLocation = 1u << 1,
};

class Gradient : public Object {
public:
    // `count` colours of four components each (red, green, blue, alpha); `locations` holds `count`
    // values, or is null to spread the stops evenly from 0 to 1 (one stop sits at 0).
    static Ref<Gradient> gradientWithColorComponents(const float* components, const float* locations,
                                                     size_t count);
    // The same from colours; `locations` is empty for even spacing or holds one value per colour.
    static Ref<Gradient> gradientWithColors(const std::vector<Ref<Color>>& colors,
                                            const std::vector<float>& locations = {});

    // In the order given.
    const std::vector<GradientStop>& stops() const { return stops_; }

private:
    std::vector<GradientStop> stops_;
};

} // namespace platform
