// A shake detector on the shared accelerometer: one `onShake` per shake, when two samples in a row differ
// by more than 0.8 g on at least two axes; it re-arms once two samples in a row differ by no more than
// 0.2 g on two axes. The helper is the accelerometer's delegate from its creation until it goes (or
// another delegate takes over). Its delegate is not owned. Main thread only.
#pragma once

#include "platform/ui/Accelerometer.h"

// Implementers derive from platform::Object too (held weakly).
class ShakeHelperDelegate {
public:
    virtual ~ShakeHelperDelegate() = default;
    virtual void onShake() = 0;
};

class ShakeHelper : public platform::Object, public platform::AccelerometerDelegate {
public:
    static constexpr double kShakeThreshold = 0.8, kCalmThreshold = 0.2; // g

    static platform::Ref<ShakeHelper> shakeHelperWithDelegate(ShakeHelperDelegate* delegate);
    ~ShakeHelper() override;
    bool initShakeHelperWithDelegate(ShakeHelperDelegate* delegate);

    ShakeHelperDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ShakeHelperDelegate* delegate) { delegate_ = delegate; }
    bool histeresisExcited() const { return histeresisExcited_; }

    // Whether the samples differ by more than `threshold` on at least two of the three axes.
    static bool exceedsOnTwoAxes(const platform::Acceleration* last, const platform::Acceleration* current,
                                 double threshold);

    void accelerometer(platform::Accelerometer* accelerometer, platform::Acceleration* acceleration) override;

private:
    bool histeresisExcited_ = false;
    platform::Ref<platform::Acceleration> lastAcceleration_;
    platform::Weak<ShakeHelperDelegate> delegate_;
};
