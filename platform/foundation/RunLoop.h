// The main run loop: timers that follow platform::Clock, and work handed over from other threads.
//
// Threads: `perform`, `performAndWait` and `stop` may be called from any thread; everything else (timers,
// delayed performs, running passes) belongs to the thread that runs the loop (the main thread), and calling
// it from another thread is a programming error (assertion). Callbacks run on that thread, one at a time:
// each pass first runs the work queued before it (in arrival order), then the timers that are due (by fire
// date, ties in the order they were added).
//
// Errors: misuse is an assertion. An exception thrown by a callback leaves the pass at once and reaches
// whoever runs the loop (`runOnce`, `runUntil`, `run`); the loop stays consistent (work not yet run stays
// queued, a repeating timer keeps its schedule). An exception from `performAndWait` work is rethrown to
// the waiting thread instead.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Selector.h"

namespace platform {

class RunLoop;

// A one-shot or repeating timer. The run loop owns a scheduled timer until it is invalidated (a one-shot
// timer invalidates itself after firing). Times are seconds of platform::Clock.
//
// A repeating timer whose fire dates were missed (the loop was busy, or the manual clock jumped) fires
// once, then keeps its phase: the next fire date is the first one of its original schedule after now.
// A timer is kept alive by the loop while its callback runs, even if the callback invalidates it.
class Timer : public Object {
public:
    // The fire date starts at Clock::now() + interval. A repeating interval below 0.1 ms becomes 0.1 ms.
    static Ref<Timer> make(double interval, bool repeats, std::function<void(Timer*)> block);
    // Keeps `target` alive while the timer is valid.
    static Ref<Timer> make(double interval, bool repeats, Object* target, Selector<Timer*> selector);

    // Stops the timer for good and releases its target and block (after the current call, if firing).
    void invalidate();
    bool isValid() const { return valid_; }
    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    double fireDate() const { return fireDate_; }
    // Moves the next firing; from inside the timer's own callback this replaces the automatic reschedule.
    void setFireDate(double date) { fireDate_ = date; }
    // The target given to `make` (null for block timers, and once invalidated).
    Object* target() const { return target_.get(); }
    // Fires now, outside the schedule; a one-shot timer is invalidated by it. Does nothing while the
    // timer's own callback is running.
    void fire();

private:
    friend class RunLoop;
    Timer() = default;
    void invoke();

    double interval_ = 0, fireDate_ = 0;
    bool repeats_ = false, valid_ = true, scheduled_ = false, firing_ = false;
    unsigned long long addedInPass_ = 0;
    std::function<void(Timer*)> block_;
    Ref<Object> target_;
};

class RunLoop final : public Object {
public:
    // Made on first use; valid until `purgeMain`.
    static RunLoop& main();
    // Resets the loop and drops it; the next `main` makes a new one, owned by the same thread (tests).
    // Loop thread only.
    static void purgeMain();
    ~RunLoop() override;

    // Schedules the timer at its fire date (repeating ones every interval after that). The loop holds the
    // timer until it is invalidated. Adding an invalid or already scheduled timer does nothing. A timer
    // added during a pass fires on a later pass at the earliest.
    void addTimer(Timer* timer);
    Ref<Timer> scheduleTimer(double interval, bool repeats, std::function<void(Timer*)> block);
    Ref<Timer> scheduleTimer(double interval, bool repeats, Object* target, Selector<Timer*> selector);

    // Queues work for the loop's thread. From the loop's own thread it still runs later, on the next pass.
    void perform(std::function<void()> work);
    // Runs the work on the loop's thread and returns when it has run (or was dropped by `reset`). On the
    // loop's thread it runs at once.
    void performAndWait(std::function<void()> work);

    // One pass: performs queued work, then fires the timers that are due. Never blocks. Answers whether
    // anything ran.
    bool runOnce();
    // Runs passes until `done` answers true, `stop` is called, or `timeout` real seconds have gone by,
    // sleeping while idle (woken by `perform`, or by the next timer when the system clock is in use; `done`
    // is looked at again at least every 10 ms, so it may watch state set by other threads).
    // Answers the last value of `done`.
    bool runUntil(const std::function<bool()>& done, double timeout);
    // Blocks the loop's thread until `stop` is called, running passes and sleeping until the next timer.
    void run();
    // Makes the running (or else the next) `run`/`runUntil` return after its current pass.
    void stop();

    // The earliest fire date of a valid timer, or a negative number when none is scheduled.
    double nextFireDate() const;
    // Invalidates every timer, cancels delayed performs and drops queued work (tests).
    void reset();
    // True on the thread that first called main() (or that last called `adoptCurrentThread`).
    bool isCurrentThread() const;
    void adoptCurrentThread();

private:
    RunLoop();
    struct Impl;
    Impl* impl_;
};

// Delayed perform: calls `selector` on `target` after `delay` seconds on the main run loop (never during
// the current pass, even for a delay of 0). The target and the argument are kept alive until the call has
// been made or cancelled. Main thread only.
void performSelectorAfterDelay(Object* target, Selector<> selector, double delay);
void performSelectorAfterDelay(Object* target, Selector<Object*> selector, Object* argument, double delay);
// Cancels every pending delayed perform of `target`.
void cancelPreviousPerformRequests(Object* target);
// Cancels the pending delayed performs of `target` with this selector (and this argument, by identity).
void cancelPreviousPerformRequests(Object* target, Selector<> selector);
void cancelPreviousPerformRequests(Object* target, Selector<Object*> selector, Object* argument);

} // namespace platform
