// Camera actions: interval actions that move the target node's camera (its eye, centre and up vectors).
// Main thread only.
#pragma once

#include "engine/CCIntervalAction.h"

// Saves the target's camera at the start. Its reverse runs a copy of it backwards in time.
class CCCameraAction : public CCIntervalAction {
public:
    static platform::Ref<CCCameraAction> actionWithDuration(ccTime duration);

    void startWithTarget(CCNode* target) override;
    // A CCReverseTime over a copy of this action.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

protected:
    float centerXOrig_ = 0, centerYOrig_ = 0, centerZOrig_ = 0;
    float eyeXOrig_ = 0, eyeYOrig_ = 0, eyeZOrig_ = 0;
    float upXOrig_ = 0, upYOrig_ = 0, upZOrig_ = 0;
};

// Swings the camera's eye about its centre on a sphere. The radius is in units of the camera's standard
// eye distance (CCCamera::getZEye); angleZ is the zenith angle from the z axis and angleX the azimuth in
// the x-y plane, both in degrees, each moved by its delta over the duration. Centre and up stay.
class CCOrbitCamera : public CCCameraAction {
public:
    static platform::Ref<CCOrbitCamera> actionWithDuration(ccTime duration, float radius, float deltaRadius,
                                                           float angleZ, float deltaAngleZ, float angleX,
                                                           float deltaAngleX);
    bool initWithDuration(ccTime duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                          float angleX, float deltaAngleX);

    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

    // The eye of the target's camera (the original target's once stopped) relative to its centre: radius
    // (in standard eye distances), zenith and azimuth (radians). Asserts that the action was started.
    void sphericalRadius(float* radius, float* zenith, float* azimuth) const;

private:
    float radius_ = 0, deltaRadius_ = 0;
    float angleZ_ = 0, deltaAngleZ_ = 0, angleX_ = 0, deltaAngleX_ = 0;
    float radZ_ = 0, radDeltaZ_ = 0, radX_ = 0, radDeltaX_ = 0;
};
