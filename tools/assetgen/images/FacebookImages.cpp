#include "tools/assetgen/images/FacebookImages.h"

#include <cmath>
#include <string>

namespace assetgen {

namespace {

constexpr Colour kBrand = Colour::hex(0x4866A8); // the sign-in blue
constexpr Colour kSlate = Colour::hex(0x5F6B7E); // signed in: a quieter grey-blue
constexpr Colour kWhite = Colour{1, 1, 1, 1};
constexpr Colour kCloseTint = Colour{0.655, 0.722, 0.847, 1}; // the close button's title colour

std::string named(const std::string& file) {
    return std::string(kFacebookImageFolder) + file;
}

std::string layerNamed(const std::string& file) {
    return std::string(kFacebookLayerImageFolder) + file;
}

// A bold lower-case "f" centred on (cx, cy), `size` points tall.
void letterF(cairo_t* cr, double cx, double cy, double size, Colour colour) {
    drawText(cr, "f", cx, cy, size, colour);
}

// A flat button: a rounded face, a 1-point edge a shade darker, and when pressed the face darkened.
void face(cairo_t* cr, double w, double h, Colour fill, bool pressed, double radius) {
    const Colour body = pressed ? fill.darker(0.22) : fill;
    roundedRectPath(cr, 0.5, 0.5, w - 1, h - 1, radius);
    setColour(cr, body);
    cairo_fill_preserve(cr);
    setColour(cr, fill.darker(0.35));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A wide button: the "f" badge on the left behind a hairline, the text centred in the rest.
void wideButton(Output& out, const std::string& stem, double w, Colour fill, const std::string& text,
                std::string (*name)(const std::string&) = named) {
    const double h = 28;
    for (bool pressed : {false, true}) {
        out.picture(name(stem + (pressed ? "_down.png" : ".png")), w, h, [=](cairo_t* cr, double, double) {
            face(cr, w, h, fill, pressed, 4);
            const double badge = h;
            cairo_move_to(cr, badge + 0.5, 4);
            cairo_line_to(cr, badge + 0.5, h - 4);
            setColour(cr, fill.darker(0.3));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            const double sink = pressed ? 1 : 0;
            letterF(cr, badge / 2, h / 2 + sink, 18, kWhite);
            drawText(cr, text, badge + (w - badge) / 2, h / 2 + sink, 12, kWhite);
        });
    }
}

// A square button: the badge alone, and when signed in a small door arrow in the corner.
void squareButton(Output& out, const std::string& stem, Colour fill, bool signedIn) {
    const double s = 32;
    for (bool pressed : {false, true}) {
        out.picture(named(stem + (pressed ? "_down.png" : ".png")), s, s, [=](cairo_t* cr, double, double) {
            face(cr, s, s, fill, pressed, 5);
            const double sink = pressed ? 1 : 0;
            letterF(cr, s / 2 - (signedIn ? 3 : 0), s / 2 + sink, 22, kWhite);
            if (signedIn) {
                // An arrow leaving through the right edge.
                setColour(cr, kWhite);
                cairo_set_line_width(cr, 2);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_move_to(cr, s - 12, s - 9 + sink);
                cairo_line_to(cr, s - 5, s - 9 + sink);
                cairo_stroke(cr);
                cairo_move_to(cr, s - 8, s - 12 + sink);
                cairo_line_to(cr, s - 5, s - 9 + sink);
                cairo_line_to(cr, s - 8, s - 6 + sink);
                cairo_stroke(cr);
            }
        });
    }
}

// The game's own sign-in pill (at the bundle's root): taller, fully rounded, the badge in a white disc.
void pillButton(Output& out, const std::string& stem, double w, Colour fill, const std::string& text) {
    const double h = 34;
    for (bool pressed : {false, true}) {
        out.picture(stem + (pressed ? "_down.png" : ".png"), w, h, [=](cairo_t* cr, double, double) {
            face(cr, w, h, fill, pressed, h / 2 - 1);
            const double sink = pressed ? 1 : 0;
            fillCircle(cr, h / 2, h / 2 + sink, h / 2 - 5, kWhite);
            letterF(cr, h / 2 + 0.5, h / 2 + 1.5 + sink, 18, fill);
            drawText(cr, text, h + (w - h) / 2 - 4, h / 2 + sink, 14, kWhite);
        });
    }
}

// A raised thumb: the hand's rounded body with the thumb standing up from it and a cuff on the left.
void thumb(cairo_t* cr, double x, double y, double size, Colour colour) {
    const double u = size / 16;
    setColour(cr, colour);
    roundedRectPath(cr, x, y + 7 * u, 3.5 * u, 8 * u, 0.8 * u);
    cairo_fill(cr);
    roundedRectPath(cr, x + 4.5 * u, y + 6.5 * u, 10 * u, 9 * u, 2 * u);
    cairo_fill(cr);
    roundedRectPath(cr, x + 5 * u, y + 0.5 * u, 4 * u, 8 * u, 2 * u);
    cairo_fill(cr);
}

// The like control's pictures: blue while the post is not liked yet, grey once liked ("g").
void likeButtons(Output& out) {
    for (bool liked : {false, true}) {
        const Colour fill = liked ? kSlate : kBrand;
        const std::string stem = liked ? "likeg" : "like";
        for (bool pressed : {false, true}) {
            const std::string suffix = pressed ? "_down.png" : ".png";
            const double sink = pressed ? 1 : 0;
            // The game's own pill, at the bundle's root.
            const double w = 88, h = 34;
            out.picture(stem + suffix, w, h, [=](cairo_t* cr, double, double) {
                face(cr, w, h, fill, pressed, h / 2 - 1);
                thumb(cr, 12, 8 + sink, 17, kWhite);
                drawText(cr, liked ? "Liked" : "Like", 34 + (w - 34) / 2 - 4, h / 2 + sink, 14, kWhite);
            });
            const double s = 32;
            out.picture(layerNamed(stem + "sq" + suffix), s, s, [=](cairo_t* cr, double, double) {
                face(cr, s, s, fill, pressed, 5);
                thumb(cr, 7, 6 + sink, 19, kWhite);
            });
        }
    }
}

// The box behind the post and comment screens' text entry: white, softly rounded, a light grey edge.
void textBox(Output& out) {
    const double w = 300, h = 140;
    out.picture(layerNamed("BoxWhite.png"), w, h, [=](cairo_t* cr, double, double) {
        roundedRectPath(cr, 1, 1, w - 2, h - 2, 10);
        setColour(cr, kWhite);
        cairo_fill_preserve(cr);
        setColour(cr, Colour::hex(0xB4BBC8));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
}

} // namespace

void writeFacebookLayerImages(Output& out) {
    wideButton(out, "login", 96, kBrand, "Log in", layerNamed);
    wideButton(out, "login2", 172, kBrand, "Log in with Facebook", layerNamed);
    wideButton(out, "logout", 96, kSlate, "Log out", layerNamed);
    pillButton(out, "login", 112, kBrand, "Log in");
    pillButton(out, "logout", 112, kSlate, "Log out");
    likeButtons(out);
    textBox(out);
}

void writeFacebookImages(Output& out) {
    // The title bar's icon: a white rounded square holding the blue letter.
    out.picture(named("fbicon.png"), 16, 16, [](cairo_t* cr, double w, double h) {
        roundedRectPath(cr, 0.5, 0.5, w - 1, h - 1, 3);
        setColour(cr, kWhite);
        cairo_fill(cr);
        letterF(cr, w / 2 + 0.5, h / 2 + 1, 14, kBrand);
    });
    // The close button: a light ring with a cross, in the title's light blue.
    out.picture(named("close.png"), 18, 18, [](cairo_t* cr, double w, double h) {
        circlePath(cr, w / 2, h / 2, w / 2 - 1.5);
        setColour(cr, kCloseTint);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        const double d = 3.6;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, w / 2 - d, h / 2 - d);
        cairo_line_to(cr, w / 2 + d, h / 2 + d);
        cairo_move_to(cr, w / 2 + d, h / 2 - d);
        cairo_line_to(cr, w / 2 - d, h / 2 + d);
        cairo_stroke(cr);
    });
    wideButton(out, "login", 96, kBrand, "Log in");
    wideButton(out, "login2", 172, kBrand, "Log in with Facebook");
    squareButton(out, "loginsq", kBrand, false);
    wideButton(out, "logout", 96, kSlate, "Log out");
    squareButton(out, "logoutsq", kSlate, true);
}

} // namespace assetgen
