// Reading back what a shape added to the current path: the path is taken from a drawing context (curves
// are arcs), and the ends of its elements are what the tests compare.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/GraphicsPath.h"
#include "platform/ui/Image.h"

namespace shapes {

// The path `add` leaves in a fresh 200 x 200 context.
inline platform::Ref<platform::GraphicsPath> recorded(const std::function<void()>& add) {
    platform::beginImageContext(platform::Size{200, 200});
    add();
    platform::Ref<platform::GraphicsPath> path = platform::GraphicsContext::current()->copyPath();
    platform::endImageContext();
    return path;
}

// The point an element ends at (none for a close).
inline platform::Point endOf(const platform::PathElement& e) {
    return e.type == platform::PathElementType::AddCurveToPoint ? e.points[2] : e.points[0];
}

// An arc: a run of cubics (cairo splits an arc as finely as it likes), from where it starts to where it
// ends, with the ends and middles of its pieces. Two arcs that meet with no line between them (a line of
// no length is dropped) read as one.
struct Arc {
    platform::Point from, to;
    std::vector<platform::Point> samples;
    // The largest distance of a sample from `radius` around `center`.
    float offCircle(platform::Point center, float radius) const {
        float worst = 0;
        for (platform::Point p : samples)
            worst = std::max(worst, std::fabs(std::hypot(p.x - center.x, p.y - center.y) - radius));
        return worst;
    }
};
inline std::vector<Arc> arcsOf(const platform::GraphicsPath* path) {
    std::vector<Arc> arcs;
    platform::Point at;
    bool inArc = false;
    for (const platform::PathElement& e : path->elements()) {
        bool curve = e.type == platform::PathElementType::AddCurveToPoint;
        if (curve) {
            if (!inArc) arcs.push_back(Arc{at, at, {}});
            const platform::Point* p = e.points;
            arcs.back().samples.push_back(platform::Point{(at.x + 3 * p[0].x + 3 * p[1].x + p[2].x) / 8,
                                                          (at.y + 3 * p[0].y + 3 * p[1].y + p[2].y) / 8});
            arcs.back().samples.push_back(p[2]);
            arcs.back().to = p[2];
        }
        inArc = curve;
        if (e.type != platform::PathElementType::CloseSubpath) at = endOf(e);
    }
    return arcs;
}

inline bool sameRect(platform::Rect a, platform::Rect b, float tolerance = 1e-3f) {
    return std::fabs(a.origin.x - b.origin.x) <= tolerance &&
           std::fabs(a.origin.y - b.origin.y) <= tolerance &&
           std::fabs(a.size.width - b.size.width) <= tolerance &&
           std::fabs(a.size.height - b.size.height) <= tolerance;
}

} // namespace shapes
