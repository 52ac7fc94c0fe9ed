/*
 * Draws through a reference-counted cairo context: paths, fills, strokes, gradients, nine-piece
 * images, text and glyph runs. Fill colour, stroke colour and a context-wide alpha are kept as
 * floats outside cairo, so saveGState and restoreGState stack them beside cairo_save and
 * cairo_restore. Each fill, stroke or draw hands render a callback that sets the source and paints
 * on the target it is given. A per-thread stack tracks the current context. beginImageContext
 * pushes a context over a new image surface, and imageFromCurrentImageContext snapshots it.
 * endImageContext pops and frees it, and must be called on the same thread.
 */
#include "platform/ui/GraphicsContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/internal/CairoDrawing.h"

namespace platform {

namespace {
// Not owned; current() is the last pushed context, and pop() on an empty stack does nothing.
thread_local std::vector<GraphicsContext*> tStack;

// A null colour becomes transparent black.
void copyColor(float* dst, const Color* color) {
    if (!color) {
        dst[0] = dst[1] = dst[2] = dst[3] = 0;
        return;
    }
    dst[0] = color->red();
    dst[1] = color->green();
    dst[2] = color->blue();
    dst[3] = color->alpha();
}

// An image context: its surface, its cairo context and the drawing context over them.
struct ImageContext {
    cairo_surface_t* surface;
    cairo_t* cr;
    GraphicsContext* context;
    float scale;
};
// Owns each entry's surface, cairo context and GraphicsContext until endImageContext frees them;
// entries pair with the GraphicsContext pushes that beginImageContext makes.
thread_local std::vector<ImageContext> tImages;
} // namespace

// Takes its own cairo reference, which the destructor drops, so the caller keeps and releases its
// own.
GraphicsContext::GraphicsContext(NativeContext* context)
    : native_(asNative(cairo_reference(asCairo(context)))) {}

GraphicsContext::~GraphicsContext() {
    cairo_destroy(asCairo(native_));
}

GraphicsContext* GraphicsContext::current() {
    return tStack.empty() ? nullptr : tStack.back();
}

void GraphicsContext::push(GraphicsContext* context) {
    tStack.push_back(context);
}

void GraphicsContext::pop() {
    if (!tStack.empty()) tStack.pop_back();
}

// ---- state

void GraphicsContext::saveGState() {
    cairo_save(asCairo(native_));
    // Pushes nine floats per save (alpha, fill RGBA, stroke RGBA), so the float stack and cairo's
    // own stack grow together.
    savedAlpha_.push_back(alpha_);
    savedAlpha_.insert(savedAlpha_.end(), fill_, fill_ + 4);
    savedAlpha_.insert(savedAlpha_.end(), stroke_, stroke_ + 4);
    saveEffects();
}

void GraphicsContext::restoreGState() {
    // With fewer than nine floats there is no matching save, so cairo_restore is not called and an
    // extra restore does nothing.
    if (savedAlpha_.size() < 9) return; // unbalanced: nothing saved
    cairo_restore(asCairo(native_));
    // The last nine floats: it[0] is alpha, it[1..4] the fill, it[5..8] the stroke.
    auto it = savedAlpha_.end() - 9;
    alpha_ = it[0];
    std::copy(it + 1, it + 5, fill_);
    std::copy(it + 5, it + 9, stroke_);
    savedAlpha_.erase(it, savedAlpha_.end());
    restoreEffects();
}

void GraphicsContext::translateCTM(float tx, float ty) {
    cairo_translate(asCairo(native_), tx, ty);
}

void GraphicsContext::scaleCTM(float sx, float sy) {
    if (sx == 0 || sy == 0) return; // a singular matrix would put cairo in an error state for good
    cairo_scale(asCairo(native_), sx, sy);
}

void GraphicsContext::rotateCTM(float radians) {
    cairo_rotate(asCairo(native_), radians);
}

void GraphicsContext::concatCTM(const AffineTransform& t) {
    // A zero determinant is skipped for the same reason as in scaleCTM; for example a=1, b=2, c=2,
    // d=4 gives 4 - 4 = 0.
    if (t.a * t.d - t.b * t.c == 0) return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(asCairo(native_), &m);
}

void GraphicsContext::setFillColor(const Color* color) {
    copyColor(fill_, color);
}

void GraphicsContext::setFillColor(float red, float green, float blue, float alpha) {
    // Goes through Color so the stored components are the ones the Color reports.
    Ref<Color> c = Color::colorWithRed(red, green, blue, alpha);
    copyColor(fill_, c.get());
}

void GraphicsContext::setStrokeColor(const Color* color) {
    copyColor(stroke_, color);
}

void GraphicsContext::setStrokeColor(float red, float green, float blue, float alpha) {
    Ref<Color> c = Color::colorWithRed(red, green, blue, alpha);
    copyColor(stroke_, c.get());
}

void GraphicsContext::setLineWidth(float width) {
    // Negative widths become 0.
    cairo_set_line_width(asCairo(native_), std::max(0.0f, width));
}

void GraphicsContext::setAlpha(float alpha) {
    // Not cairo state: it multiplies the source alpha at each draw, which is why saveGState stacks
    // it by hand.
    alpha_ = std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0f, 1.0f);
}

void GraphicsContext::applySource(const float* rgba) {
    // A fill alpha of 0.5 with context alpha 0.4 paints at 0.2.
    cairo_set_source_rgba(asCairo(native_), rgba[0], rgba[1], rgba[2], rgba[3] * alpha_);
}

// ---- paths

void GraphicsContext::beginPath() {
    cairo_new_path(asCairo(native_));
}

void GraphicsContext::moveToPoint(float x, float y) {
    cairo_move_to(asCairo(native_), x, y);
}

void GraphicsContext::addLineToPoint(float x, float y) {
    // With no current point, the point starts a new subpath.
    if (cairo_has_current_point(asCairo(native_)))
        cairo_line_to(asCairo(native_), x, y);
    else
        cairo_move_to(asCairo(native_), x, y);
}

void GraphicsContext::addArc(float x, float y, float radius, float startAngle, float endAngle,
                             bool clockwise) {
    // Negative radii are ignored; a zero radius still moves the current point.
    if (radius < 0) return;
    // Clockwise draws with decreasing angles (cairo_arc_negative); otherwise angles increase.
    if (clockwise)
        cairo_arc_negative(asCairo(native_), x, y, radius, startAngle, endAngle);
    else
        cairo_arc(asCairo(native_), x, y, radius, startAngle, endAngle);
}

void GraphicsContext::addRect(Rect rect) {
    cairo_rectangle(asCairo(native_), rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

void GraphicsContext::addEllipseInRect(Rect rect) {
    rect = rectStandardize(rect);
    // An empty or zero-sized rectangle adds nothing.
    if (rect.size.width <= 0 || rect.size.height <= 0) return;
    // A unit circle is traced under a scaled matrix, and the matrix is then restored. cairo keeps
    // the path but not the matrix, so a later stroke's line width is not stretched. new_sub_path
    // keeps a line from joining the previous point.
    cairo_save(asCairo(native_));
    cairo_translate(asCairo(native_), rectMidX(rect), rectMidY(rect));
    cairo_scale(asCairo(native_), rect.size.width / 2, rect.size.height / 2);
    cairo_new_sub_path(asCairo(native_));
    cairo_arc(asCairo(native_), 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(asCairo(native_));
    cairo_restore(asCairo(native_));
}

void GraphicsContext::addRoundedRect(Rect rect, float radius) {
    rect = rectStandardize(rect);
    // The radius is clamped to half the shorter side: a 100x40 rectangle with radius 30 uses 20. A
    // zero radius leaves sharp corners.
    float r = std::clamp(radius, 0.0f, std::min(rect.size.width, rect.size.height) / 2);
    float x0 = rectMinX(rect), y0 = rectMinY(rect), x1 = rectMaxX(rect), y1 = rectMaxY(rect);
    cairo_new_sub_path(asCairo(native_));
    // The corners go top-right, bottom-right, bottom-left, top-left, each arc starting where the
    // previous one ended.
    cairo_arc(asCairo(native_), x1 - r, y0 + r, r, -M_PI / 2, 0);
    cairo_arc(asCairo(native_), x1 - r, y1 - r, r, 0, M_PI / 2);
    cairo_arc(asCairo(native_), x0 + r, y1 - r, r, M_PI / 2, M_PI);
    cairo_arc(asCairo(native_), x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(asCairo(native_));
}

void GraphicsContext::closePath() {
    // Closing with no current point is skipped.
    if (cairo_has_current_point(asCairo(native_))) cairo_close_path(asCairo(native_));
}

void GraphicsContext::fillPath() {
    // cairo_fill consumes the path, so each fill or stroke needs a path built again.
    render(
        [&](NativeContext* target) {
            cairo_t* cr = asCairo(target);
            cairo_set_source_rgba(cr, fill_[0], fill_[1], fill_[2], fill_[3] * alpha_);
            cairo_fill(cr);
        },
        true);
}

void GraphicsContext::strokePath() {
    render(
        [&](NativeContext* target) {
            cairo_t* cr = asCairo(target);
            cairo_set_source_rgba(cr, stroke_[0], stroke_[1], stroke_[2], stroke_[3] * alpha_);
            cairo_stroke(cr);
        },
        true);
}

void GraphicsContext::clip() {
    // Intersects the clip with the current path and clears the path.
    cairo_clip(asCairo(native_));
}

// ---- shapes

void GraphicsContext::fillRect(Rect rect) {
    beginPath();
    addRect(rect);
    fillPath();
}

void GraphicsContext::strokeRect(Rect rect) {
    beginPath();
    addRect(rect);
    strokePath();
}

void GraphicsContext::clearRect(Rect rect) {
    cairo_save(asCairo(native_));
    // The CLEAR operator erases to transparent, whatever the colours and alpha are. The operator
    // is undone by restore, but cairo_new_path drops any path being built.
    cairo_set_operator(asCairo(native_), CAIRO_OPERATOR_CLEAR);
    cairo_new_path(asCairo(native_));
    addRect(rect);
    cairo_fill(asCairo(native_));
    cairo_restore(asCairo(native_));
}

void GraphicsContext::fillEllipseInRect(Rect rect) {
    beginPath();
    addEllipseInRect(rect);
    fillPath();
}

void GraphicsContext::strokeEllipseInRect(Rect rect) {
    beginPath();
    addEllipseInRect(rect);
    strokePath();
}

void GraphicsContext::clipToRect(Rect rect) {
    // Replaces any path being built with the rectangle.
    beginPath();
    addRect(rect);
    cairo_clip(asCairo(native_));
}

void GraphicsContext::drawLinearGradient(const std::vector<Ref<Color>>& colors,
                                         const std::vector<float>& locations, Point start, Point end) {
    // Locations are spaced as in Gradient, but a null colour adds no stop here. PAD carries the
    // end colours past the axis ends, and the paint covers the whole clip.
    if (colors.empty()) return;
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    for (size_t i = 0; i < colors.size(); ++i) {
        float at = i < locations.size() ? locations[i]
                   : colors.size() == 1 ? 0
                                        : float(i) / float(colors.size() - 1);
        const Color* c = colors[i].get();
        if (!c) continue;
        cairo_pattern_add_color_stop_rgba(pattern, std::clamp(at, 0.0f, 1.0f), c->red(), c->green(),
                                          c->blue(), c->alpha());
    }
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    render(
        [&](NativeContext* target) {
            cairo_t* cr = asCairo(target);
            cairo_save(cr);
            cairo_set_source(cr, pattern);
            cairo_paint_with_alpha(cr, alpha_);
            cairo_restore(cr);
        },
        false);
    // The callback uses the pattern by reference, so it is released only after render returns.
    cairo_pattern_destroy(pattern);
}

void GraphicsContext::drawImage(const Image* image, Rect rect, float alpha) {
    if (!image) return;
    render([&](NativeContext* target) { drawImageOn(target, image, rect, alpha); }, false);
}

void GraphicsContext::drawImageOn(NativeContext* target, const Image* image, Rect rect, float alpha) const {
    cairo_t* cr = asCairo(target);
    rect = rectStandardize(rect);
    // The per-draw alpha is multiplied by the context alpha.
    float a = alpha * alpha_;
    float left = image->leftCapWidth(), top = image->topCapHeight();
    Size size = image->size();
    // With no caps, or an empty image, the whole image is stretched over the rectangle.
    if ((left <= 0 && top <= 0) || size.width <= 0 || size.height <= 0) {
        paintImage(cr, image, rect, a);
        return;
    }
    // Nine pieces: the caps keep their size (shrunk when the rectangle is smaller than both caps), the
    // middle row and column stretch over the rest. A cap of n points leaves a 1-point stretchable middle.
    float right = left > 0 ? std::max(0.0f, size.width - left - 1) : 0;
    float bottom = top > 0 ? std::max(0.0f, size.height - top - 1) : 0;
    float fx = std::min(1.0f, left + right > 0 ? rect.size.width / (left + right) : 1);
    float fy = std::min(1.0f, top + bottom > 0 ? rect.size.height / (top + bottom) : 1);
    // For an image 10 wide with left cap 4, right is 10 - 4 - 1 = 5 and srcX is 0, 4, 5, 10. Drawn
    // 6 wide, fx = 6/9, so dstX is x, x+2.67, x+2.67, x+6, and the middle column, now empty, is
    // skipped.
    float srcX[4] = {0, left, size.width - right, size.width};
    float srcY[4] = {0, top, size.height - bottom, size.height};
    float dstX[4] = {rect.origin.x, rect.origin.x + left * fx, rectMaxX(rect) - right * fx, rectMaxX(rect)};
    float dstY[4] = {rect.origin.y, rect.origin.y + top * fy, rectMaxY(rect) - bottom * fy, rectMaxY(rect)};
    cairo_surface_t* surface = cairoSurface(image);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float sw = srcX[col + 1] - srcX[col], sh = srcY[row + 1] - srcY[row];
            float dw = dstX[col + 1] - dstX[col], dh = dstY[row + 1] - dstY[row];
            // Skipping empty pieces also avoids a zero source size in the scale below.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            cairo_save(cr);
            cairo_rectangle(cr, dstX[col], dstY[row], dw, dh);
            cairo_clip(cr);
            // Maps the source slice onto the destination piece; the clip keeps neighbouring pixels
            // out. PAD keeps bilinear sampling at the image's outer edges from fading to
            // transparent.
            cairo_translate(cr, dstX[col], dstY[row]);
            cairo_scale(cr, dw / sw, dh / sh);
            cairo_set_source_surface(cr, surface, -srcX[col], -srcY[row]);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            cairo_paint_with_alpha(cr, a);
            cairo_restore(cr);
        }
    }
}

Size GraphicsContext::drawText(std::string_view text, Rect rect, const Font* font, LineBreakMode mode,
                               TextAlignment alignment) {
    // Written only inside the callback, so {0, 0} is returned unless render runs it.
    Size drawn{0, 0};
    render(
        [&](NativeContext* target) {
            cairo_t* cr = asCairo(target);
            // Text takes the fill colour times the context alpha; save and restore keep that
            // source from leaking.
            cairo_save(cr);
            cairo_set_source_rgba(cr, fill_[0], fill_[1], fill_[2], fill_[3] * alpha_);
            drawn = platform::drawInRect(cr, text, rect, font, mode, alignment);
            cairo_restore(cr);
        },
        false);
    return drawn;
}

Size GraphicsContext::drawTextAtPoint(std::string_view text, Point point, const Font* font) {
    Size drawn{0, 0};
    render(
        [&](NativeContext* target) {
            cairo_t* cr = asCairo(target);
            cairo_save(cr);
            cairo_set_source_rgba(cr, fill_[0], fill_[1], fill_[2], fill_[3] * alpha_);
            drawn = platform::drawAtPoint(cr, text, point, font);
            cairo_restore(cr);
        },
        false);
    return drawn;
}

void GraphicsContext::drawTextLayout(const TextLayout& layout, Rect rect, TextAlignment alignment) {
    render(
        [&](NativeContext* target) {
            cairo_t* cr = asCairo(target);
            cairo_save(cr);
            cairo_set_source_rgba(cr, fill_[0], fill_[1], fill_[2], fill_[3] * alpha_);
            drawLayout(cr, layout, rect, alignment);
            cairo_restore(cr);
        },
        false);
}

void GraphicsContext::showGlyphsAtPositions(const uint32_t* glyphs, const Point* positions, size_t count,
                                            const Font* font) {
    // Null arrays, a zero count or a null font draw nothing. The run is built once, in the
    // target's user space.
    if (!glyphs || !positions || count == 0 || !font) return;
    std::vector<cairo_glyph_t> run(count);
    for (size_t i = 0; i < count; ++i)
        run[i] = cairo_glyph_t{glyphs[i], positions[i].x, positions[i].y};
    render(
        [&](NativeContext* target) {
            cairo_t* cr = asCairo(target);
            cairo_save(cr);
            setCairoFont(cr, font);
            cairo_set_source_rgba(cr, fill_[0], fill_[1], fill_[2], fill_[3] * alpha_);
            cairo_show_glyphs(cr, run.data(), static_cast<int>(run.size()));
            cairo_restore(cr);
        },
        false);
}

// ---- image contexts

void beginImageContext(Size size, bool opaque, float scale) {
    // A scale that is zero, negative or NaN becomes 1. Pixel sizes round up and are at least 1:
    // 10.2x5 points at scale 2 gives 21x10 pixels. An opaque context has no alpha channel. The
    // cairo scale lets callers draw in points.
    if (!(scale > 0)) scale = 1;
    int w = std::max(1, static_cast<int>(std::ceil(size.width * scale)));
    int h = std::max(1, static_cast<int>(std::ceil(size.height * scale)));
    cairo_surface_t* surface =
        cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    auto* context = new GraphicsContext(asNative(cr));
    tImages.push_back(ImageContext{surface, cr, context, scale});
    GraphicsContext::push(context);
}

Ref<Image> imageFromCurrentImageContext() {
    // Null when this thread has no image context. The flush makes pending drawing land before the
    // snapshot.
    if (tImages.empty()) return nullptr;
    ImageContext& ic = tImages.back();
    cairo_surface_flush(ic.surface);
    return imageWithSurface(ic.surface, ic.scale);
}

void endImageContext() {
    if (tImages.empty()) return;
    // Copied before the pop. It assumes this context is also the top of the GraphicsContext stack.
    // The context is deleted first, dropping its cairo reference, then the creation reference,
    // then the surface.
    ImageContext ic = tImages.back();
    tImages.pop_back();
    GraphicsContext::pop();
    delete ic.context;
    cairo_destroy(ic.cr);
    cairo_surface_destroy(ic.surface);
}

} // namespace platform
