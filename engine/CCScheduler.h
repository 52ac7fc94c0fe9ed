// The engine's clock consumer: once per frame the director hands it the frame's delta (seconds) with
// tick(), and it calls, in a fixed order, every per-frame update and every timer.
//
// Order of a tick: the update lists by priority (negative, then 0, then positive; equal priorities in the
// order they were scheduled), then the timers target by target in the order the targets were first
// scheduled, each target's timers in the order they were added.
//
// Ownership: the scheduler holds one reference to every target with a timer or an update, and drops it
// when the target is unscheduled. A timer does not hold its target. Main thread only.
//
// Changes during a tick are survived: a target is kept alive for the length of its own call, an update
// entry removed during the tick is only marked and freed when the tick ends, and a timer removed while it
// runs is kept until its call returns.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Support/PointerTable.h"
#include "engine/ccTypes.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Selector.h"

// The per-frame call of scheduleUpdateForTarget. A target of the update lists derives from this as well as
// from platform::Object; the implementation is looked up once, when the target is scheduled.
class CCUpdatable {
public:
    virtual ~CCUpdatable() = default;
    virtual void update(ccTime dt) = 0;
};

// A target's operation called every `interval` seconds with the time elapsed since its last call.
class CCTimer : public platform::Object {
public:
    using Selector = platform::Selector<ccTime>;

    static platform::Ref<CCTimer> timerWithTarget(platform::Object* target, Selector selector);
    static platform::Ref<CCTimer> timerWithTarget(platform::Object* target, Selector selector,
                                                  ccTime interval);

    CCTimer() = default;
    // Always throws platform::Exception "TimerInvalid": a timer needs a target and an operation.
    bool init();
    bool initWithTarget(platform::Object* target, Selector selector);
    bool initWithTarget(platform::Object* target, Selector selector, ccTime interval);

    // The first call after scheduling only starts the count. Once the accumulated time reaches the
    // interval the target is called with it and the count restarts from 0 (the excess is dropped).
    void update(ccTime dt);

    ccTime interval() const { return interval_; }
    void setInterval(ccTime interval) { interval_ = interval; }
    ccTime elapsed() const { return elapsed_; }
    platform::Object* target() const { return target_; }
    const Selector& selector() const { return selector_; }

    std::string description() const;

private:
    platform::Object* target_ = nullptr; // not counted
    Selector selector_;
    ccTime elapsed_ = -1;
    ccTime interval_ = 0;
};

struct tListEntry;
struct tHashSelectorEntry;

class CCScheduler : public platform::Object {
public:
    // The one scheduler, created on first use. The pointer stays valid until purgeSharedScheduler.
    static CCScheduler* sharedScheduler();
    // Drops the scheduler with all its entries (targets released); the next sharedScheduler() makes a fresh
    // one with time scale 1. Also the reset for tests. Not from inside a tick.
    static void purgeSharedScheduler();

    ~CCScheduler() override;

    // Multiplies every delta; 1 by default, 0 freezes timers of a positive interval.
    ccTime timeScale() const { return timeScale_; }
    void setTimeScale(ccTime timeScale) { timeScale_ = timeScale; }

    // dt in seconds.
    void tick(ccTime dt);

    // Adds a timer for (target, selector); if one exists only its interval changes. The target's paused
    // state is set by its first timer; a later one with another paused value is a programming error.
    void scheduleSelector(CCTimer::Selector selector, platform::Object* target, ccTime interval, bool paused);
    // Nothing when not scheduled; both null does nothing, one null asserts.
    void unscheduleSelector(CCTimer::Selector selector, platform::Object* target);

    // The target must implement CCUpdatable. Priority 0 appends; others go after every entry of the same
    // or lower priority. A target has at most one update entry: a second call while it has one is ignored.
    // A null target does nothing.
    void scheduleUpdateForTarget(platform::Object* target, int priority, bool paused);
    void unscheduleUpdateForTarget(platform::Object* target);

    // Timers and update of the target.
    void unscheduleAllSelectorsForTarget(platform::Object* target);
    // Everything, targets with timers first, then the update lists 0, negative, positive.
    void unscheduleAllSelectors();

    // Stops and restarts both the update and the timers of a target; timers keep their elapsed time.
    void pauseTarget(platform::Object* target);
    void resumeTarget(platform::Object* target);

    // Not supported: always fail their assertions.
    void scheduleTimer(CCTimer* timer);
    void unscheduleTimer(CCTimer* timer);
    void unscheduleAllTimers();

private:
    CCScheduler();

    void priorityIn(tListEntry** list, platform::Object* target, CCUpdatable* impl, int priority,
                    bool paused);
    void appendIn(tListEntry** list, platform::Object* target, CCUpdatable* impl, bool paused);
    void addUpdateEntry(tListEntry* entry, platform::Object* target);
    void removeHashElement(tHashSelectorEntry* element);
    void unscheduleAllUpdatesIn(tListEntry** list);
    void updateList(tListEntry* list, ccTime dt);
    // Frees the update entries marked during a tick.
    void purgeMarkedUpdates();
    tListEntry* newEntry();
    void freeEntry(tListEntry* entry);

    ccTime timeScale_ = 1;
    tListEntry* updatesNeg_ = nullptr;
    tListEntry* updates0_ = nullptr;
    tListEntry* updatesPos_ = nullptr;
    // Each target's update entry (its priority tells the list holding it). Two words a slot.
    PointerTable<platform::Object, tListEntry*> hashForUpdates_;
    tHashSelectorEntry* hashForSelectors_ = nullptr;
    tHashSelectorEntry* currentTarget_ = nullptr;
    bool currentTargetSalvaged_ = false;
    // Set for the length of a tick: update entries are then only marked when removed.
    bool updateHashLocked_ = false;
    bool hasMarkedUpdates_ = false;
    // Update entries come from blocks of consecutive entries kept for the scheduler's life, and freed ones
    // are reused: scheduling allocates nothing per entry, and a tick walks entries that lie together.
    std::vector<std::unique_ptr<tListEntry[]>> entryBlocks_;
    size_t lastBlockSize_ = 0, lastBlockUsed_ = 0;
    tListEntry* freeEntries_ = nullptr; // linked through `next`
};
