// Drives one numeric property of an audio object from a start value to an end value along a curve, as
// the caller advances a normalised time. Subclasses say which property and how to stop the target.
//
// Ownership: the modifier owns its target and its interpolator. Main thread.
#pragma once

#include <typeinfo>

#include "audio/CDFloatInterpolator.h"
#include "platform/foundation/Object.h"

class CDPropertyModifier : public platform::Object {
public:
    CDPropertyModifier() = default;
    bool init(platform::Object* theTarget, int interpolationType, float startVal, float endVal);

    // Sets the property for time t (0..1). From t = 1 on it sets the end value and, when asked to, stops
    // the target.
    void modify(float t);

    float startValue() const { return startValue_; }
    void setStartValue(float startValue);
    float endValue() const { return endValue_; }
    void setEndValue(float endValue);
    int interpolationType() const;
    void setInterpolationType(int interpolationType);
    bool stopTargetWhenComplete() const { return stopTargetWhenComplete_; }
    void setStopTargetWhenComplete(bool stop) { stopTargetWhenComplete_ = stop; }
    platform::Object* target() const { return target_.get(); }

    // What subclasses override. The base does nothing, reads 0 and is meant for any object. A target of
    // another class than the one a subclass is meant for is left alone (and reads 0).
    virtual void setTargetProperty(float value);
    virtual float getTargetProperty();
    virtual void stopTarget();
    virtual const std::type_info& allowableType() const;

protected:
    template <class T> T* targetAs() const { return dynamic_cast<T*>(target_.get()); }

private:
    platform::Ref<platform::Object> target_;
    platform::Ref<CDFloatInterpolator> interpolator_ = platform::make<CDFloatInterpolator>();
    float startValue_ = 0, endValue_ = 0;
    bool stopTargetWhenComplete_ = false;
};
