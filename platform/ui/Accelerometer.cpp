#include "platform/ui/Accelerometer.h"

#include <mutex>

#include "platform/foundation/Clock.h"

namespace platform {

namespace {
std::mutex gMutex;
Ref<Accelerometer> gShared;
} // namespace

Accelerometer* Accelerometer::sharedAccelerometer() {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gShared) gShared = adopt(new Accelerometer());
    return gShared.get();
}

void Accelerometer::resetSharedAccelerometer() {
    std::lock_guard<std::mutex> lock(gMutex);
    gShared = adopt(new Accelerometer());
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
