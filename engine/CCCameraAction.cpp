/*
 * Camera actions that move a node's camera over time. CCCameraAction saves the target camera's
 * centre, eye and up when it starts. CCOrbitCamera converts its delta angles from degrees to
 * radians at init and its start angles at start. Each update then places the eye on a sphere
 * around the saved centre. sphericalRadius works the other way, reading the radius and angles back
 * from the camera's current eye and centre.
 */
#include "engine/CCCameraAction.h"

#include <cfloat>
#include <cmath>

#include "engine/CCCamera.h"
#include "engine/CCNode.h"

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
} // namespace

// CCCameraAction

platform::Ref<CCCameraAction> CCCameraAction::actionWithDuration(ccTime duration) {
    auto action = platform::make<CCCameraAction>();
    return action->initWithDuration(duration) ? action : nullptr;
}

void CCCameraAction::startWithTarget(CCNode* target) {
    CCIntervalAction::startWithTarget(target);
    CCCamera* camera = target->camera();
    // The centre saved here is the point update orbits around, so a camera whose centre was moved
    // before the action starts orbits that moved centre.
    camera->centerX(&centerXOrig_, &centerYOrig_, &centerZOrig_);
    camera->eyeX(&eyeXOrig_, &eyeYOrig_, &eyeZOrig_);
    camera->upX(&upXOrig_, &upYOrig_, &upZOrig_);
}

platform::Ref<CCFiniteTimeAction> CCCameraAction::reverse() const {
    // A copy rather than this very action, so that both may run at once.
    return CCReverseTime::actionWithAction(copyOf(this).get());
}

platform::Ref<CCAction> CCCameraAction::copy() const {
    return durationCopy<CCCameraAction>();
}

// CCOrbitCamera

platform::Ref<CCOrbitCamera> CCOrbitCamera::actionWithDuration(ccTime duration, float radius,
                                                               float deltaRadius, float angleZ,
                                                               float deltaAngleZ, float angleX,
                                                               float deltaAngleX) {
    auto action = platform::make<CCOrbitCamera>();
    return action->initWithDuration(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX)
               ? action
               : nullptr;
}

bool CCOrbitCamera::initWithDuration(ccTime duration, float radius, float deltaRadius, float angleZ,
                                     float deltaAngleZ, float angleX, float deltaAngleX) {
    if (!CCCameraAction::initWithDuration(duration)) return false;
    radius_ = radius;
    deltaRadius_ = deltaRadius;
    angleZ_ = angleZ;
    deltaAngleZ_ = deltaAngleZ;
    angleX_ = angleX;
    deltaAngleX_ = deltaAngleX;
    radDeltaZ_ = deltaAngleZ * kDegreesToRadians;
    radDeltaX_ = deltaAngleX * kDegreesToRadians;
    return true;
}

void CCOrbitCamera::startWithTarget(CCNode* target) {
    CCCameraAction::startWithTarget(target);
    radZ_ = angleZ_ * kDegreesToRadians;
    radX_ = angleX_ * kDegreesToRadians;
}

void CCOrbitCamera::update(ccTime t) {
    // t runs from 0 to 1, so radius 1 with deltaRadius 0 keeps the eye getZEye away. At t = 0 with
    // angleZ 0, za is 0: i and j are 0 and k is r, so the eye sits straight along z above the
    // centre.
    float r = (radius_ + deltaRadius_ * t) * CCCamera::getZEye();
    float za = radZ_ + radDeltaZ_ * t;
    float xa = radX_ + radDeltaX_ * t;
    float i = std::sin(za) * std::cos(xa) * r + centerXOrig_;
    float j = std::sin(za) * std::sin(xa) * r + centerYOrig_;
    float k = std::cos(za) * r + centerZOrig_;
    // Only the eye is written; centre and up stay as the camera had them.
    target_->camera()->setEyeX(i, j, k);
}

platform::Ref<CCAction> CCOrbitCamera::copy() const {
    // The copy is built from the degree values, so it converts its angles again on init and start.
    return actionWithDuration(duration_, radius_, deltaRadius_, angleZ_, deltaAngleZ_, angleX_, deltaAngleX_);
}

void CCOrbitCamera::sphericalRadius(float* radius, float* zenith, float* azimuth) const {
    // Once the action has stopped, target_ may be null, so the original target is read instead.
    CCNode* node = target_ ? target_ : originalTarget_;
    PLATFORM_ASSERT(node != nullptr, "OrbitCamera: the action has no target");
    float ex, ey, ez, cx, cy, cz;
    CCCamera* camera = node->camera();
    camera->eyeX(&ex, &ey, &ez);
    camera->centerX(&cx, &cy, &cz);
    float x = ex - cx, y = ey - cy, z = ez - cz;
    float r = std::sqrt(x * x + y * y + z * z);
    float s = std::sqrt(x * x + y * y);
    // Zero lengths become FLT_EPSILON so the divisions below stay finite; an eye on the z axis (s
    // of 0) then gets azimuth asin(0), which is 0.
    if (s == 0) s = FLT_EPSILON;
    // asin only covers -pi/2 to pi/2, so for x < 0 the angle is mirrored: an eye at (-1, 0, 0)
    // from the centre gives an azimuth of pi.
    if (r == 0) r = FLT_EPSILON;
    *zenith = std::acos(z / r);
    *azimuth = x < 0 ? 3.1415927f - std::asin(y / s) : std::asin(y / s);
    *radius = r / CCCamera::getZEye();
}
