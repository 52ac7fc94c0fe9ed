/*
 * Holds a target, start and end values and a curve; `modify` takes a value from the curve and
 * hands it to a virtual setter that subclasses map to a real property.
 */
#include "audio/CDPropertyModifier.h"

bool CDPropertyModifier::init(platform::Object* theTarget, int interpolationType, float startVal,
                              float endVal) {
    target_.reset(theTarget);
    startValue_ = startVal;
    endValue_ = endVal;
    // The interpolator keeps its own copy of start and end; `setStartValue` and `setEndValue`
    // write both copies to keep them equal.
    interpolator_->init(interpolationType, startVal, endVal);
    stopTargetWhenComplete_ = false;
    return true;
}

void CDPropertyModifier::modify(float t) {
    if (t >= 1.0f) {
        // From t = 1 on, the end value is written directly, and the optional stop runs on each
        // such call.
        setTargetProperty(endValue_);
        if (stopTargetWhenComplete_) stopTarget();
    } else {
        setTargetProperty(interpolator_->interpolate(t));
    }
}

void CDPropertyModifier::setStartValue(float startValue) {
    startValue_ = startValue;
    interpolator_->setStart(startValue);
}

void CDPropertyModifier::setEndValue(float endValue) {
    endValue_ = endValue;
    interpolator_->setEnd(endValue);
}

int CDPropertyModifier::interpolationType() const {
    return interpolator_->interpolationType();
}

void CDPropertyModifier::setInterpolationType(int interpolationType) {
    interpolator_->setInterpolationType(interpolationType);
}

// The base hooks do nothing and read 0, so a plain modifier has no effect on its target.
void CDPropertyModifier::setTargetProperty(float) {}

float CDPropertyModifier::getTargetProperty() {
    return 0.0f;
}

void CDPropertyModifier::stopTarget() {}

const std::type_info& CDPropertyModifier::allowableType() const {
    return typeid(platform::Object);
}
