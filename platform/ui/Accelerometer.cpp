#include "platform/ui/Accelerometer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/SharedInstance.h"

namespace platform {

namespace {
SharedInstance<Accelerometer>& sharedSlot() {
    return SharedInstance<Accelerometer>::lasting();
}
} // namespace

Accelerometer* Accelerometer::sharedAccelerometer() {
    return sharedSlot().get([] { return adopt(new Accelerometer()); });
}

void Accelerometer::resetSharedAccelerometer() {
    sharedSlot().purge();
}

void Accelerometer::setDelegate(AccelerometerDelegate* delegate) {
    if (delegate != delegate_.get()) delivered_ = false; // a new delegate's first reading is never held back
    delegate_ = delegate;
}

bool Accelerometer::feed(double x, double y, double z) {
    Ref<AccelerometerDelegate> delegate = delegate_.lock();
    if (!delegate) return false;
    double now = Clock::now();
    // A little slack so that readings fed exactly one interval apart on the manual clock all arrive.
    if (delivered_ && now - lastDelivery_ < updateInterval_ - 1e-9) return false;
    delivered_ = true;
    lastDelivery_ = now;
    Ref<Acceleration> reading = make<Acceleration>(x, y, z, now);
    delegate->accelerometer(this, reading.get());
    return true;
}

} // namespace platform
