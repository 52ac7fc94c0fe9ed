// Drawing helpers of the asset generator: colours, a canvas in points at a pixel scale (pictures are drawn
// from vectors at 1x and again at 2x, never scaled bitmaps), paths and a fixed-seed hash for scattering
// details. Nothing here reads the time or a random source, so every run draws the same bytes.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;

    static constexpr Colour hex(uint32_t rgb, double alpha = 1) {
        return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
    }
    // t = 0 gives this colour, 1 gives `other` (alpha too).
    Colour mix(Colour other, double t) const;
    Colour lighter(double t) const { return mix(Colour{1, 1, 1, a}, t); }
    Colour darker(double t) const { return mix(Colour{0, 0, 0, a}, t); }
    Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

// Relative luminance of an sRGB colour (alpha ignored) and the contrast ratio of two luminances' colours.
double luminance(Colour c);
double contrastRatio(Colour a, Colour b);
// Hue in degrees [0, 360).
double hue(Colour c);

struct Pt {
    double x = 0, y = 0;
};

// A surface of ceil(width × scale) × ceil(height × scale) pixels whose context draws in points, origin at
// the top left, y downwards.
class Canvas {
public:
    Canvas(double width, double height, double scale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    double width() const { return width_; }
    double height() const { return height_; }
    double scale() const { return scale_; }
    // PNG bytes of the surface; empty (logged) when encoding fails.
    std::vector<uint8_t> png() const;

private:
    double width_, height_, scale_;
    int pixelWidth_, pixelHeight_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

void setColour(cairo_t* cr, Colour c);
void polygonPath(cairo_t* cr, const std::vector<Pt>& points);
// A closed path through the points with corners rounded by quadratic curves through edge midpoints.
void smoothPolygonPath(cairo_t* cr, const std::vector<Pt>& points);
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void circlePath(cairo_t* cr, double cx, double cy, double r);
void fillCircle(cairo_t* cr, double cx, double cy, double r, Colour c);
void fillEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Colour c);

// A value in [0, 1) fixed by its arguments: the generator's only source of variety.
double hashUnit(uint32_t a, uint32_t b = 0, uint32_t c = 0);

// Text in DejaVu Sans Bold (the generator fails when the font is missing): centred on (cx, cy) with a
// darker outline of `outline` points when that is above 0.
bool haveFonts();
// Other font files (tests); empty names bring back the system's DejaVu files.
void useFontFiles(const std::string& bold, const std::string& book);
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Colour fill,
              Colour outlineColour = {}, double outline = 0, bool bold = true);
// Width of the text in points at `size`.
double textWidth(cairo_t* cr, const std::string& text, double size, bool bold = true);
// The cairo face of DejaVu Sans (bold or book); null when the font is missing.
cairo_font_face_t* fontFace(bool bold);

} // namespace assetgen
