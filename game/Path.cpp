/*
 * Keeps a drawn path's points in a vector that is consumed from the front. Each frame it draws one
 * line from the person's position through every point. While the player is still drawing, a last
 * segment runs on to the finger. Line width follows the active style, and the GL width and
 * multisampling are reset after drawing.
 */
#include "game/Path.h"

#include "engine/CCDirector.h"
#include "engine/CCDrawingPrimitives.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/Strings.h"
#include "platform/gl/GLES.h"

platform::Ref<Path> Path::path() {
    return create<Path>();
}

bool Path::init() {
    if (!CCNode::init()) return false;
    pathPoints_.clear();
    // Reserves room for 50 points; longer paths still grow.
    pathPoints_.reserve(50);
    lineStyle_ = 1;
    lineStyleWhileDrawing_ = 2;
    isUserStillDrawingThisPath_ = true;
    return true;
}

void Path::addPoint(CGPoint point) {
    pathPoints_.push_back({point, false});
}

void Path::addEndPoint(CGPoint point) {
    pathPoints_.push_back({point, true});
}

void Path::addPathPoint(PathPoint point) {
    pathPoints_.push_back(point);
}

PathPoint Path::getPathPointAtIndex(int index) const {
    // The index must lie in 0 to count-1, so an empty path fails on any index.
    PLATFORM_ASSERT(index >= 0 && index < getNumPoints(), "Path point %d of %d.", index, getNumPoints());
    return pathPoints_[size_t(index)];
}

void Path::removeFirstPoint() {
    // Does nothing on an empty path. Otherwise the remaining points shift forward by one.
    if (!pathPoints_.empty()) pathPoints_.erase(pathPoints_.begin());
}

void Path::removePath() {
    removeFromParentAndCleanup(true);
}

void Path::endPathDrawing() {
    isUserStillDrawingThisPath_ = false;
    // A finished path with no points takes itself off its parent, with cleanup.
    if (pathPoints_.empty()) removePath();
}

std::string Path::description() const {
    return platform::format("pathPoints=%d objectPosition=%s drawingEndPoint=%s", getNumPoints(),
                            platform::stringFromPoint(objectPosition_).c_str(),
                            platform::stringFromPoint(drawingEndPoint_).c_str());
}

void Path::draw() {
    const int style = isUserStillDrawingThisPath_ ? lineStyleWhileDrawing_ : lineStyle_;
    // Style 0 draws nothing and leaves the GL state untouched.
    if (style == 0) return;
    applyLineStyle(style);
    if (!pathPoints_.empty()) {
        ccDrawLine(objectPosition_, pathPoints_.front().location);
        for (size_t i = 1; i < pathPoints_.size(); ++i)
            ccDrawLine(pathPoints_[i - 1].location, pathPoints_[i].location);
        if (isUserStillDrawingThisPath_) ccDrawLine(pathPoints_.back().location, drawingEndPoint_);
    }
    resetOpenGL();
}

void Path::applyLineStyle(int style) {
    const float s = CCDirector::sharedDirector()->contentScaleFactor();
    glEnable(GL_MULTISAMPLE);
    // Style 1 is 2.5 times the scale (5 pixels at scale 2); any other non-zero style is 1 times
    // the scale.
    glLineWidth((style == 1 ? 2.5f : 1.0f) * s);
    // Half-transparent brown.
    glColor4f(72 / 255.0f, 40 / 255.0f, 13 / 255.0f, 0.5f);
}

void Path::resetOpenGL() {
    glDisable(GL_MULTISAMPLE);
    glLineWidth(1);
}
