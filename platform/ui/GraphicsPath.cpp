/*
 * Builds a path as a list of move, line, cubic curve and close elements, with the current point
 * and the current subpath's start kept alongside. Tangent arcs are computed once, by the free
 * addArcToPoint, against the PathSink interface. GraphicsPath feeds that function a private
 * Recorder, which answers the current point from the path and appends each circular arc as cubic
 * pieces through addCurveToPoint. Every adding method appends first and then updates current_; an
 * empty element list means there is no current point.
 */
#include "platform/ui/GraphicsPath.h"

#include <algorithm>
#include <cmath>

namespace platform {

void addArcToPoint(PathSink& sink, Point p1, Point p2, float radius) {
    if (!sink.hasCurrentPoint()) {
        sink.moveTo(p1);
        return;
    }
    Point p0 = sink.currentPoint();
    // u points from the corner p1 back to the current point, and v from p1 on to p2. The sign of
    // their cross product gives the direction of the turn; its size relative to lu * lv is the
    // sine of the angle between them, so a tiny value means nearly collinear points.
    double ux = double(p0.x) - p1.x, uy = double(p0.y) - p1.y;
    double vx = double(p2.x) - p1.x, vy = double(p2.y) - p1.y;
    double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    double cross = ux * vy - uy * vx;
    // Degenerate: no corner to round, or nothing to round it with.
    if (!(radius > 0) || lu == 0 || lv == 0 || std::fabs(cross) <= 1e-9 * lu * lv) {
        sink.lineTo(p1);
        return;
    }
    ux /= lu, uy /= lu, vx /= lv, vy /= lv;
    // After normalising, the dot product is the cosine of the corner's angle; the clamp keeps
    // rounding from leaving acos's domain.
    double theta = std::acos(std::clamp(ux * vx + uy * vy, -1.0, 1.0)); // the corner's angle
    double along = radius / std::tan(theta / 2);                        // corner to each tangent point
    double bx = ux + vx, by = uy + vy, lb = std::hypot(bx, by);
    double toCenter = radius / std::sin(theta / 2);
    // The centre lies on the bisector of u and v, radius / sin(theta/2) from p1. For p0 (0,0), p1
    // (10,0), p2 (10,10) and radius 2: theta is pi/2, along is 2, the centre is (8,2), and the
    // tangent points are (8,0) and (10,2).
    double cx = p1.x + bx / lb * toCenter, cy = p1.y + by / lb * toCenter;
    double t1x = p1.x + ux * along, t1y = p1.y + uy * along;
    double t2x = p1.x + vx * along, t2y = p1.y + vy * along;
    sink.lineTo(Point{float(t1x), float(t1y)});
    // The path turns from (p0 -> p1) to (p1 -> p2); the arc turns the same way.
    bool negative = cross > 0;
    // In the example, cross is -100, so negative is false and the arc runs from -pi/2 to 0, a
    // quarter turn clockwise on screen.
    sink.arc(Point{float(cx), float(cy)}, radius, float(std::atan2(t1y - cy, t1x - cx)),
             float(std::atan2(t2y - cy, t2x - cx)), negative);
}

// ---- GraphicsPath

class GraphicsPath::Recorder final : public PathSink {
public:
    explicit Recorder(GraphicsPath& path) : path_(path) {}
    bool hasCurrentPoint() const override { return !path_.elements_.empty(); }
    Point currentPoint() const override { return path_.current_; }
    void moveTo(Point p) override { path_.moveToPoint(p.x, p.y); }
    void lineTo(Point p) override { path_.addLineToPoint(p.x, p.y); }
    void arc(Point c, float r, float start, float end, bool negative) override {
        double a0 = start, a1 = end;
        if (negative) {
            // Moves the end angle to the requested side of the start. Equal angles stay equal,
            // which gives one zero-length piece rather than a full circle.
            while (a1 > a0)
                a1 -= 2 * M_PI;
        } else {
            while (a1 < a0)
                a1 += 2 * M_PI;
        }
        // Cubic pieces of at most a quarter turn each.
        int pieces = std::max(1, int(std::ceil(std::fabs(a1 - a0) / (M_PI / 2) - 1e-4)));
        double step = (a1 - a0) / pieces;
        // k is the usual cubic factor for a circular arc, about 0.552 for a quarter turn. Its sign
        // follows step, so negative arcs get control points along the reverse tangent.
        double k = 4.0 / 3.0 * std::tan(step / 4);
        for (int i = 0; i < pieces; ++i) {
            double s = a0 + step * i, e = s + step;
            double sx = c.x + r * std::cos(s), sy = c.y + r * std::sin(s);
            double ex = c.x + r * std::cos(e), ey = c.y + r * std::sin(e);
            // Each control point lies k * r along the tangent (-sin, cos): forward from the
            // piece's start and backward from its end.
            path_.addCurveToPoint(float(sx - k * r * std::sin(s)), float(sy + k * r * std::cos(s)),
                                  float(ex + k * r * std::sin(e)), float(ey - k * r * std::cos(e)), float(ex),
                                  float(ey));
        }
    }

private:
    GraphicsPath& path_;
};

Ref<GraphicsPath> GraphicsPath::copy() const {
    auto path = make<GraphicsPath>();
    path->elements_ = elements_;
    path->current_ = current_;
    path->subpathStart_ = subpathStart_;
    return path;
}

Rect GraphicsPath::boundingBox() const {
    if (elements_.empty()) return RectZero;
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const PathElement& e : elements_) {
        // Only the points a type uses are counted; append fills the unused slots with Point{}, and
        // counting them would stretch the box.
        int n = e.type == PathElementType::AddCurveToPoint ? 3
                : e.type == PathElementType::CloseSubpath  ? 0
                                                           : 1;
        for (int i = 0; i < n; ++i) {
            x0 = std::min(x0, e.points[i].x), x1 = std::max(x1, e.points[i].x);
            y0 = std::min(y0, e.points[i].y), y1 = std::max(y1, e.points[i].y);
        }
    }
    return makeRect(x0, y0, x1 - x0, y1 - y0);
}

void GraphicsPath::append(PathElementType type, Point a, Point b, Point c) {
    elements_.push_back(PathElement{type, {a, b, c}});
}

void GraphicsPath::moveToPoint(float x, float y) {
    append(PathElementType::MoveToPoint, Point{x, y});
    // A move starts a new subpath, which closeSubpath later returns to.
    current_ = subpathStart_ = Point{x, y};
}

void GraphicsPath::addLineToPoint(float x, float y) {
    if (elements_.empty()) {
        moveToPoint(x, y);
        return;
    }
    append(PathElementType::AddLineToPoint, Point{x, y});
    current_ = Point{x, y};
}

void GraphicsPath::addCurveToPoint(float cp1x, float cp1y, float cp2x, float cp2y, float x, float y) {
    // On an empty path, the curve starts from its first control point.
    if (elements_.empty()) moveToPoint(cp1x, cp1y);
    append(PathElementType::AddCurveToPoint, Point{cp1x, cp1y}, Point{cp2x, cp2y}, Point{x, y});
    current_ = Point{x, y};
}

void GraphicsPath::addArcToPoint(float x1, float y1, float x2, float y2, float radius) {
    Recorder recorder(*this);
    platform::addArcToPoint(recorder, Point{x1, y1}, Point{x2, y2}, radius);
}

void GraphicsPath::addRect(Rect rect) {
    moveToPoint(rect.origin.x, rect.origin.y);
    addLineToPoint(rectMaxX(rect), rect.origin.y);
    addLineToPoint(rectMaxX(rect), rectMaxY(rect));
    addLineToPoint(rect.origin.x, rectMaxY(rect));
    closeSubpath();
}

void GraphicsPath::addPath(const GraphicsPath* other, Point offset) {
    if (!other) return;
    // The elements are copied first because, when other is this path, push_back grows the very
    // vector being read and can invalidate it.
    std::vector<PathElement> added = other->elements_; // `other` may be this path
    for (PathElement e : added) {
        int used = e.type == PathElementType::AddCurveToPoint ? 3
                   : e.type == PathElementType::CloseSubpath  ? 0
                                                              : 1;
        for (int i = 0; i < used; ++i)
            e.points[i] = Point{e.points[i].x + offset.x, e.points[i].y + offset.y};
        elements_.push_back(e);
    }
    // An empty other leaves the current point and subpath start as they were.
    if (!added.empty()) {
        current_ = Point{other->current_.x + offset.x, other->current_.y + offset.y};
        subpathStart_ = Point{other->subpathStart_.x + offset.x, other->subpathStart_.y + offset.y};
    }
}

void GraphicsPath::closeSubpath() {
    // Closing an empty path, or one just closed, adds nothing, so repeated closes leave a single
    // close element.
    if (elements_.empty() || elements_.back().type == PathElementType::CloseSubpath) return;
    append(PathElementType::CloseSubpath, Point{});
    current_ = subpathStart_;
}

} // namespace platform
