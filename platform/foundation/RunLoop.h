// The main run loop: timers that follow platform::Clock, and work handed over from other threads.
//
// Threads: `perform` and `performAndWait` may be called from any thread; everything else belongs to the
// thread that runs the loop (the main thread). Callbacks run on that thread, one at a time, in the order
// they became due (timers by fire time, then performs in arrival order).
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
class Timer : public Object {
public:
    static Ref<Timer> make(double interval, bool repeats, std::function<void(Timer*)> block);
    // Keeps `target` alive while the timer is valid.
    static Ref<Timer> make(double interval, bool repeats, Object* target, Selector<Timer*> selector);

    void invalidate();
    bool isValid() const { return valid_; }
    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    double fireDate() const { return fireDate_; }
    void setFireDate(double date) { fireDate_ = date; }
    // Fires now, outside the schedule; a one-shot timer is invalidated by it.
    void fire();

private:
    friend class RunLoop;
    Timer() = default;
    double interval_ = 0, fireDate_ = 0;
    bool repeats_ = false, valid_ = true;
    std::function<void(Timer*)> block_;
    Ref<Object> target_;
};

class RunLoop {
public:
    static RunLoop& main();

    // Schedules the timer to fire at Clock::now() + interval (repeating ones every interval after that).
    void addTimer(Timer* timer);
    Ref<Timer> scheduleTimer(double interval, bool repeats, std::function<void(Timer*)> block);

    // Queues work for the loop's thread. From the loop's own thread it still runs later, on the next pass.
    void perform(std::function<void()> work);
    // Runs the work on the loop's thread and returns when it has run. On the loop's thread it runs at once.
    void performAndWait(std::function<void()> work);

    // One pass: performs queued work, then fires the timers that are due. Never blocks. Answers whether
    // anything ran.
    bool runOnce();
    // Runs passes until `done` answers true or `timeout` real seconds have gone by, sleeping while idle
    // (woken by `perform`). Answers the last value of `done`.
    bool runUntil(const std::function<bool()>& done, double timeout);
    // Blocks the loop's thread until `stop` is called, running passes and sleeping until the next timer.
    void run();
    void stop();

    // The earliest fire date of a valid timer, or a negative number when none is scheduled.
    double nextFireDate() const;
    // Drops every timer and queued work (tests).
    void reset();
    // True on the thread that first called main() (or that last called `adoptCurrentThread`).
    bool isCurrentThread() const;
    void adoptCurrentThread();

private:
    RunLoop();
    struct Impl;
    Impl* impl_;
};

// Delayed perform: calls `selector` on `target` after `delay` seconds on the main run loop. The target is
// kept alive until the call has been made or cancelled.
void performSelectorAfterDelay(Object* target, Selector<> selector, double delay);
void performSelectorAfterDelay(Object* target, Selector<Object*> selector, Object* argument, double delay);
// Cancels every pending delayed perform of `target`.
void cancelPreviousPerformRequests(Object* target);

} // namespace platform
