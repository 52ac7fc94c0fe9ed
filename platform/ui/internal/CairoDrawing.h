// The UI layer's drawing backend, for the platform's own sources only: the renderer, the graphics
// context, images, fonts and the text module meet cairo here. No public header includes this one, and no
// other library may (cairo is the platform's private dependency, so its headers are not on their paths).
//
// Units are those of the cairo context (points for a view being drawn). The threading of the classes the
// operations take applies: images and fonts may be drawn from any thread, each on its own cairo context.
#pragma once

#include <cairo.h>

#include <string_view>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Font.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {

class Color;

// The opaque handles of the public headers are cairo's own objects.
inline NativeContext* asNative(cairo_t* cr) {
    return reinterpret_cast<NativeContext*>(cr);
}
inline cairo_t* asCairo(NativeContext* context) {
    return reinterpret_cast<cairo_t*>(context);
}
inline NativeSurface* asNative(cairo_surface_t* surface) {
    return reinterpret_cast<NativeSurface*>(surface);
}
inline cairo_surface_t* asCairo(NativeSurface* surface) {
    return reinterpret_cast<cairo_surface_t*>(surface);
}
inline NativeFontFace* asNative(cairo_font_face_t* face) {
    return reinterpret_cast<NativeFontFace*>(face);
}
inline cairo_font_face_t* asCairo(NativeFontFace* face) {
    return reinterpret_cast<cairo_font_face_t*>(face);
}
// The cairo context `context` draws into; borrowed.
inline cairo_t* cairoContext(const GraphicsContext& context) {
    return asCairo(context.nativeContext());
}

// Makes `color` the source of `cr` (fills and strokes both use the source in cairo); black when null.
void setCairoSource(cairo_t* cr, const Color* color);

// ---- images (Image.cpp)
// Copies a cairo image surface (ARGB32, RGB24 or A8), e.g. a rendered view tree; null (logged) otherwise.
Ref<Image> imageWithSurface(cairo_surface_t* surface, float scale = 1);
// A premultiplied ARGB32 surface of the image's pixels (device scale set to its scale), made once and kept.
// Borrowed: valid while the image lives.
cairo_surface_t* cairoSurface(const Image* image);
// The whole image scaled into `rect` (caps are not applied), straight onto `cr`.
void paintImage(cairo_t* cr, const Image* image, Rect rect, float alpha = 1);

// ---- fonts (Font.cpp): the face's cairo face; borrowed, valid while the face lives.
cairo_font_face_t* cairoFace(const FontFace* face);

// ---- text (Text.cpp), with `cr`'s current source as the colour; each answers the size drawn.
// Selects the font on `cr` with the options every text drawing uses (grey antialiasing, unhinted metrics),
// so all text lays out and inks the same. The caller saves and restores the context around it.
void setCairoFont(cairo_t* cr, const Font* font);
void drawLayout(cairo_t* cr, const TextLayout& layout, Rect rect, TextAlignment alignment);
Size drawAtPoint(cairo_t* cr, std::string_view text, Point point, const Font* font);
Size drawAtPoint(cairo_t* cr, std::string_view text, Point point, float width, const Font* font,
                 LineBreakMode mode);
Size drawAtPoint(cairo_t* cr, std::string_view text, Point point, float width, const Font* font,
                 float minFontSize, float* actualFontSize, LineBreakMode mode, BaselineAdjustment adjustment);
Size drawInRect(cairo_t* cr, std::string_view text, Rect rect, const Font* font,
                LineBreakMode mode = LineBreakModeWordWrap, TextAlignment alignment = TextAlignmentLeft);

} // namespace platform
