/*
 * Runs timers and per-frame updates for targets. Update targets sit in three doubly linked lists
 * split by the sign of their priority, with a pointer table from each target to its entry; timers
 * sit per target in a uthash table of tHashSelectorEntry, each holding an array of CCTimer
 * objects. tick walks the lists and then the table. While it runs, updateHashLocked_ and
 * currentTarget_ turn removals into marks or salvage retains that tick clears afterwards, so
 * unscheduling from inside a callback never frees memory the walk still uses. Update entries come
 * from a pooled free list rather than one heap allocation each.
 */
#include "engine/CCScheduler.h"

#include <uthash.h>
#include <utlist.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <mutex>

#include "engine/Support/ccCArray.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/Strings.h"

using platform::Object;
using platform::Ref;

// An entry of one of the update lists.
struct tListEntry {
    tListEntry* prev;
    tListEntry* next;
    // The target's CCUpdatable side, found once by dynamic_cast when it is scheduled; it points
    // into the same object as target.
    CCUpdatable* impl;
    Object* target; // counted through the update table, not here
    // Zero for entries of updates0_; unscheduleUpdateForTarget picks the list to unlink from by
    // its sign, so it must not change after insertion.
    int priority;
    bool paused;
    // Unscheduled during a tick: skipped, and freed when the tick ends.
    bool markedForDeletion;
};

struct tHashSelectorEntry {
    // The target's timers in adding order, one per selector; may be emptied but kept while this
    // element is the one tick is walking.
    ccArray* timers;
    Object* target; // counted
    // tick's loop position over timers, kept here so unscheduling can shift it; -1 until the first
    // walk.
    int timerIndex;
    CCTimer* currentTimer;
    // Set when currentTimer was unscheduled during its own call and given an extra retain, which
    // tick releases once the call returns.
    bool currentTimerSalvaged;
    bool paused;
    // Keyed by the target pointer's value; hh.next gives the insertion order that tick walks.
    UT_hash_handle hh;
};

// CCTimer

Ref<CCTimer> CCTimer::timerWithTarget(Object* target, Selector selector) {
    return timerWithTarget(target, selector, 0);
}

Ref<CCTimer> CCTimer::timerWithTarget(Object* target, Selector selector, ccTime interval) {
    auto timer = platform::adopt(new CCTimer);
    return timer->initWithTarget(target, selector, interval) ? timer : nullptr;
}

bool CCTimer::init() {
    throw platform::Exception("TimerInvalid", "Invalid init for Timer. Use initWithTarget:sel:");
}

bool CCTimer::initWithTarget(Object* target, Selector selector) {
    return initWithTarget(target, selector, 0);
}

bool CCTimer::initWithTarget(Object* target, Selector selector, ccTime interval) {
    target_ = target;
    selector_ = selector;
    elapsed_ = -1;
    interval_ = interval;
    return true;
}

void CCTimer::update(ccTime dt) {
    // Example: interval 1 and deltas of 0.4: the first call sets 0, then 0.4, 0.8 and about 1.2,
    // which fires with about 1.2 and restarts at 0. With interval 0 every call fires, the first
    // with 0.
    if (elapsed_ == -1)
        elapsed_ = 0;
    else
        elapsed_ += dt;
    if (elapsed_ >= interval_) {
        // The callback may unschedule this very timer; the scheduler's salvage retain keeps it
        // alive, so the reset below still writes to a live object.
        selector_(target_, elapsed_);
        elapsed_ = 0;
    }
}

std::string CCTimer::description() const {
    return platform::format("<%s = %08" PRIXPTR " | target:%s selector:(%s)>",
                            std::string(className()).c_str(), reinterpret_cast<uintptr_t>(this),
                            target_ ? std::string(target_->className()).c_str() : "(null)",
                            std::string(selector_.name()).c_str());
}

// CCScheduler

namespace {
platform::SharedInstance<CCScheduler>& sharedSlot() {
    return platform::SharedInstance<CCScheduler>::lasting();
}
} // namespace

CCScheduler* CCScheduler::sharedScheduler() {
    // Later calls return the same object until purgeSharedScheduler.
    return sharedSlot().get([] { return platform::adopt(new CCScheduler); });
}

void CCScheduler::purgeSharedScheduler() {
    CCScheduler* s = sharedSlot().existing();
    if (!s) return;
    // Unschedule while still shared: a target that dies now may reach the scheduler from its destructor.
    s->unscheduleAllSelectors();
    sharedSlot().purge();
}

CCScheduler::CCScheduler() {
    PLATFORM_ASSERT(sharedSlot().existing() == nullptr,
                    "Attempted to allocate a second instance of a singleton.");
}

CCScheduler::~CCScheduler() {
    // Releases every target; entries removed while a tick was marked as running are only marked,
    // and purgeMarkedUpdates then frees those.
    unscheduleAllSelectors();
    purgeMarkedUpdates();
}

void CCScheduler::tick(ccTime dt) {
    // Unlocks and frees the marked update entries even when a callback throws.
    struct Lock {
        CCScheduler* s;
        // False when tick is entered from a callback of a running tick: only the outermost call
        // clears the lock and purges, so the outer walk's entries stay linked.
        bool outer;
        ~Lock() {
            if (!outer) return;
            s->currentTarget_ = nullptr;
            s->updateHashLocked_ = false;
            if (s->hasMarkedUpdates_) s->purgeMarkedUpdates();
        }
    } lock{this, !updateHashLocked_};
    updateHashLocked_ = true;

    // Example: a scale of 0.5 turns a 1/60 s frame into 1/120 s for every update and timer.
    if (timeScale_ != 1.f) dt *= timeScale_;

    // Negative priorities run first, then 0, then positive; the timers run only after all updates.
    updateList(updatesNeg_, dt);
    updateList(updates0_, dt);
    updateList(updatesPos_, dt);

    for (tHashSelectorEntry* elt = hashForSelectors_; elt;) {
        // currentTarget_ tells unscheduleSelector and unscheduleAllSelectorsForTarget which
        // element must be emptied rather than freed.
        currentTarget_ = elt;
        currentTargetSalvaged_ = false;
        // Unscheduling inside a callback releases the table's hold; this Ref keeps the target
        // alive until the end of the step, after removeHashElement below.
        Ref<Object> keep(elt->target);
        if (!elt->paused) {
            // The count is read anew each step: callbacks may add or remove timers of this target.
            for (elt->timerIndex = 0; elt->timerIndex < int(elt->timers->count); ++elt->timerIndex) {
                // Taken anew each step because the array may have shifted under a callback.
                elt->currentTimer = static_cast<CCTimer*>(elt->timers->items[elt->timerIndex]);
                elt->currentTimerSalvaged = false;
                elt->currentTimer->update(dt);
                // Drops the salvage retain; the timer may be destroyed here.
                if (elt->currentTimerSalvaged) elt->currentTimer->release();
                elt->currentTimer = nullptr;
            }
        }
        // Read after the callbacks, so an entry they removed is never reached.
        auto* next = static_cast<tHashSelectorEntry*>(elt->hh.next);
        // An element emptied during its own walk is freed only now, once nothing in the loop uses
        // it; one that got a new timer meanwhile stays.
        if (currentTargetSalvaged_ && elt->timers->count == 0) removeHashElement(elt);
        elt = next;
    }
    currentTarget_ = nullptr;
}

void CCScheduler::updateList(tListEntry* list, ccTime dt) {
    for (tListEntry* entry = list; entry;) {
        // Removed entries stay linked until the tick ends, so the successor stays valid through the call.
        tListEntry* next = entry->next;
        // Paused entries are skipped; marked ones were unscheduled earlier in this tick and their
        // target may already be gone.
        if (!entry->paused && !entry->markedForDeletion) {
            // The callback may unschedule its own target and so drop the table's hold.
            Ref<Object> keep(entry->target);
            entry->impl->update(dt);
        }
        entry = next;
    }
}

void CCScheduler::purgeMarkedUpdates() {
    for (tListEntry** list : {&updatesNeg_, &updates0_, &updatesPos_}) {
        tListEntry *entry, *tmp;
        // DL_FOREACH_SAFE keeps the successor in tmp, so the current entry can be unlinked during
        // the walk.
        DL_FOREACH_SAFE(*list, entry, tmp) {
            if (entry->markedForDeletion) {
                DL_DELETE(*list, entry);
                // The entry goes back to the free list, not to the heap.
                freeEntry(entry);
            }
        }
    }
    hasMarkedUpdates_ = false;
}

void CCScheduler::removeHashElement(tHashSelectorEntry* element) {
    // Unlinked before the release below: a target destroyed by that release may call back into the
    // scheduler and must not find this element.
    HASH_DEL(hashForSelectors_, element);
    ccArray* timers = element->timers;
    Object* target = element->target;
    delete element;
    ccArrayFree(timers);
    // Drops the hold taken in scheduleSelector; done last, since it may destroy the target.
    target->release();
}

void CCScheduler::scheduleSelector(CCTimer::Selector selector, Object* target, ccTime interval, bool paused) {
    PLATFORM_ASSERT(selector, "Argument selector must be non-nil");
    PLATFORM_ASSERT(target, "Argument target must be non-nil");

    tHashSelectorEntry* element = nullptr;
    // Looks up by the target pointer itself, so each object has at most one element.
    HASH_FIND_PTR(hashForSelectors_, &target, element);
    if (!element) {
        element = new tHashSelectorEntry{};
        element->target = target;
        // The element's single hold on the target, however many timers it gets; removeHashElement
        // gives it back.
        target->retain();
        element->paused = paused;
        element->timerIndex = -1;
        HASH_ADD_PTR(hashForSelectors_, target, element);
    } else {
        PLATFORM_ASSERT(
            element->paused == paused,
            "CCScheduler. Trying to schedule a selector with a pause value different than the target");
    }

    // Null only for an element just made, since new zeroes it.
    if (!element->timers) {
        element->timers = ccArrayNew(10);
    } else {
        for (uint32_t i = 0; i < element->timers->count; ++i) {
            auto* timer = static_cast<CCTimer*>(element->timers->items[i]);
            // An existing timer keeps its elapsed time; only the interval is replaced.
            if (timer->selector() == selector) {
                timer->setInterval(interval);
                return;
            }
        }
        // Grows by doubling when full: the eleventh timer of a target turns capacity 10 into 20.
        if (element->timers->count == element->timers->capacity) ccArrayDoubleCapacity(element->timers);
    }
    // The returned Ref ends with this statement, so from here the timer lives by the array's hold.
    ccArrayAppendObject(element->timers, CCTimer::timerWithTarget(target, selector, interval).get());
}

void CCScheduler::unscheduleSelector(CCTimer::Selector selector, Object* target) {
    if (!target && !selector) return;
    PLATFORM_ASSERT(target, "Target MUST not be nil");
    PLATFORM_ASSERT(selector, "Selector MUST not be NULL");

    tHashSelectorEntry* element = nullptr;
    HASH_FIND_PTR(hashForSelectors_, &target, element);
    if (!element) return;

    // Each selector occurs at most once per target, so the first match ends the search.
    for (uint32_t i = 0; i < element->timers->count; ++i) {
        auto* timer = static_cast<CCTimer*>(element->timers->items[i]);
        if (timer->selector() != selector) continue;

        // The running timer lives until its call returns.
        if (timer == element->currentTimer && !element->currentTimerSalvaged) {
            // Balanced by the release in tick after the running call returns.
            timer->retain();
            element->currentTimerSalvaged = true;
        }
        // Later timers slide down one. Example: the loop is at index 2 and timer 1 is removed:
        // timerIndex becomes 1 and the loop's increment reaches the timer that moved from 3 to 2;
        // removing the running timer at 2 likewise lands on its successor.
        ccArrayRemoveObjectAtIndex(element->timers, i);
        // The next step must reach the timer that moved into the freed slot.
        if (element == currentTarget_ && element->timerIndex >= int(i)) element->timerIndex--;

        // An emptied element is freed at once unless tick is walking it, in which case tick frees
        // it after the walk.
        if (element->timers->count == 0) {
            if (currentTarget_ == element)
                currentTargetSalvaged_ = true;
            else
                removeHashElement(element);
        }
        return;
    }
}

void CCScheduler::scheduleUpdateForTarget(Object* target, int priority, bool paused) {
    if (!target) return;
    // A second schedule is ignored even with another priority or paused value; the existing entry
    // keeps both.
    if (hashForUpdates_.find(target)) return;

    // Looked up once here; updateList calls through the stored pointer.
    auto* impl = dynamic_cast<CCUpdatable*>(target);
    PLATFORM_ASSERT(impl, "Argument target must implement update:");

    // Priority 0 needs no ordering search, so it goes to the tail of its own list.
    if (priority == 0)
        appendIn(&updates0_, target, impl, paused);
    else if (priority < 0)
        priorityIn(&updatesNeg_, target, impl, priority, paused);
    else
        priorityIn(&updatesPos_, target, impl, priority, paused);
}

// priority stays 0 from newEntry's reset, which is what sends unscheduleUpdateForTarget to
// updates0_.
void CCScheduler::appendIn(tListEntry** list, Object* target, CCUpdatable* impl, bool paused) {
    tListEntry* entry = newEntry();
    entry->impl = impl;
    entry->target = target;
    entry->paused = paused;
    DL_APPEND(*list, entry);
    addUpdateEntry(entry, target);
}

void CCScheduler::priorityIn(tListEntry** list, Object* target, CCUpdatable* impl, int priority,
                             bool paused) {
    tListEntry* entry = newEntry();
    entry->impl = impl;
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;

    // After the last entry of priority <= this one, searched from the tail (the head's prev), where most
    // entries go: a priority at least as high as the last one's is appended at once.
    tListEntry* after = *list ? (*list)->prev : nullptr;
    // Example: list priorities -5, -3, -3, -1 and a new -3: the walk starts at -1, steps back to
    // the second -3 and stops, so the entry goes between it and -1. A new -10 walks past the head,
    // leaves after null and is prepended.
    while (after && after->priority > priority)
        after = after == *list ? nullptr : after->prev;
    // No entry of lower or equal priority makes it the head; otherwise it goes right after
    // `after`, which is the tail when after->next is null.
    if (!after)
        DL_PREPEND(*list, entry);
    else if (after->next)
        DL_PREPEND_ELEM(*list, after->next, entry);
    else
        DL_APPEND(*list, entry);
    addUpdateEntry(entry, target);
}

tListEntry* CCScheduler::newEntry() {
    // Reuses a freed entry first, else takes the next slot of the newest block; either way it is
    // zeroed before return, so priority 0, not paused and not marked are the defaults.
    tListEntry* entry = freeEntries_;
    if (entry) {
        freeEntries_ = entry->next;
    } else {
        if (lastBlockUsed_ == lastBlockSize_) {
            // Blocks double up to a few pages of entries.
            lastBlockSize_ = lastBlockSize_ ? std::min<size_t>(lastBlockSize_ * 2, 4096) : 16;
            // Block sizes run 16, 32, 64 and so on up to 4096, then stay 4096. The vector holds
            // pointers to the arrays, so its growth never moves an entry that a list links to.
            entryBlocks_.push_back(std::make_unique<tListEntry[]>(lastBlockSize_));
            lastBlockUsed_ = 0;
        }
        entry = &entryBlocks_.back()[lastBlockUsed_++];
    }
    *entry = tListEntry{};
    return entry;
}

// Clears the pointers so a reused entry carries nothing over; prev is unused in the free list.
void CCScheduler::freeEntry(tListEntry* entry) {
    entry->target = nullptr;
    entry->impl = nullptr;
    entry->prev = nullptr;
    entry->next = freeEntries_;
    freeEntries_ = entry;
}

void CCScheduler::addUpdateEntry(tListEntry* entry, Object* target) {
    hashForUpdates_.insert(target, entry);
    target->retain(); // the table's hold
}

void CCScheduler::unscheduleUpdateForTarget(Object* target) {
    if (!target) return;
    tListEntry** slot = hashForUpdates_.find(target);
    if (!slot) return;
    tListEntry* entry = *slot;
    // The priority's sign names the list, as in scheduleUpdateForTarget.
    tListEntry** list = entry->priority == 0 ? &updates0_ : entry->priority < 0 ? &updatesNeg_ : &updatesPos_;
    // Erased from the table at once even during a tick, so the target can be scheduled again
    // before the marked entry is purged.
    hashForUpdates_.erase(target);
    // During a tick updateList holds the successor of the running entry, so entries are only
    // marked and purged when the tick ends.
    if (updateHashLocked_) {
        entry->markedForDeletion = true;
        hasMarkedUpdates_ = true;
    } else {
        DL_DELETE(*list, entry);
        freeEntry(entry);
    }
    // Last, since this may destroy the target; a marked entry's stale target pointer is never
    // read, as updateList skips marked entries.
    target->release();
}

void CCScheduler::unscheduleAllSelectorsForTarget(Object* target) {
    if (!target) return;
    tHashSelectorEntry* element = nullptr;
    HASH_FIND_PTR(hashForSelectors_, &target, element);
    if (element) {
        // The running timer belongs to this element and must outlive its call.
        if (element->currentTimer && !element->currentTimerSalvaged) {
            element->currentTimer->retain();
            element->currentTimerSalvaged = true;
        }
        if (currentTarget_ == element) {
            // Emptied instead of freed because tick is still walking it; tick frees it after the
            // walk if nothing was added.
            ccArrayRemoveAllObjects(element->timers);
            // A timer added by the running callback is still reached in this tick.
            element->timerIndex = -1;
            currentTargetSalvaged_ = true;
        } else {
            removeHashElement(element);
        }
    }
    // The update entry goes as well, whether or not the target had timers.
    unscheduleUpdateForTarget(target);
}

void CCScheduler::unscheduleAllUpdatesIn(tListEntry** list) {
    // Outside a tick each removal unlinks the head, so the loop ends on an empty list; inside one
    // the entries stay linked and are walked, skipping ones already marked.
    if (!updateHashLocked_) {
        while (*list)
            unscheduleUpdateForTarget((*list)->target);
    } else {
        // Removals only mark entries now, so the links stay put.
        for (tListEntry* entry = *list; entry; entry = entry->next)
            if (!entry->markedForDeletion) unscheduleUpdateForTarget(entry->target);
    }
}

void CCScheduler::unscheduleAllSelectors() {
    // Restart from the head after each removal: a target dying here may unschedule others. The entry being
    // ticked stays in the table (emptied), so skip past it.
    if (currentTarget_) unscheduleAllSelectorsForTarget(currentTarget_->target);
    // Each pass frees one element, so the loop ends when only the running element, if any,
    // remains.
    for (;;) {
        tHashSelectorEntry* element = hashForSelectors_;
        if (element && element == currentTarget_)
            element = static_cast<tHashSelectorEntry*>(element->hh.next);
        if (!element) break;
        unscheduleAllSelectorsForTarget(element->target);
    }
    unscheduleAllUpdatesIn(&updates0_);
    unscheduleAllUpdatesIn(&updatesNeg_);
    unscheduleAllUpdatesIn(&updatesPos_);
}

void CCScheduler::pauseTarget(Object* target) {
    PLATFORM_ASSERT(target, "target must be non nil");
    tHashSelectorEntry* element = nullptr;
    HASH_FIND_PTR(hashForSelectors_, &target, element);
    // Paused timers are skipped whole by tick, so their elapsed time stays where it was.
    if (element) element->paused = true;

    // The update entry's flag, read by updateList.
    if (tListEntry** elementUpdate = hashForUpdates_.find(target)) {
        PLATFORM_ASSERT(*elementUpdate, "pauseTarget: unknown error");
        (*elementUpdate)->paused = true;
    }
}

void CCScheduler::resumeTarget(Object* target) {
    PLATFORM_ASSERT(target, "target must be non nil");
    tHashSelectorEntry* element = nullptr;
    HASH_FIND_PTR(hashForSelectors_, &target, element);
    if (element) element->paused = false;

    if (tListEntry** elementUpdate = hashForUpdates_.find(target)) {
        PLATFORM_ASSERT(*elementUpdate, "resumeTarget: unknown error");
        (*elementUpdate)->paused = false;
    }
}

void CCScheduler::scheduleTimer(CCTimer*) {
    PLATFORM_ASSERT(false, "Not implemented. Use scheduleSelector:forTarget:");
}

void CCScheduler::unscheduleTimer(CCTimer*) {
    PLATFORM_ASSERT(false, "Not implemented. Use unscheduleSelector:forTarget:");
}

void CCScheduler::unscheduleAllTimers() {
    PLATFORM_ASSERT(false, "Not implemented. Use unscheduleAllSelectors");
}
