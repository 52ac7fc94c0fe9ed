/*
 * Evaluates linear, S-curve and exponential curves between a start and an end value; any type,
 * unknown ones included, returns the end exactly once t reaches 1.
 */
#include "audio/CDFloatInterpolator.h"

#include <cmath>

bool CDFloatInterpolator::init(int type, float startVal, float endVal) {
    interpolationType_ = type;
    start_ = startVal;
    end_ = endVal;
    return true;
}

float CDFloatInterpolator::interpolate(float t) const {
    if (t >= 1.0f) return end_;
    switch (interpolationType_) {
    case kCDInterpolationLinear:
        return start_ + (end_ - start_) * t;
    case kCDInterpolationSCurve: {
        // Smoothstep 3t² − 2t³, computed in double: t = 0.25 gives 0.15625 of the way and t = 0.5
        // gives half.
        double factor = double(t) * double(t) * (3.0 - 2.0 * double(t));
        return static_cast<float>(start_ + factor * (end_ - start_));
    }
    case kCDInterpolationExponential:
        if (end_ > start_) {
            // The curve alone would stop short of the end (0.999 of the way at t = 1).
            if (t == 0.0f) return start_;
            // Without the t == 0 check, 2^−10 − 0.001 is slightly negative, which would put the
            // value just past the start.
            return start_ + (end_ - start_) * (std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f);
        }
        // Falling from 1 to 0, t = 0.1 gives 1 − (1 − 2^−1) = 0.5, already halfway.
        return start_ + (end_ - start_) * (1.0f - std::pow(2.0f, -10.0f * t));
    default:
        return 0.0f;
    }
}
