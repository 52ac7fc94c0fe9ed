/*
 * Builds a gradient as a list of stops, each a location plus four RGBA components, with every
 * value clamped into 0...1 and NaN read as 0. gradientWithColors flattens its colours and
 * locations into plain arrays and hands them to gradientWithColorComponents, which does all the
 * clamping and the even spacing.
 */
#include "platform/ui/Gradient.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Color.h"

namespace platform {

namespace {
// std::clamp returns a NaN unchanged, so NaN is tested first and mapped to 0.
float unit(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

// Spreads stops from 0 to 1 inclusive: with 3 stops, i = 0, 1, 2 give 0, 0.5, 1. A single stop
// sits at 0, which also avoids dividing by zero.
float evenLocation(size_t i, size_t count) {
    return count <= 1 ? 0.0f : float(i) / float(count - 1);
}
} // namespace

Ref<Gradient> Gradient::gradientWithColorComponents(const float* components, const float* locations,
                                                    size_t count) {
    auto gradient = make<Gradient>();
    // Null components answer a gradient with no stops, whatever `count` is.
    if (!components) return gradient;
    gradient->stops_.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        GradientStop stop{unit(locations ? locations[i] : evenLocation(i, count)), {}};
        for (int k = 0; k < 4; ++k)
            stop.rgba[k] = unit(components[4 * i + k]);
        gradient->stops_.push_back(stop);
    }
    return gradient;
}

Ref<Gradient> Gradient::gradientWithColors(const std::vector<Ref<Color>>& colors,
                                           const std::vector<float>& locations) {
    std::vector<float> components(4 * colors.size(), 0.0f); // a missing colour stays transparent black
    std::vector<float> at(colors.size());
    for (size_t i = 0; i < colors.size(); ++i) {
        if (const Color* c = colors[i].get()) {
            components[4 * i] = c->red();
            components[4 * i + 1] = c->green();
            components[4 * i + 2] = c->blue();
            components[4 * i + 3] = c->alpha();
        }
        // A location list shorter than the colours spaces only the remaining stops, over the full
        // count: 3 colours with locations {0.2} give 0.2, 0.5, 1.
        at[i] = i < locations.size() ? locations[i] : evenLocation(i, colors.size());
    }
    return gradientWithColorComponents(components.data(), at.data(), colors.size());
}

} // namespace platform
