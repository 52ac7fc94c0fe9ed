// Colour in hue, saturation and value.
#include <algorithm>
#include <cmath>

#include "platform/ui/Color.h"

namespace platform {

namespace {

struct HSV {
    float h, s, v;
};

HSV toHSV(float r, float g, float b) {
    float max = std::max({r, g, b}), min = std::min({r, g, b}), d = max - min;
    // Saturation divides the spread d by the largest channel; black (max 0) gets 0 instead of a
    // division by zero.
    HSV hsv{0, max > 0 ? d / max : 0, max};
    if (d > 0) {
        // The largest channel picks the sixth of the circle: (1, 0.5, 0) gives d 1 and h 0.5, so
        // the hue is 0.5 / 6 ≈ 0.083.
        float h = max == r ? (g - b) / d : max == g ? 2 + (b - r) / d : 4 + (r - g) / d;
        // With red largest and blue above green the hue comes out negative, and adding one turn
        // brings it into [0, 1).
        hsv.h = h / 6 < 0 ? h / 6 + 1 : h / 6;
    }
    return hsv;
}

float wrap(float hue) {
    if (!std::isfinite(hue)) return 0;
    // Hues wrap around: 1.25 gives 0.25 and -0.25 gives 0.75.
    hue -= std::floor(hue);
    // A tiny negative hue can round up to exactly 1, which is the same hue as 0.
    return hue >= 1 ? 0 : hue;
}

float unit(float v) {
    // NaN would pass through clamp unchanged, so it becomes 0 first.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

Ref<Color> fromHSV(float h, float s, float v, float alpha) {
    h = wrap(h), s = unit(s), v = unit(v);
    float sector = h * 6;
    // Guards against h * 6 rounding up to 6, which would index past the table's last row.
    int i = std::min(5, int(sector));
    float f = sector - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    const float rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    return Color::colorWithRed(rgb[i][0], rgb[i][1], rgb[i][2], alpha);
}

} // namespace

float Color::hue() const {
    return toHSV(red_, green_, blue_).h;
}

float Color::saturation() const {
    return toHSV(red_, green_, blue_).s;
}

float Color::value() const {
    return toHSV(red_, green_, blue_).v;
}

Ref<Color> Color::multiplyHue(float hue, float saturation, float value) const {
    HSV c = toHSV(red_, green_, blue_);
    return fromHSV(c.h * hue, c.s * saturation, c.v * value, alpha_);
}

Ref<Color> Color::addHue(float hue, float saturation, float value) const {
    HSV c = toHSV(red_, green_, blue_);
    return fromHSV(c.h + hue, c.s + saturation, c.v + value, alpha_);
}

Ref<Color> Color::highlight() const {
    return multiplyHue(1, 0.5f, 1.25f);
}

Ref<Color> Color::shadow() const {
    return multiplyHue(1, 1, 0.6f);
}

} // namespace platform
