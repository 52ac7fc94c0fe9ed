// GraphicsContext's path objects, tangent arcs, even-odd rule and gradient objects.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/Gradient.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/GraphicsPath.h"
#include "platform/ui/internal/CairoDrawing.h"

namespace platform {

namespace {

// Adapts cairo's current path to the PathSink that the shared tangent-arc routine writes through.
// A negative arc runs with decreasing angles.
class CairoSink final : public PathSink {
public:
    explicit CairoSink(cairo_t* cr) : cr_(cr) {}
    bool hasCurrentPoint() const override { return cairo_has_current_point(cr_); }
    Point currentPoint() const override {
        // cairo sets both coordinates to 0 when there is no current point, which gives the (0, 0)
        // the header promises.
        double x = 0, y = 0;
        cairo_get_current_point(cr_, &x, &y);
        return Point{float(x), float(y)};
    }
    void moveTo(Point p) override { cairo_move_to(cr_, p.x, p.y); }
    void lineTo(Point p) override { cairo_line_to(cr_, p.x, p.y); }
    void arc(Point c, float r, float start, float end, bool negative) override {
        if (negative)
            cairo_arc_negative(cr_, c.x, c.y, r, start, end);
        else
            cairo_arc(cr_, c.x, c.y, r, start, end);
    }

private:
    cairo_t* cr_;
};

// Stops are added in the gradient's order. cairo sorts them by location and keeps equal locations
// in the order they were added. The pattern is returned so the call can wrap its creation.
cairo_pattern_t* withStops(cairo_pattern_t* pattern, const Gradient& gradient) {
    for (const GradientStop& s : gradient.stops())
        cairo_pattern_add_color_stop_rgba(pattern, s.location, s.rgba[0], s.rgba[1], s.rgba[2], s.rgba[3]);
    return pattern;
}

// The stop nearest the start (`last` false) or the end, as cairo orders stops (by location, stable).
const GradientStop& endStop(const Gradient& gradient, bool last) {
    // The stops must not be empty, and both callers check this. min_element returns the first of
    // equal minima. Comparing with "less than or equal" makes max_element return the last of equal
    // maxima. Example: for stops at 0.2, 1 and 1, the end stop is the third.
    const auto& stops = gradient.stops();
    auto less = [](const GradientStop& a, const GradientStop& b) { return a.location < b.location; };
    return last ? *std::max_element(stops.begin(), stops.end(), [&](auto& a, auto& b) { return !less(b, a); })
                : *std::min_element(stops.begin(), stops.end(), less);
}

void setStopSource(cairo_t* cr, const GradientStop& stop, float alpha) {
    // The context alpha multiplies the stop's own alpha, as with the gradient's paint.
    cairo_set_source_rgba(cr, stop.rgba[0], stop.rgba[1], stop.rgba[2], stop.rgba[3] * alpha);
}

// A length that reaches past the clip from any of the points.
double farEnough(cairo_t* cr, Point a, Point b) {
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    // Any distance from one of the points to a clip corner is at most |dx| + |dy|, which is no
    // more than 4m. Example: a clip of 0...100 with points inside gives m = 100 and a length of
    // 416.
    double m = std::max({std::fabs(x1), std::fabs(y1), std::fabs(x2), std::fabs(y2), double(std::fabs(a.x)),
                         double(std::fabs(a.y)), double(std::fabs(b.x)), double(std::fabs(b.y))});
    return 4 * m + 16;
}

// Fills the half plane beyond `at`, away along the unit direction (dx, dy).
void fillHalfPlane(cairo_t* cr, Point at, double dx, double dy, double far) {
    // (px, py) is the perpendicular scaled to `far`. The quad spans 2·far across the line through
    // `at` and far beyond it. Example: with at (0, 0), direction (1, 0) and far 10, the corners
    // are (0, 10), (0, -10), (10, -10) and (10, 10). The fill replaces the current path.
    double px = -dy * far, py = dx * far;
    cairo_new_path(cr);
    cairo_move_to(cr, at.x + px, at.y + py);
    cairo_line_to(cr, at.x - px, at.y - py);
    cairo_line_to(cr, at.x - px + dx * far, at.y - py + dy * far);
    cairo_line_to(cr, at.x + px + dx * far, at.y + py + dy * far);
    cairo_close_path(cr);
    cairo_fill(cr);
}

} // namespace

bool GraphicsContext::hasCurrentPoint() const {
    // Reads the state of the backend's path directly.
    return cairo_has_current_point(asCairo(native_));
}

Point GraphicsContext::currentPoint() const {
    return CairoSink(asCairo(native_)).currentPoint();
}

// The shared routine reads the current point and appends its line and arc through the sink.
void GraphicsContext::addArcToPoint(float x1, float y1, float x2, float y2, float radius) {
    CairoSink sink(asCairo(native_));
    platform::addArcToPoint(sink, Point{x1, y1}, Point{x2, y2}, radius);
}

void GraphicsContext::addPath(const GraphicsPath* path) {
    // A null path adds nothing. cairo maps the points through the CTM in force at this call.
    if (!path) return;
    for (const PathElement& e : path->elements()) {
        const Point* p = e.points;
        switch (e.type) {
        case PathElementType::MoveToPoint:
            cairo_move_to(asCairo(native_), p[0].x, p[0].y);
            break;
        case PathElementType::AddLineToPoint:
            cairo_line_to(asCairo(native_), p[0].x, p[0].y);
            break;
        case PathElementType::AddCurveToPoint:
            cairo_curve_to(asCairo(native_), p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
            break;
        case PathElementType::CloseSubpath:
            cairo_close_path(asCairo(native_));
            break;
        }
    }
}

// When the copy fails, an empty path is returned. cairo's path data holds arcs as curves already
// and answers in the current user space.
Ref<GraphicsPath> GraphicsContext::copyPath() const {
    auto path = GraphicsPath::path();
    cairo_path_t* copied = cairo_copy_path(asCairo(native_));
    if (copied->status != CAIRO_STATUS_SUCCESS) {
        cairo_path_destroy(copied);
        return path;
    }
    bool afterClose = false;
    // Each record is a header followed by its points, and its length counts both, so d[1] is the
    // first point.
    for (int i = 0; i < copied->num_data; i += copied->data[i].header.length) {
        const cairo_path_data_t* d = &copied->data[i];
        auto pt = [&](int k) { return Point{float(d[k].point.x), float(d[k].point.y)}; };
        switch (d->header.type) {
        case CAIRO_PATH_MOVE_TO:
            // cairo starts a new subpath at the closed one's start; that move is not the caller's.
            if (!(afterClose && pt(1) == path->currentPoint())) path->moveToPoint(pt(1).x, pt(1).y);
            break;
        case CAIRO_PATH_LINE_TO:
            path->addLineToPoint(pt(1).x, pt(1).y);
            break;
        case CAIRO_PATH_CURVE_TO:
            path->addCurveToPoint(pt(1).x, pt(1).y, pt(2).x, pt(2).y, pt(3).x, pt(3).y);
            break;
        case CAIRO_PATH_CLOSE_PATH:
            path->closeSubpath();
            break;
        }
        afterClose = d->header.type == CAIRO_PATH_CLOSE_PATH;
    }
    cairo_path_destroy(copied);
    return path;
}

// The save and restore bring back the fill rule and source. The fill uses up the path, which is
// why `render` is told it is consumed.
void GraphicsContext::eoFillPath() {
    render(
        [&](NativeContext* target) {
            cairo_t* cr = asCairo(target);
            cairo_save(cr);
            cairo_set_source_rgba(cr, fill_[0], fill_[1], fill_[2], fill_[3] * alpha_);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
            cairo_restore(cr);
        },
        true);
}

void GraphicsContext::eoClip() {
    // Even-odd applies to this clip only. The previous rule is put back so later fills keep it,
    // while the clip uses up the path.
    cairo_fill_rule_t rule = cairo_get_fill_rule(asCairo(native_));
    cairo_set_fill_rule(asCairo(native_), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(asCairo(native_));
    cairo_set_fill_rule(asCairo(native_), rule);
}

void GraphicsContext::drawLinearGradient(const Gradient* gradient, Point start, Point end, unsigned options) {
    // A null gradient, one with no stops, or a zero-length axis draws nothing and leaves the path
    // alone.
    if (!gradient || gradient->stops().empty() || start == end) return;
    bool before = options & GradientDrawsBeforeStartLocation, after = options & GradientDrawsAfterEndLocation;
    render(
        [&](NativeContext* target) {
            cairo_t* cr = asCairo(target);
            cairo_save(cr);
            // The half-plane fill replaces the path, and cairo_save does not keep paths.
            cairo_path_t* path = cairo_copy_path(cr); // the caller's path outlives the drawing
            // When exactly one end extends, the half plane is filled with that end's stop. When
            // both extend, PAD is used, and when neither does, NONE. NONE keeps the pattern
            // transparent past the axis, so the half plane shows there.
            if (before != after) {
                // cairo extends both ends or neither: the one extended end is a solid half plane of its own.
                double dx = double(end.x) - start.x, dy = double(end.y) - start.y, len = std::hypot(dx, dy);
                // The length is not zero, since a zero-length axis returned earlier.
                dx /= len, dy /= len;
                // Example: with only the after option, the region beyond `end` takes the last
                // stop, and the gradient then paints between the ends.
                setStopSource(cr, endStop(*gradient, after), alpha_);
                if (before)
                    fillHalfPlane(cr, start, -dx, -dy, farEnough(cr, start, end));
                else
                    fillHalfPlane(cr, end, dx, dy, farEnough(cr, start, end));
            }
            cairo_pattern_t* pattern =
                withStops(cairo_pattern_create_linear(start.x, start.y, end.x, end.y), *gradient);
            cairo_pattern_set_extend(pattern, before && after ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
            cairo_set_source(cr, pattern);
            // The paint covers the whole clip. The path plays no part in it.
            cairo_paint_with_alpha(cr, alpha_);
            cairo_pattern_destroy(pattern);
            cairo_restore(cr);
            cairo_new_path(cr);
            cairo_append_path(cr, path);
            cairo_path_destroy(path);
        },
        false);
}

void GraphicsContext::drawRadialGradient(const Gradient* gradient, Point startCenter, float startRadius,
                                         Point endCenter, float endRadius, unsigned options) {
    // Negative radii count as 0. Two identical circles span no gradient and draw nothing.
    startRadius = std::max(0.0f, startRadius);
    endRadius = std::max(0.0f, endRadius);
    if (!gradient || gradient->stops().empty() || (startCenter == endCenter && startRadius == endRadius))
        return;
    bool before = options & GradientDrawsBeforeStartLocation, after = options & GradientDrawsAfterEndLocation;
    render(
        [&](NativeContext* target) {
            cairo_t* cr = asCairo(target);
            cairo_save(cr);
            cairo_path_t* path = cairo_copy_path(cr); // the caller's path outlives the drawing
            if (before != after) {
                // One extended end: inside the start circle, or everything outside the end circle.
                cairo_new_path(cr);
                setStopSource(cr, endStop(*gradient, after), alpha_);
                if (before) {
                    cairo_arc(cr, startCenter.x, startCenter.y, startRadius, 0, 2 * M_PI);
                } else {
                    double x1, y1, x2, y2;
                    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
                    // The rectangle reaches one unit past the clip. With the end circle and the
                    // even-odd rule, the fill covers everything in the clip outside that circle.
                    // The rule reverts at the restore.
                    cairo_rectangle(cr, x1 - 1, y1 - 1, x2 - x1 + 2, y2 - y1 + 2);
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, endCenter.x, endCenter.y, endRadius, 0, 2 * M_PI);
                    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                }
                cairo_fill(cr);
            }
            cairo_pattern_t* pattern =
                withStops(cairo_pattern_create_radial(startCenter.x, startCenter.y, startRadius, endCenter.x,
                                                      endCenter.y, endRadius),
                          *gradient);
            cairo_pattern_set_extend(pattern, before && after ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
            cairo_set_source(cr, pattern);
            cairo_paint_with_alpha(cr, alpha_);
            cairo_pattern_destroy(pattern);
            cairo_restore(cr);
            cairo_new_path(cr);
            cairo_append_path(cr, path);
            cairo_path_destroy(path);
        },
        false);
}

} // namespace platform
