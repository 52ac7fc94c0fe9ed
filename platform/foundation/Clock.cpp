/*
 * Process-wide time: Clock's static calls read one atomically held ClockSource pointer and fall
 * back to the steady and system clocks while it is null. ManualClock readings move only through
 * advance or setWallTime. ScopedManualClock installs itself when built and reinstalls the prior
 * source when destroyed, so nested scopes must end in reverse order.
 */
#include "platform/foundation/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {

namespace {
std::atomic<ClockSource*> current{nullptr};
} // namespace

double Clock::now() {
    // Acquire pairs with the release in install, so a reader on another thread sees the source
    // fully built.
    if (ClockSource* c = current.load(std::memory_order_acquire)) return c->now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Clock::wallTime() {
    if (ClockSource* c = current.load(std::memory_order_acquire)) return c->wallTime();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Clock::install(ClockSource* source) {
    current.store(source, std::memory_order_release);
}
ClockSource* Clock::installed() {
    return current.load(std::memory_order_acquire);
}
bool Clock::isManual() {
    return installed() != nullptr;
}

void Clock::sleep(double seconds) {
    if (seconds <= 0) return;
    // Only ManualClock and its subclasses are advanced; any other installed source falls through
    // to a real sleep.
    if (auto* manual = dynamic_cast<ManualClock*>(installed())) {
        manual->advance(seconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

ManualClock::ManualClock() : now_(1000.0), wall_(1767225600.0) {}
ManualClock::~ManualClock() {
    // Uninstalls itself so Clock never keeps pointing at a destroyed source.
    if (Clock::installed() == this) Clock::install(nullptr);
}
double ManualClock::now() const {
    return now_;
}
double ManualClock::wallTime() const {
    return wall_;
}
void ManualClock::advance(double seconds) {
    now_ += seconds;
    wall_ += seconds;
}
void ManualClock::setWallTime(double seconds) {
    wall_ = seconds;
}

ScopedManualClock::ScopedManualClock() : previous_(Clock::installed()) {
    Clock::install(this);
}
ScopedManualClock::~ScopedManualClock() {
    Clock::install(previous_);
}

} // namespace platform
