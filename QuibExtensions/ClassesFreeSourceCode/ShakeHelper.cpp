/*
 * Compares each accelerometer sample with the one before it. A latch, histeresisExcited_, makes
 * one shake fire onShake only once. The latch sets on a jump above kShakeThreshold and clears only
 * on a calm step.
 */
#include "QuibExtensions/ClassesFreeSourceCode/ShakeHelper.h"

#include <cmath>

using namespace platform;

Ref<ShakeHelper> ShakeHelper::shakeHelperWithDelegate(ShakeHelperDelegate* delegate) {
    Ref<ShakeHelper> helper = make<ShakeHelper>();
    helper->initShakeHelperWithDelegate(delegate);
    return helper;
}

bool ShakeHelper::initShakeHelperWithDelegate(ShakeHelperDelegate* delegate) {
    delegate_ = delegate;
    Accelerometer::sharedAccelerometer()->setDelegate(this);
    return true;
}

ShakeHelper::~ShakeHelper() {
    // A late sample must not look for this helper.
    Accelerometer* accelerometer = Accelerometer::sharedAccelerometer();
    if (accelerometer->delegate() == this) accelerometer->setDelegate(nullptr);
}

bool ShakeHelper::exceedsOnTwoAxes(const Acceleration* last, const Acceleration* current, double threshold) {
    double dx = std::fabs(last->x() - current->x());
    double dy = std::fabs(last->y() - current->y());
    double dz = std::fabs(last->z() - current->z());
    return (dx > threshold && dy > threshold) || (dx > threshold && dz > threshold) ||
           (dy > threshold && dz > threshold);
}

void ShakeHelper::accelerometer(Accelerometer*, Acceleration* acceleration) {
    Ref<ShakeHelper> keep(this);
    if (lastAcceleration_) {
        // Example: last (0, 0, 1) g and current (0.9, 0.9, 1) g differ by 0.9 on x and y, above
        // 0.8 on two axes, so onShake fires and the latch sets.
        if (!histeresisExcited_ && exceedsOnTwoAxes(lastAcceleration_.get(), acceleration, kShakeThreshold)) {
            histeresisExcited_ = true;
            if (Ref<ShakeHelperDelegate> delegate = delegate_.lock()) delegate->onShake();
        } else if (histeresisExcited_ &&
                   !exceedsOnTwoAxes(lastAcceleration_.get(), acceleration, kCalmThreshold)) {
            histeresisExcited_ = false;
        }
    }
    // Stored for every sample; the first one only primes the comparison.
    lastAcceleration_.reset(acceleration);
}
