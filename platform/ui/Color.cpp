/*
 * Implements immutable RGBA colours. Every factory makes a colour and runs an init that clamps
 * each component into 0...1, so stored values are always in range and init never fails. The named
 * colours are fixed component values built on colorWithWhite or colorWithRed. set and
 * setCairoSource hand a colour to drawing: the first sets the current graphics context's fill and
 * stroke, and the second sets a cairo context's source directly.
 */
#include "platform/ui/Color.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/internal/CairoDrawing.h"

namespace platform {

namespace {
// NaN maps to 0 and anything else is clamped, so 1.5 becomes 1 and -0.2 becomes 0. std::clamp
// alone would pass NaN through, since every comparison with it is false.
float clampUnit(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
} // namespace

Ref<Color> Color::colorWithRed(float red, float green, float blue, float alpha) {
    auto c = make<Color>();
    c->initWithRed(red, green, blue, alpha);
    return c;
}

Ref<Color> Color::colorWithWhite(float white, float alpha) {
    auto c = make<Color>();
    c->initWithWhite(white, alpha);
    return c;
}

Ref<Color> Color::blackColor() {
    return colorWithWhite(0, 1);
}
Ref<Color> Color::darkGrayColor() {
    return colorWithWhite(1.0f / 3.0f, 1);
}
Ref<Color> Color::lightGrayColor() {
    return colorWithWhite(2.0f / 3.0f, 1);
}
Ref<Color> Color::whiteColor() {
    return colorWithWhite(1, 1);
}
Ref<Color> Color::grayColor() {
    return colorWithWhite(0.5f, 1);
}
Ref<Color> Color::redColor() {
    return colorWithRed(1, 0, 0, 1);
}
Ref<Color> Color::greenColor() {
    return colorWithRed(0, 1, 0, 1);
}
Ref<Color> Color::blueColor() {
    return colorWithRed(0, 0, 1, 1);
}
Ref<Color> Color::cyanColor() {
    return colorWithRed(0, 1, 1, 1);
}
Ref<Color> Color::yellowColor() {
    return colorWithRed(1, 1, 0, 1);
}
Ref<Color> Color::magentaColor() {
    return colorWithRed(1, 0, 1, 1);
}
Ref<Color> Color::orangeColor() {
    return colorWithRed(1, 0.5f, 0, 1);
}
Ref<Color> Color::purpleColor() {
    return colorWithRed(0.5f, 0, 0.5f, 1);
}
Ref<Color> Color::brownColor() {
    return colorWithRed(0.6f, 0.4f, 0.2f, 1);
}
Ref<Color> Color::clearColor() {
    return colorWithWhite(0, 0);
}

bool Color::initWithRed(float red, float green, float blue, float alpha) {
    // Clamping here is the only range check, and every factory and initWithWhite go through it.
    red_ = clampUnit(red);
    green_ = clampUnit(green);
    blue_ = clampUnit(blue);
    alpha_ = clampUnit(alpha);
    return true;
}

bool Color::initWithWhite(float white, float alpha) {
    // The grey level is copied into all three channels, so each is clamped alike.
    return initWithRed(white, white, white, alpha);
}

Ref<Color> Color::colorWithAlphaComponent(float alpha) const {
    // The stored components are already in range; only the new alpha is clamped, through
    // colorWithRed.
    return colorWithRed(red_, green_, blue_, alpha);
}

bool Color::isEqual(const Color* other) const {
    // This compares the clamped values exactly, so colours made with red 1.2 and red 1.0 are
    // equal. A null other is never equal.
    return other && red_ == other->red_ && green_ == other->green_ && blue_ == other->blue_ &&
           alpha_ == other->alpha_;
}

void Color::set() const {
    GraphicsContext* context = GraphicsContext::current();
    // Without a current context, setting a colour does nothing.
    if (!context) return;
    context->setFillColor(this);
    context->setStrokeColor(this);
}

void setCairoSource(cairo_t* cr, const Color* color) {
    // A null colour sets opaque black as the cairo source.
    if (color)
        cairo_set_source_rgba(cr, color->red(), color->green(), color->blue(), color->alpha());
    else
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
}

} // namespace platform
