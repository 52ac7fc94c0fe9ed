// Shadows, transparency layers, blend modes and mask clips of GraphicsContext.
//
// cairo has shadows and soft clips of neither kind, so a drawing that needs one is made on a scratch
// surface in device pixels: the scratch is shadowed (its alpha blurred and put beneath it), then composited
// onto the context through the hard clip, the mask clip and the blend mode.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <set>

#include "platform/foundation/Log.h"
#include "platform/ui/Color.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/internal/CairoDrawing.h"

namespace platform {

// A coverage surface (A8) placed at (x, y) in device pixels; nothing is covered outside it.
struct GraphicsContext::MaskClip {
    // Owned by the MaskClip: the destructor releases it, and copying is deleted so it is released
    // once. Saved effects share one MaskClip through the shared_ptr instead of copying it.
    cairo_surface_t* surface = nullptr;
    int x = 0, y = 0;
    MaskClip() = default;
    MaskClip(const MaskClip&) = delete;
    MaskClip& operator=(const MaskClip&) = delete;
    ~MaskClip() {
        if (surface) cairo_surface_destroy(surface);
    }
};

namespace {

// Scratch surfaces larger than this on a side are not made; the drawing then goes ahead without effects.
constexpr int kMaxScratchSide = 8192;

// A half-open box of device pixels, x0 <= x < x1 and y0 <= y < y1. It is empty when either side is
// zero or negative.
struct DeviceBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The device pixels the clip lets through, as a box.
DeviceBox clipBox(cairo_t* cr) {
    // cairo_clip_extents answers in user space. Under a rotated CTM that box becomes a turned
    // quad, so all four corners are mapped to device space and bounded.
    double ux0, uy0, ux1, uy1;
    cairo_clip_extents(cr, &ux0, &uy0, &ux1, &uy1);
    double xs[4] = {ux0, ux1, ux0, ux1}, ys[4] = {uy0, uy0, uy1, uy1};
    double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        lo[0] = std::min(lo[0], xs[i]);
        lo[1] = std::min(lo[1], ys[i]);
        hi[0] = std::max(hi[0], xs[i]);
        hi[1] = std::max(hi[1], ys[i]);
    }
    // An unbounded clip yields huge extents, so values are clamped to plus or minus 2^24 before
    // the int conversion to keep the sums later on from overflowing.
    constexpr double kLimit = 1 << 24;
    auto in = [&](double v) { return static_cast<int>(std::clamp(v, -kLimit, kLimit)); };
    DeviceBox box{in(std::floor(lo[0])), in(std::floor(lo[1])), in(std::ceil(hi[0])), in(std::ceil(hi[1]))};
    // Inside a pushed group (a transparency layer), drawing lands on an intermediate image
    // surface. A surface with device offset (ox, oy) holds device pixels from (-ox, -oy) over its
    // width and height. For example, an offset of (-10, -20) on a 50×30 surface limits the box to
    // 10...60 by 20...50.
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) {
        double ox, oy; // a group's surface sits at its device offset
        cairo_surface_get_device_offset(target, &ox, &oy);
        box.x0 = std::max(box.x0, in(-ox));
        box.y0 = std::max(box.y0, in(-oy));
        box.x1 = std::min(box.x1, in(-ox) + cairo_image_surface_get_width(target));
        box.y1 = std::min(box.y1, in(-oy) + cairo_image_surface_get_height(target));
    }
    return box;
}

// Gives `to` (drawing on a surface whose pixel (0, 0) is the device pixel (x0, y0)) the user space, the
// current path and the stroke and fill settings of `from`.
void copyState(cairo_t* from, cairo_t* to, int x0, int y0) {
    // Translating first and then concatenating `from`'s matrix gives device = m(p) - (x0, y0).
    // This makes scratch pixel (0, 0) the device pixel (x0, y0). The clip and the operator are not
    // copied: the scratch is sized to the clip box, and the blend mode and hard clip apply when
    // `render` composites it.
    cairo_matrix_t m;
    cairo_get_matrix(from, &m);
    cairo_translate(to, -x0, -y0);
    cairo_transform(to, &m);
    cairo_set_line_width(to, cairo_get_line_width(from));
    cairo_set_line_cap(to, cairo_get_line_cap(from));
    cairo_set_line_join(to, cairo_get_line_join(from));
    cairo_set_miter_limit(to, cairo_get_miter_limit(from));
    cairo_set_fill_rule(to, cairo_get_fill_rule(from));
    cairo_set_antialias(to, cairo_get_antialias(from));
    cairo_set_tolerance(to, cairo_get_tolerance(from));
    int dashes = cairo_get_dash_count(from);
    if (dashes > 0) {
        std::vector<double> dash(static_cast<size_t>(dashes));
        double offset = 0;
        cairo_get_dash(from, dash.data(), &offset);
        cairo_set_dash(to, dash.data(), dashes, offset);
    }
    // cairo_copy_path answers in `from`'s user space, which `to` now shares up to the offset. If
    // the copy fails, `to` has no path and a fill or stroke draws nothing.
    cairo_path_t* path = cairo_copy_path(from);
    if (path->status == CAIRO_STATUS_SUCCESS) cairo_append_path(to, path);
    cairo_path_destroy(path);
}

// Widths of three box filters whose succession approaches a gaussian of `sigma`.
std::array<int, 3> boxWidths(float sigma) {
    // For n passes, ideal is the ideal box width. Widths are odd, so the lower width is rounded
    // down to odd, and m of the passes use it. Example with sigma 2: ideal = sqrt(17) = 4.12, so
    // lower is 3 and upper is 5. Then m = (48 - 27 - 36 - 9) / -16 = 1.5, which rounds to 2,
    // giving {3, 3, 5}. With sigma 0.5 the widths are all 1, meaning no blur.
    constexpr int n = 3;
    float ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    int upper = lower + 2;
    float m = (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4.0f * lower - 4);
    int smaller = static_cast<int>(std::lround(m));
    std::array<int, 3> widths{};
    for (int i = 0; i < n; ++i)
        widths[i] = i < smaller ? lower : upper;
    return widths;
}

// How far (pixels) three passes carry a pixel's alpha.
int blurReach(float sigma) {
    // The radii (width / 2) add up. Sigma 2 gives 1 + 1 + 2 = 4.
    if (sigma <= 0) return 0;
    int reach = 0;
    for (int w : boxWidths(sigma))
        reach += w / 2;
    return reach;
}

// One box pass of radius r along lines of `count` samples `step` apart; outside the line is clear.
void boxPass(float* data, int lines, int lineStride, int count, int step, int r, std::vector<float>& line) {
    // The line is copied out first because results are written back in place while the window
    // still needs the originals. The starting sum holds samples 0...r, the window around sample 0
    // with the clear part left of the line counting as zero. Each step then adds i + r + 1 and
    // drops i - r, always dividing by 2r + 1. Example with r = 1 on [0, 255, 0]: every output is
    // 85.
    if (r <= 0) return;
    line.resize(static_cast<size_t>(count));
    float scale = 1.0f / float(2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        float* p = data + static_cast<ptrdiff_t>(l) * lineStride;
        for (int i = 0; i < count; ++i)
            line[size_t(i)] = p[static_cast<ptrdiff_t>(i) * step];
        float sum = 0;
        for (int i = 0; i <= std::min(r, count - 1); ++i)
            sum += line[size_t(i)];
        for (int i = 0; i < count; ++i) {
            p[static_cast<ptrdiff_t>(i) * step] = sum * scale;
            int enter = i + r + 1, leave = i - r;
            if (enter < count) sum += line[size_t(enter)];
            if (leave >= 0) sum -= line[size_t(leave)];
        }
    }
}

// Puts the shadow of what `surface` (ARGB32) holds beneath it.
void addShadowBeneath(cairo_surface_t* surface, float dx, float dy, float blur, const float* rgba) {
    // The flush is needed before the pixel bytes are read directly. ARGB32 pixels are read as
    // native 32-bit words, whose top byte is alpha.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* src = cairo_image_surface_get_data(surface);
    std::vector<float> alpha(static_cast<size_t>(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(src + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * size_t(w) + size_t(x)] = float(row[x] >> 24);
    }
    // Sigma is half the blur. Each box width runs as a row pass (lines of w samples, step 1) and
    // then a column pass (lines of h samples, step w).
    float sigma = blur / 2;
    if (sigma > 0) {
        std::vector<float> line;
        for (int width : boxWidths(sigma)) {
            boxPass(alpha.data(), h, w, w, 1, width / 2, line);
            boxPass(alpha.data(), w, 1, h, w, width / 2, line);
        }
    }
    // cairo creates the A8 surface cleared, and every pixel is then written with the blurred alpha
    // rounded to 0...255.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    int maskStride = cairo_image_surface_get_stride(mask);
    uint8_t* out = cairo_image_surface_get_data(mask);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[static_cast<ptrdiff_t>(y) * maskStride + x] = static_cast<uint8_t>(
                std::clamp(std::lround(alpha[size_t(y) * size_t(w) + size_t(x)]), 0L, 255L));
    // The mark is required after writing through the data pointer, so cairo sees the new bytes.
    cairo_surface_mark_dirty(mask);
    cairo_t* cr = cairo_create(surface);
    // DEST_OVER puts the shadow colour only beneath what the surface already holds. The mask is
    // offset by (dx, dy) to move the shadow. Any part pushed past the surface's edge is lost,
    // which is why `render` widens the scratch by a margin.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
    cairo_set_source_rgba(cr, rgba[0], rgba[1], rgba[2], rgba[3]);
    cairo_mask_surface(cr, mask, dx, dy);
    cairo_destroy(cr);
    cairo_surface_destroy(mask);
}

// The platform's blend modes in their numbering; -1 where cairo has no operator (plus darker).
constexpr int kBlendOperators[] = {
    CAIRO_OPERATOR_OVER,
    CAIRO_OPERATOR_MULTIPLY,
    CAIRO_OPERATOR_SCREEN,
    CAIRO_OPERATOR_OVERLAY,
    CAIRO_OPERATOR_DARKEN,
    CAIRO_OPERATOR_LIGHTEN,
    CAIRO_OPERATOR_COLOR_DODGE,
    CAIRO_OPERATOR_COLOR_BURN,
    CAIRO_OPERATOR_SOFT_LIGHT,
    CAIRO_OPERATOR_HARD_LIGHT,
    CAIRO_OPERATOR_DIFFERENCE,
    CAIRO_OPERATOR_EXCLUSION,
    CAIRO_OPERATOR_HSL_HUE,
    CAIRO_OPERATOR_HSL_SATURATION,
    CAIRO_OPERATOR_HSL_COLOR,
    CAIRO_OPERATOR_HSL_LUMINOSITY,
    CAIRO_OPERATOR_CLEAR,
    CAIRO_OPERATOR_SOURCE,
    CAIRO_OPERATOR_IN,
    CAIRO_OPERATOR_OUT,
    CAIRO_OPERATOR_ATOP,
    CAIRO_OPERATOR_DEST_OVER,
    CAIRO_OPERATOR_DEST_IN,
    CAIRO_OPERATOR_DEST_OUT,
    CAIRO_OPERATOR_DEST_ATOP,
    CAIRO_OPERATOR_XOR,
    -1,
    CAIRO_OPERATOR_ADD,
};

// Modes already logged in this process. Contexts belong to different threads, so the set is
// guarded by the mutex.
std::mutex gLoggedModesLock;
std::set<int> gLoggedModes;

} // namespace

// ---- state kept by save and restore

void GraphicsContext::saveEffects() {
    // The copy shares the mask through its shared_ptr. `intersectMask` always installs a new
    // MaskClip rather than changing one, so the saved entry stays as it was.
    savedEffects_.push_back(effects_);
}

void GraphicsContext::restoreEffects() {
    // A restore with nothing saved leaves the effects as they are.
    if (savedEffects_.empty()) return;
    effects_ = std::move(savedEffects_.back());
    savedEffects_.pop_back();
}

// ---- drawing through the effects

void GraphicsContext::render(const std::function<void(NativeContext*)>& draw, bool consumesPath) {
    // With neither a shadow nor a mask clip, drawing goes straight to the context and needs no
    // scratch.
    cairo_t* cr = asCairo(native_);
    const Shadow& shadow = effects_.shadow;
    if (!shadow.on() && !effects_.mask) {
        draw(asNative(cr));
        return;
    }
    // Nothing can show through an empty clip. A consuming draw still clears the path, so the
    // caller sees the same path state as after a real draw.
    DeviceBox box = clipBox(cr);
    if (box.empty()) {
        if (consumesPath) cairo_new_path(cr);
        return;
    }
    if (shadow.on()) {
        // Whatever lies this far outside the clip can still cast a shadow into it.
        int margin = static_cast<int>(std::ceil(std::max(std::fabs(shadow.dx), std::fabs(shadow.dy)))) +
                     blurReach(shadow.blur / 2) + 2;
        box = DeviceBox{box.x0 - margin, box.y0 - margin, box.x1 + margin, box.y1 + margin};
    }
    // Past 8192 pixels a side, the drawing goes ahead directly and neither shadow nor mask
    // applies.
    if (box.width() > kMaxScratchSide || box.height() > kMaxScratchSide) {
        draw(asNative(cr));
        return;
    }
    // A new image surface starts fully transparent, so only what `draw` paints is composited.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width(), box.height());
    cairo_t* sc = cairo_create(scratch);
    copyState(cr, sc, box.x0, box.y0);
    draw(asNative(sc));
    cairo_destroy(sc);
    // `draw` used up only the scratch's copy of the path, so the context's own path is cleared
    // here.
    if (consumesPath) cairo_new_path(cr);
    if (shadow.on()) addShadowBeneath(scratch, shadow.dx, shadow.dy, shadow.blur, shadow.rgba);

    // The identity matrix places the scratch and the mask at their device pixels. The save and
    // restore bring back the caller's matrix. The context's hard clip and operator (its blend
    // mode) still govern this composite.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, scratch, box.x0, box.y0);
    if (effects_.mask)
        cairo_mask_surface(cr, effects_.mask->surface, effects_.mask->x, effects_.mask->y);
    else
        cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(scratch);
}

// A default Shadow has alpha 0 and is off. A null or clear colour therefore stores an off shadow.
void GraphicsContext::setShadow(Size offset, float blur, const Color* color) {
    Shadow shadow;
    if (color && color->alpha() > 0) {
        cairo_matrix_t m;
        cairo_get_matrix(asCairo(native_), &m);
        // The scale factors are the lengths of the CTM's columns, so flips and rotation drop out.
        // Example: a CTM that scales by 2 and flips y gives sx = sy = 2, so offset (3, 4) becomes
        // dx = 6 and dy = -8, which is up on the y-down device. Non-finite results become 0, and
        // the blur is clamped to 0...1000 pixels.
        double sx = std::hypot(m.xx, m.yx), sy = std::hypot(m.xy, m.yy);
        auto finite = [](double v) { return std::isfinite(v) ? float(v) : 0.0f; };
        shadow.dx = finite(offset.width * sx);
        shadow.dy = finite(-offset.height * sy);
        shadow.blur = std::clamp(finite(blur * (sx + sy) / 2), 0.0f, 1000.0f);
        shadow.rgba[0] = color->red();
        shadow.rgba[1] = color->green();
        shadow.rgba[2] = color->blue();
        shadow.rgba[3] = color->alpha();
    }
    effects_.shadow = shadow;
}

// ---- transparency layers

void GraphicsContext::beginTransparencyLayer() {
    // The outer effects, alpha and operator are recorded to be applied when the layer is
    // composited. Inside the group, drawing starts with no effects, alpha 1 and OVER.
    layers_.push_back(Layer{effects_, alpha_, static_cast<int>(cairo_get_operator(asCairo(native_)))});
    cairo_push_group(asCairo(native_));
    cairo_set_operator(asCairo(native_), CAIRO_OPERATOR_OVER);
    effects_ = Effects{};
    alpha_ = 1;
}

void GraphicsContext::endTransparencyLayer() {
    // An end with no matching begin returns before popping any group.
    if (layers_.empty()) return;
    Layer layer = std::move(layers_.back());
    layers_.pop_back();
    // The group is popped while the layer's own settings are still in force. The outer ones are
    // then brought back so `render` composites the whole picture with them.
    cairo_pattern_t* picture = cairo_pop_group(asCairo(native_));
    effects_ = std::move(layer.effects);
    alpha_ = layer.alpha;
    cairo_set_operator(asCairo(native_), static_cast<cairo_operator_t>(layer.blendOperator));
    // Painting uses no path, so `render` is told nothing is consumed and the caller's path
    // survives.
    render(
        [&](NativeContext* target) {
            cairo_t* cr = asCairo(target);
            cairo_set_source(cr, picture);
            cairo_paint_with_alpha(cr, alpha_);
        },
        false);
    cairo_pattern_destroy(picture);
}

// ---- blend modes

void GraphicsContext::setBlendMode(int mode) {
    // The table has 28 entries, for modes 0...27. Example: mode 26 (plus darker) or mode 40 maps
    // to -1, is logged the first time it is seen, and is drawn with OVER.
    constexpr int count = static_cast<int>(sizeof(kBlendOperators) / sizeof(kBlendOperators[0]));
    int op = mode >= 0 && mode < count ? kBlendOperators[mode] : -1;
    if (op < 0) {
        std::lock_guard<std::mutex> lock(gLoggedModesLock);
        if (gLoggedModes.insert(mode).second)
            log("GraphicsContext: blend mode %d is not supported; drawing normally", mode);
        op = CAIRO_OPERATOR_OVER;
    }
    cairo_set_operator(asCairo(native_), static_cast<cairo_operator_t>(op));
}

void GraphicsContext::forgetLoggedBlendModes() {
    std::lock_guard<std::mutex> lock(gLoggedModesLock);
    gLoggedModes.clear();
}

// ---- mask clips

void GraphicsContext::intersectMask(const std::function<void(NativeContext*)>& drawCoverage) {
    // The mask covers the current clip's device box. Its surface is at least 1×1 and at most 8192
    // on a side. Pixels outside the surface count as uncovered, so an empty box leaves a cleared
    // 1×1 mask that covers nothing.
    cairo_t* cr = asCairo(native_);
    DeviceBox box = clipBox(cr);
    auto mask = std::make_shared<MaskClip>();
    mask->x = box.x0;
    mask->y = box.y0;
    mask->surface =
        cairo_image_surface_create(CAIRO_FORMAT_A8, std::max(1, std::min(box.width(), kMaxScratchSide)),
                                   std::max(1, std::min(box.height(), kMaxScratchSide)));
    if (!box.empty()) {
        cairo_t* mc = cairo_create(mask->surface);
        copyState(cr, mc, box.x0, box.y0);
        drawCoverage(asNative(mc));
        // The IN operator keeps the new coverage only where the earlier mask had coverage. The
        // path is cleared and the matrix reset so the paint spans the whole new surface, with the
        // old mask placed at its offset relative to the new box.
        if (effects_.mask) {
            cairo_new_path(mc);
            cairo_identity_matrix(mc);
            cairo_set_operator(mc, CAIRO_OPERATOR_IN);
            cairo_set_source_surface(mc, effects_.mask->surface, effects_.mask->x - box.x0,
                                     effects_.mask->y - box.y0);
            cairo_paint(mc);
        }
        cairo_destroy(mc);
    }
    // Only this context's pointer is replaced. Saved effects and layers keep the mask they held.
    effects_.mask = std::move(mask);
}

void GraphicsContext::clipToMask(Rect rect, const Image* image) {
    // A null image leaves the clip as it is.
    if (!image) return;
    rect = rectStandardize(rect);
    Size size = image->size();
    cairo_surface_t* coverage = nullptr;
    // An image with alpha lends its surface by reference. An opaque one is copied row by row into
    // A8, because the grey rows are packed to the width while the A8 stride may be wider. The
    // device scale makes the copy measure the same in user units as the image's size.
    if (image->hasAlpha()) {
        coverage = cairo_surface_reference(cairoSurface(image));
    } else {
        // An opaque picture masks by its grey level.
        std::vector<uint8_t> grey = image->pixels(ImagePixelFormat::Gray8);
        coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, image->width(), image->height());
        int stride = cairo_image_surface_get_stride(coverage);
        uint8_t* data = cairo_image_surface_get_data(coverage);
        for (int y = 0; y < image->height(); ++y)
            std::copy_n(grey.data() + static_cast<ptrdiff_t>(y) * image->width(), image->width(),
                        data + static_cast<ptrdiff_t>(y) * stride);
        cairo_surface_mark_dirty(coverage);
        cairo_surface_set_device_scale(coverage, image->scale(), image->scale());
    }
    intersectMask([&](NativeContext* target) {
        cairo_t* mc = asCairo(target);
        cairo_new_path(mc);
        // When the rect or the image has no area, nothing is drawn, and the mask, which starts
        // cleared, clips everything out.
        if (rect.size.width <= 0 || rect.size.height <= 0 || size.width <= 0 || size.height <= 0) return;
        cairo_rectangle(mc, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        cairo_clip(mc);
        cairo_translate(mc, rect.origin.x, rect.origin.y);
        // Scaling maps the image's size onto the rect. Example: a 20×10 image into a 40×40 rect
        // scales by 2 and 4.
        cairo_scale(mc, rect.size.width / size.width, rect.size.height / size.height);
        cairo_set_source_surface(mc, coverage, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(mc), CAIRO_FILTER_BILINEAR);
        cairo_paint(mc);
    });
    // `intersectMask` runs the drawing before it returns, so the reference can be released here.
    cairo_surface_destroy(coverage);
}

void GraphicsContext::clipToStrokedPath() {
    // The copied state carries the path, line width, caps, joins and dashes. Stroking in opaque
    // black makes the stroke's alpha the new coverage.
    intersectMask([](NativeContext* target) {
        cairo_t* mc = asCairo(target);
        cairo_set_source_rgba(mc, 0, 0, 0, 1);
        cairo_stroke(mc);
    });
    cairo_new_path(asCairo(native_));
}

// ---- text with the platform's options

Size GraphicsContext::drawTextAtPoint(std::string_view text, Point point, float width, const Font* font,
                                      float minFontSize, float* actualFontSize, LineBreakMode mode,
                                      BaselineAdjustment adjustment) {
    // `render` skips `draw` when the clip is empty. In that case the result stays 0×0 and
    // `actualFontSize` is not written.
    Size drawn{0, 0};
    render(
        [&](NativeContext* target) {
            cairo_t* cr = asCairo(target);
            cairo_save(cr);
            // The fill colour's alpha is scaled by the context alpha. The save and restore keep
            // this source from replacing the context's own.
            cairo_set_source_rgba(cr, fill_[0], fill_[1], fill_[2], fill_[3] * alpha_);
            drawn = platform::drawAtPoint(cr, text, point, width, font, minFontSize, actualFontSize, mode,
                                          adjustment);
            cairo_restore(cr);
        },
        false);
    return drawn;
}

} // namespace platform
