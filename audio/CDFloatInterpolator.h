// A curve from a start value to an end value over a normalised time 0..1.
#pragma once

#include "platform/foundation/Object.h"

enum : int {
    kCDInterpolationLinear = 0,
    kCDInterpolationSCurve = 1,
    // Rising: slow start, fast finish; falling: fast start, slow finish.
    kCDInterpolationExponential = 2,
};

class CDFloatInterpolator : public platform::Object {
public:
    CDFloatInterpolator() = default;
    bool init(int type, float startVal, float endVal);

    // The end value from t = 1 on; 0 for an unknown type.
    float interpolate(float t) const;

    float start() const { return start_; }
    void setStart(float start) { start_ = start; }
    float end() const { return end_; }
    void setEnd(float end) { end_ = end; }
    int interpolationType() const { return interpolationType_; }
    void setInterpolationType(int interpolationType) { interpolationType_ = interpolationType; }

private:
    float start_ = 0, end_ = 0;
    int interpolationType_ = kCDInterpolationLinear;
};
