#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/SharedInstance.h"

namespace platform {

namespace {

// Shorter repeating intervals would spin the loop.
constexpr double kMinimumRepeatInterval = 0.0001;
// How often an idle runUntil looks at its predicate, which may watch state that other threads change.
constexpr std::chrono::milliseconds kPredicatePoll{10};

// The first date of the schedule `scheduled + k * interval` that lies after `now`.
double nextInSchedule(double scheduled, double interval, double now) {
    double next = scheduled + interval;
    if (next <= now) next = scheduled + (std::floor((now - scheduled) / interval) + 1) * interval;
    while (next <= now)
        next += interval;
    return next;
}

struct DelayedPerform {
    Ref<Timer> timer;
    const Object* target;
    Selector<> plain;
    Selector<Object*> withArgument;
    const Object* argument;
};

// Main thread only. Leaked so that no target dies during static destruction.
std::vector<DelayedPerform>& delayedPerforms() {
    static auto* list = new std::vector<DelayedPerform>();
    return *list;
}

void forgetDelayedPerform(Timer* timer) {
    std::erase_if(delayedPerforms(), [timer](const DelayedPerform& d) { return d.timer.get() == timer; });
}

template <class Match> void cancelDelayedPerforms(Match match) {
    // Invalidating releases targets whose destructors may cancel again: finish with the list first.
    std::vector<Ref<Timer>> cancelled;
    auto& list = delayedPerforms();
    for (auto it = list.begin(); it != list.end();) {
        if (match(*it)) {
            cancelled.push_back(std::move(it->timer));
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& timer : cancelled)
        timer->invalidate();
}

} // namespace

// MARK: Timer

Ref<Timer> Timer::make(double interval, bool repeats, std::function<void(Timer*)> block) {
    PLATFORM_ASSERT(block != nullptr, "Timer needs a block");
    Ref<Timer> timer = Ref<Timer>::adopt(new Timer());
    timer->interval_ = repeats ? std::max(interval, kMinimumRepeatInterval) : std::max(interval, 0.0);
    timer->repeats_ = repeats;
    timer->block_ = std::move(block);
    timer->fireDate_ = Clock::now() + timer->interval_;
    return timer;
}

Ref<Timer> Timer::make(double interval, bool repeats, Object* target, Selector<Timer*> selector) {
    PLATFORM_ASSERT(target != nullptr && selector, "Timer needs a target and a selector");
    Ref<Timer> timer = make(interval, repeats, [selector](Timer* t) { selector(t->target_.get(), t); });
    timer->target_.reset(target);
    return timer;
}

void Timer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    // Released when this returns, with the timer already consistent: their destructors may call back.
    auto block = std::move(block_);
    Ref<Object> target = std::move(target_);
}

void Timer::fire() {
    invoke();
}

void Timer::invoke() {
    if (firing_ || !valid_) return;
    // The callback may invalidate the timer or drop the last outside reference to it or its target.
    Ref<Timer> self(this);
    Ref<Object> target = target_;
    auto block = std::move(block_);
    firing_ = true;
    struct Done {
        Timer* timer;
        std::function<void(Timer*)>& block;
        ~Done() {
            timer->firing_ = false;
            if (!timer->valid_) return;
            if (timer->repeats_)
                timer->block_ = std::move(block);
            else
                timer->invalidate();
        }
    } done{this, block};
    block(this);
}

// MARK: RunLoop

struct RunLoop::Impl {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> queue; // guarded by mutex
    bool stopRequested = false;              // guarded by mutex
    std::atomic<std::thread::id> owner{std::this_thread::get_id()};
    // Counts passes; a timer added during a pass waits for the next one.
    unsigned long long pass = 0;

    // Loop thread only.
    std::vector<Ref<Timer>> timers;
    std::vector<Ref<Timer>> dueScratch;

    bool runQueued();
    bool fireTimers();
    void removeInvalidTimers();
    bool consumeStop();
    // Sleeps until work arrives, `stop` is called, the next timer is due (system clock) or `deadline`.
    void waitForWork(std::optional<std::chrono::steady_clock::time_point> deadline);
};

RunLoop::RunLoop() : impl_(new Impl) {}

RunLoop::~RunLoop() {
    delete impl_;
}

namespace {
// The main loop's thread, kept across purges so that a new loop belongs to it too. Taken at static
// initialisation, on the process's first thread, so that a worker touching the main loop first does not
// become its owner.
std::atomic<std::thread::id> gMainThread{std::this_thread::get_id()};
} // namespace

RunLoop& RunLoop::main() {
    // A lasting slot: timers and work must not outlive the objects they reach at exit.
    return *SharedInstance<RunLoop>::lasting().get([] {
        Ref<RunLoop> loop = adopt(new RunLoop());
        std::thread::id owner{};
        if (gMainThread.compare_exchange_strong(owner, std::this_thread::get_id()))
            owner = std::this_thread::get_id();
        loop->impl_->owner.store(owner);
        return loop;
    });
}

void RunLoop::purgeMain() {
    auto& slot = SharedInstance<RunLoop>::lasting();
    RunLoop* loop = slot.existing();
    if (!loop) return;
    loop->reset(); // while still the main loop, so that delayed performs are cancelled too
    slot.purge();
}

bool RunLoop::isCurrentThread() const {
    return impl_->owner.load() == std::this_thread::get_id();
}
void RunLoop::adoptCurrentThread() {
    impl_->owner.store(std::this_thread::get_id());
    if (this == SharedInstance<RunLoop>::lasting().existing()) gMainThread.store(std::this_thread::get_id());
}

#define ASSERT_LOOP_THREAD()                                                                                 \
    PLATFORM_ASSERT(isCurrentThread(), "RunLoop::%s called off the loop's thread", __func__)

void RunLoop::addTimer(Timer* timer) {
    ASSERT_LOOP_THREAD();
    PLATFORM_ASSERT(timer != nullptr, "RunLoop::addTimer needs a timer");
    if (!timer->valid_ || timer->scheduled_) return;
    timer->scheduled_ = true;
    timer->addedInPass_ = impl_->pass;
    impl_->timers.emplace_back(timer);
}

Ref<Timer> RunLoop::scheduleTimer(double interval, bool repeats, std::function<void(Timer*)> block) {
    Ref<Timer> timer = Timer::make(interval, repeats, std::move(block));
    addTimer(timer.get());
    return timer;
}

Ref<Timer> RunLoop::scheduleTimer(double interval, bool repeats, Object* target, Selector<Timer*> selector) {
    Ref<Timer> timer = Timer::make(interval, repeats, target, selector);
    addTimer(timer.get());
    return timer;
}

void RunLoop::perform(std::function<void()> work) {
    PLATFORM_ASSERT(work != nullptr, "RunLoop::perform needs work");
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->queue.push_back(std::move(work));
    }
    impl_->wake.notify_all();
}

void RunLoop::performAndWait(std::function<void()> work) {
    PLATFORM_ASSERT(work != nullptr, "RunLoop::performAndWait needs work");
    if (isCurrentThread()) {
        work();
        return;
    }
    struct State {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
        std::exception_ptr error;
    };
    // Signals when the queued closure is destroyed: after it ran, or when `reset` dropped it.
    struct Signal {
        std::shared_ptr<State> state;
        ~Signal() {
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                state->done = true;
            }
            state->cv.notify_all();
        }
    };
    auto state = std::make_shared<State>();
    std::shared_ptr<Signal> signal(new Signal{state}); // no temporary: its destructor would signal
    perform([work = std::move(work), state, signal] {
        try {
            work();
        } catch (...) {
            state->error = std::current_exception();
        }
    });
    signal.reset();
    std::unique_lock<std::mutex> lock(state->mutex);
    state->cv.wait(lock, [&] { return state->done; });
    if (state->error) std::rethrow_exception(state->error);
}

bool RunLoop::Impl::runQueued() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex);
        batch.swap(queue);
    }
    if (batch.empty()) return false;
    while (!batch.empty()) {
        std::function<void()> work = std::move(batch.front());
        batch.pop_front();
        try {
            work();
        } catch (...) {
            // What has not run yet stays first in line.
            std::lock_guard<std::mutex> lock(mutex);
            for (auto it = batch.rbegin(); it != batch.rend(); ++it)
                queue.push_front(std::move(*it));
            throw;
        }
    }
    return true;
}

void RunLoop::Impl::removeInvalidTimers() {
    auto firstInvalid =
        std::stable_partition(timers.begin(), timers.end(), [](const Ref<Timer>& t) { return t->valid_; });
    if (firstInvalid == timers.end()) return;
    // Destroyed after the list is consistent again.
    std::vector<Ref<Timer>> dead(std::make_move_iterator(firstInvalid),
                                 std::make_move_iterator(timers.end()));
    timers.erase(firstInvalid, timers.end());
    for (auto& t : dead)
        t->scheduled_ = false;
}

bool RunLoop::Impl::fireTimers() {
    removeInvalidTimers();
    const double now = Clock::now();
    // Reuse the scratch list's storage; a nested pass (a callback running the loop) gets its own.
    std::vector<Ref<Timer>> due = std::move(dueScratch);
    due.clear();
    for (const auto& t : timers)
        if (t->fireDate_ <= now && t->addedInPass_ != pass) due.push_back(t);
    std::stable_sort(due.begin(), due.end(),
                     [](const Ref<Timer>& a, const Ref<Timer>& b) { return a->fireDate_ < b->fireDate_; });

    bool ran = false;
    for (const auto& t : due) {
        // Earlier callbacks (or a nested pass) may have invalidated, moved or fired this one.
        if (!t->valid_ || !t->scheduled_ || t->firing_ || t->fireDate_ > now || t->addedInPass_ == pass)
            continue;
        ran = true;
        const double scheduled = t->fireDate_;
        struct Reschedule {
            Timer* timer;
            double scheduled;
            ~Reschedule() {
                // A fire date set by the callback wins.
                if (timer->valid_ && timer->repeats_ && timer->fireDate_ == scheduled)
                    timer->fireDate_ = nextInSchedule(scheduled, timer->interval_, Clock::now());
            }
        } reschedule{t.get(), scheduled};
        t->invoke();
    }
    due.clear();
    dueScratch = std::move(due);
    removeInvalidTimers();
    return ran;
}

bool RunLoop::Impl::consumeStop() {
    std::lock_guard<std::mutex> lock(mutex);
    return std::exchange(stopRequested, false);
}

void RunLoop::Impl::waitForWork(std::optional<std::chrono::steady_clock::time_point> deadline) {
    using namespace std::chrono;
    double next = -1;
    for (const auto& t : timers)
        if (t->valid_ && (next < 0 || t->fireDate_ < next)) next = t->fireDate_;
    if (next >= 0) {
        double wait = next - Clock::now();
        if (wait <= 0) return;
        // Under a manual clock only the test moves time, so real sleeping cannot bring a timer closer.
        if (!Clock::isManual()) {
            auto timerDue = steady_clock::now() +
                            duration_cast<steady_clock::duration>(duration<double>(std::min(wait, 1e7)));
            deadline = deadline ? std::min(*deadline, timerDue) : timerDue;
        }
    }
    std::unique_lock<std::mutex> lock(mutex);
    auto ready = [this] { return !queue.empty() || stopRequested; };
    if (deadline)
        wake.wait_until(lock, *deadline, ready);
    else
        wake.wait(lock, ready);
}

bool RunLoop::runOnce() {
    ASSERT_LOOP_THREAD();
    ++impl_->pass;
    bool ran = impl_->runQueued();
    ran = impl_->fireTimers() || ran;
    return ran;
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeout) {
    ASSERT_LOOP_THREAD();
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + duration_cast<steady_clock::duration>(
                                                    duration<double>(std::clamp(timeout, 0.0, 1e7)));
    for (;;) {
        if (done()) return true;
        if (impl_->consumeStop()) return false;
        bool ran = runOnce();
        if (done()) return true;
        if (impl_->consumeStop()) return false;
        const auto now = steady_clock::now();
        if (now >= deadline) return false;
        if (!ran) impl_->waitForWork(std::min(deadline, now + kPredicatePoll));
    }
}

void RunLoop::run() {
    ASSERT_LOOP_THREAD();
    for (;;) {
        if (impl_->consumeStop()) return;
        bool ran = runOnce();
        if (impl_->consumeStop()) return;
        if (!ran) impl_->waitForWork(std::nullopt);
    }
}

void RunLoop::stop() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopRequested = true;
    }
    impl_->wake.notify_all();
}

double RunLoop::nextFireDate() const {
    ASSERT_LOOP_THREAD();
    double next = -1;
    for (const auto& t : impl_->timers)
        if (t->valid_ && (next < 0 || t->fireDate_ < next)) next = t->fireDate_;
    return next;
}

void RunLoop::reset() {
    ASSERT_LOOP_THREAD();
    // Dropping work and timers runs destructors that may schedule more; repeat a few times.
    for (int round = 0; round < 8; ++round) {
        std::deque<std::function<void()>> dropped;
        std::vector<Ref<Timer>> timers;
        std::vector<DelayedPerform> delayed;
        {
            std::lock_guard<std::mutex> lock(impl_->mutex);
            dropped.swap(impl_->queue);
            impl_->stopRequested = false;
        }
        timers.swap(impl_->timers);
        if (this == SharedInstance<RunLoop>::lasting().existing()) delayed.swap(delayedPerforms());
        if (dropped.empty() && timers.empty() && delayed.empty()) return;
        for (auto& t : timers) {
            t->scheduled_ = false;
            t->invalidate();
        }
        for (auto& d : delayed)
            d.timer->invalidate();
    }
}

// MARK: Delayed perform

void performSelectorAfterDelay(Object* target, Selector<> selector, double delay) {
    PLATFORM_ASSERT(target != nullptr && selector, "performSelectorAfterDelay needs a target and a selector");
    Ref<Timer> timer = Timer::make(delay, false, [keep = Ref<Object>(target), selector](Timer* t) {
        forgetDelayedPerform(t);
        selector(keep.get());
    });
    delayedPerforms().push_back({timer, target, selector, {}, nullptr});
    RunLoop::main().addTimer(timer.get());
}

void performSelectorAfterDelay(Object* target, Selector<Object*> selector, Object* argument, double delay) {
    PLATFORM_ASSERT(target != nullptr && selector, "performSelectorAfterDelay needs a target and a selector");
    Ref<Timer> timer = Timer::make(
        delay, false, [keep = Ref<Object>(target), selector, argument = Ref<Object>(argument)](Timer* t) {
            forgetDelayedPerform(t);
            selector(keep.get(), argument.get());
        });
    delayedPerforms().push_back({timer, target, {}, selector, argument});
    RunLoop::main().addTimer(timer.get());
}

void cancelPreviousPerformRequests(Object* target) {
    cancelDelayedPerforms([target](const DelayedPerform& d) { return d.target == target; });
}

void cancelPreviousPerformRequests(Object* target, Selector<> selector) {
    cancelDelayedPerforms(
        [&](const DelayedPerform& d) { return d.target == target && d.plain && d.plain == selector; });
}

void cancelPreviousPerformRequests(Object* target, Selector<Object*> selector, Object* argument) {
    cancelDelayedPerforms([&](const DelayedPerform& d) {
        return d.target == target && d.withArgument && d.withArgument == selector && d.argument == argument;
    });
}

} // namespace platform
