// Colours: immutable RGBA values with components in 0...1 (device RGB, not premultiplied).
//
// Error model: components outside 0...1 (or NaN) are clamped, never rejected; nothing here fails.
// A colour is immutable, so any thread may read or share one.
#pragma once

#include "platform/foundation/Object.h"

namespace platform {

class Color : public Object {
public:
    static Ref<Color> colorWithRed(float red, float green, float blue, float alpha);
    static Ref<Color> colorWithWhite(float white, float alpha);

    // The platform's named colours.
    static Ref<Color> blackColor();
    static Ref<Color> darkGrayColor();  // white 1/3
    static Ref<Color> lightGrayColor(); // white 2/3
    static Ref<Color> whiteColor();
    static Ref<Color> grayColor(); // white 1/2
    static Ref<Color> redColor();
    static Ref<Color> greenColor();
    static Ref<Color> blueColor();
    static Ref<Color> cyanColor();
    static Ref<Color> yellowColor();
    static Ref<Color> magentaColor();
    static Ref<Color> orangeColor(); // 1, 0.5, 0
    static Ref<Color> purpleColor(); // 0.5, 0, 0.5
    static Ref<Color> brownColor();  // 0.6, 0.4, 0.2
    static Ref<Color> clearColor();  // black with alpha 0

    Color() = default;
    bool initWithRed(float red, float green, float blue, float alpha);
    bool initWithWhite(float white, float alpha);

    float red() const { return red_; }
    float green() const { return green_; }
    float blue() const { return blue_; }
    float alpha() const { return alpha_; }

    Ref<Color> colorWithAlphaComponent(float alpha) const;
    bool isEqual(const Color* other) const;

    // ---- hue, saturation and value, each 0...1 (ColorHSV.cpp). A hue past either end wraps round; the
    // other components are clamped; alpha is kept.
    float hue() const;
    float saturation() const;
    float value() const;
    Ref<Color> multiplyHue(float hue, float saturation, float value) const;
    Ref<Color> addHue(float hue, float saturation, float value) const;
    // Lighter (value x 1.25, saturation x 0.5) and darker (value x 0.6) variants: a bevel's lit and shaded
    // edges.
    Ref<Color> highlight() const;
    Ref<Color> shadow() const;

    // Makes this colour the fill and stroke colour of the current graphics context (none: nothing).
    void set() const;

private:
    float red_ = 0, green_ = 0, blue_ = 0, alpha_ = 1;
};

} // namespace platform
