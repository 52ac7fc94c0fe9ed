#include "platform/ui/GraphicsContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {
thread_local std::vector<GraphicsContext*> tStack;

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
thread_local std::vector<ImageContext> tImages;
} // namespace

GraphicsContext::GraphicsContext(_cairo* cr) : cr_(cairo_reference(cr)) {}

GraphicsContext::~GraphicsContext() {
    cairo_destroy(cr_);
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
    cairo_save(cr_);
    savedAlpha_.push_back(alpha_);
    savedAlpha_.insert(savedAlpha_.end(), fill_, fill_ + 4);
    savedAlpha_.insert(savedAlpha_.end(), stroke_, stroke_ + 4);
    saveEffects();
}

void GraphicsContext::restoreGState() {
    if (savedAlpha_.size() < 9) return; // unbalanced: nothing saved
    cairo_restore(cr_);
    auto it = savedAlpha_.end() - 9;
    alpha_ = it[0];
    std::copy(it + 1, it + 5, fill_);
    std::copy(it + 5, it + 9, stroke_);
    savedAlpha_.erase(it, savedAlpha_.end());
    restoreEffects();
}

void GraphicsContext::translateCTM(float tx, float ty) {
    cairo_translate(cr_, tx, ty);
}

void GraphicsContext::scaleCTM(float sx, float sy) {
    if (sx == 0 || sy == 0) return; // a singular matrix would put cairo in an error state for good
    cairo_scale(cr_, sx, sy);
}

void GraphicsContext::rotateCTM(float radians) {
    cairo_rotate(cr_, radians);
}

void GraphicsContext::concatCTM(const AffineTransform& t) {
    if (t.a * t.d - t.b * t.c == 0) return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cr_, &m);
}

void GraphicsContext::setFillColor(const Color* color) {
    copyColor(fill_, color);
}

void GraphicsContext::setFillColor(float red, float green, float blue, float alpha) {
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
    cairo_set_line_width(cr_, std::max(0.0f, width));
}

void GraphicsContext::setAlpha(float alpha) {
    alpha_ = std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0f, 1.0f);
}

void GraphicsContext::applySource(const float* rgba) {
    cairo_set_source_rgba(cr_, rgba[0], rgba[1], rgba[2], rgba[3] * alpha_);
}

// ---- paths

void GraphicsContext::beginPath() {
    cairo_new_path(cr_);
}

void GraphicsContext::moveToPoint(float x, float y) {
    cairo_move_to(cr_, x, y);
}

void GraphicsContext::addLineToPoint(float x, float y) {
    if (cairo_has_current_point(cr_))
        cairo_line_to(cr_, x, y);
    else
        cairo_move_to(cr_, x, y);
}

void GraphicsContext::addArc(float x, float y, float radius, float startAngle, float endAngle,
                             bool clockwise) {
    if (radius < 0) return;
    if (clockwise)
        cairo_arc_negative(cr_, x, y, radius, startAngle, endAngle);
    else
        cairo_arc(cr_, x, y, radius, startAngle, endAngle);
}

void GraphicsContext::addRect(Rect rect) {
    cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

void GraphicsContext::addEllipseInRect(Rect rect) {
    rect = rectStandardize(rect);
    if (rect.size.width <= 0 || rect.size.height <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, rectMidX(rect), rectMidY(rect));
    cairo_scale(cr_, rect.size.width / 2, rect.size.height / 2);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr_);
    cairo_restore(cr_);
}

void GraphicsContext::addRoundedRect(Rect rect, float radius) {
    rect = rectStandardize(rect);
    float r = std::clamp(radius, 0.0f, std::min(rect.size.width, rect.size.height) / 2);
    float x0 = rectMinX(rect), y0 = rectMinY(rect), x1 = rectMaxX(rect), y1 = rectMaxY(rect);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x1 - r, y0 + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x1 - r, y1 - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x0 + r, y1 - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void GraphicsContext::closePath() {
    if (cairo_has_current_point(cr_)) cairo_close_path(cr_);
}

void GraphicsContext::fillPath() {
    render(
        [&](cairo_t* cr) {
            cairo_set_source_rgba(cr, fill_[0], fill_[1], fill_[2], fill_[3] * alpha_);
            cairo_fill(cr);
        },
        true);
}

void GraphicsContext::strokePath() {
    render(
        [&](cairo_t* cr) {
            cairo_set_source_rgba(cr, stroke_[0], stroke_[1], stroke_[2], stroke_[3] * alpha_);
            cairo_stroke(cr);
        },
        true);
}

void GraphicsContext::clip() {
    cairo_clip(cr_);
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
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr_);
    addRect(rect);
    cairo_fill(cr_);
    cairo_restore(cr_);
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
    beginPath();
    addRect(rect);
    cairo_clip(cr_);
}

void GraphicsContext::drawLinearGradient(const std::vector<Ref<Color>>& colors,
                                         const std::vector<float>& locations, Point start, Point end) {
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
        [&](cairo_t* cr) {
            cairo_save(cr);
            cairo_set_source(cr, pattern);
            cairo_paint_with_alpha(cr, alpha_);
            cairo_restore(cr);
        },
        false);
    cairo_pattern_destroy(pattern);
}

void GraphicsContext::drawImage(const Image* image, Rect rect, float alpha) {
    if (!image) return;
    render([&](cairo_t* cr) { drawImageOn(cr, image, rect, alpha); }, false);
}

void GraphicsContext::drawImageOn(_cairo* cr, const Image* image, Rect rect, float alpha) const {
    rect = rectStandardize(rect);
    float a = alpha * alpha_;
    float left = image->leftCapWidth(), top = image->topCapHeight();
    Size size = image->size();
    if ((left <= 0 && top <= 0) || size.width <= 0 || size.height <= 0) {
        image->drawInRect(cr, rect, a);
        return;
    }
    // Nine pieces: the caps keep their size (shrunk when the rectangle is smaller than both caps), the
    // middle row and column stretch over the rest. A cap of n points leaves a 1-point stretchable middle.
    float right = left > 0 ? std::max(0.0f, size.width - left - 1) : 0;
    float bottom = top > 0 ? std::max(0.0f, size.height - top - 1) : 0;
    float fx = std::min(1.0f, left + right > 0 ? rect.size.width / (left + right) : 1);
    float fy = std::min(1.0f, top + bottom > 0 ? rect.size.height / (top + bottom) : 1);
    float srcX[4] = {0, left, size.width - right, size.width};
    float srcY[4] = {0, top, size.height - bottom, size.height};
    float dstX[4] = {rect.origin.x, rect.origin.x + left * fx, rectMaxX(rect) - right * fx, rectMaxX(rect)};
    float dstY[4] = {rect.origin.y, rect.origin.y + top * fy, rectMaxY(rect) - bottom * fy, rectMaxY(rect)};
    cairo_surface_t* surface = image->cairoSurface();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float sw = srcX[col + 1] - srcX[col], sh = srcY[row + 1] - srcY[row];
            float dw = dstX[col + 1] - dstX[col], dh = dstY[row + 1] - dstY[row];
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            cairo_save(cr);
            cairo_rectangle(cr, dstX[col], dstY[row], dw, dh);
            cairo_clip(cr);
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
    Size drawn{0, 0};
    render(
        [&](cairo_t* cr) {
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
        [&](cairo_t* cr) {
            cairo_save(cr);
            cairo_set_source_rgba(cr, fill_[0], fill_[1], fill_[2], fill_[3] * alpha_);
            drawn = platform::drawAtPoint(cr, text, point, font);
            cairo_restore(cr);
        },
        false);
    return drawn;
}

// ---- image contexts

void beginImageContext(Size size, bool opaque, float scale) {
    if (!(scale > 0)) scale = 1;
    int w = std::max(1, static_cast<int>(std::ceil(size.width * scale)));
    int h = std::max(1, static_cast<int>(std::ceil(size.height * scale)));
    cairo_surface_t* surface =
        cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    auto* context = new GraphicsContext(cr);
    tImages.push_back(ImageContext{surface, cr, context, scale});
    GraphicsContext::push(context);
}

Ref<Image> imageFromCurrentImageContext() {
    if (tImages.empty()) return nullptr;
    ImageContext& ic = tImages.back();
    cairo_surface_flush(ic.surface);
    return Image::imageWithSurface(ic.surface, ic.scale);
}

void endImageContext() {
    if (tImages.empty()) return;
    ImageContext ic = tImages.back();
    tImages.pop_back();
    GraphicsContext::pop();
    delete ic.context;
    cairo_destroy(ic.cr);
    cairo_surface_destroy(ic.surface);
}

} // namespace platform
