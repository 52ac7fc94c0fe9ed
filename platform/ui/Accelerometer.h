// The shared accelerometer: readings of the device's acceleration handed to one delegate, no more often
// than the update interval. Nothing here reads hardware: the window backend or a test feeds the readings.
// Main thread only; see Responder.h for the UI layer's error model.
//
// Units: accelerations in g along the screen's axes (x right, y up, z out of the screen in portrait),
// times and intervals in seconds of platform::Clock.
#pragma once

#include "platform/foundation/Object.h"

namespace platform {

class Accelerometer;

// One reading.
class Acceleration final : public Object {
public:
    Acceleration(double x, double y, double z, double timestamp)
        : x_(x), y_(y), z_(z), timestamp_(timestamp) {}
    double x() const { return x_; }
    double y() const { return y_; }
    double z() const { return z_; }
    double timestamp() const { return timestamp_; }

private:
    double x_, y_, z_, timestamp_;
};

class AccelerometerDelegate {
public:
    virtual ~AccelerometerDelegate() = default;
    // The reading lives at least as long as the call; keep a reference to hold it longer.
    virtual void accelerometer(Accelerometer*, Acceleration*) {}
};

class Accelerometer final : public Object {
public:
    static Accelerometer* sharedAccelerometer();
    // No delegate, the default interval (tests).
    static void resetSharedAccelerometer();

    static constexpr double kDefaultUpdateInterval = 0;

    // Not owned: reads as null once the delegate is gone. The delegate must be a platform Object (others
    // are taken as null). Setting another delegate (or null) stops the
    // readings to the previous one.
    AccelerometerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(AccelerometerDelegate* delegate);
    // The shortest time between two readings delivered; 0 delivers every reading. Negative becomes 0.
    double updateInterval() const { return updateInterval_; }
    void setUpdateInterval(double interval) { updateInterval_ = interval > 0 ? interval : 0; }

    // A reading taken now. The delegate gets it unless a reading was delivered less than the update
    // interval ago (then it is dropped). Answers whether it was delivered.
    bool feed(double x, double y, double z);

private:
    Accelerometer() = default;
    Weak<AccelerometerDelegate> delegate_;
    double updateInterval_ = kDefaultUpdateInterval;
    double lastDelivery_ = 0;
    bool delivered_ = false;
};

} // namespace platform
