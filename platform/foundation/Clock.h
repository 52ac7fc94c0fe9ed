// Time. `now()` is monotonic seconds (64-bit), `wallTime()` seconds since the Unix epoch. Tests install a
// ManualClock and advance it; run-loop timers, delays and sleeps follow whichever clock is installed.
// Any thread may read the clock; install and advance on the main thread.
#pragma once

namespace platform {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual double now() const = 0;
    virtual double wallTime() const = 0;
};

class Clock {
public:
    static double now();
    static double wallTime();
    // Installs `source` (not owned; null restores the system clock).
    static void install(ClockSource* source);
    static ClockSource* installed();
    static bool isManual();
    // Sleeps the calling thread; under a manual clock it advances that clock instead and returns at once.
    static void sleep(double seconds);
};

// Starts at monotonic 1000 s and wall time 2026-01-01T00:00:00Z; moves only when advanced.
class ManualClock : public ClockSource {
public:
    ManualClock();
    ~ManualClock() override;
    double now() const override;
    double wallTime() const override;
    void advance(double seconds);
    void setWallTime(double seconds);

private:
    double now_, wall_;
};

// Installs a ManualClock for a scope and restores the previous clock on exit.
class ScopedManualClock : public ManualClock {
public:
    ScopedManualClock();
    ~ScopedManualClock() override;

private:
    ClockSource* previous_;
};

} // namespace platform
