/*
 * Routes each touch phase from the view to the registered delegates and keeps their registrations
 * in one shared dispatcher made on first use. Registrations are handlers kept in two arrays sorted
 * by priority. touches() locks the dispatcher by raising dispatchDepth_; dispatch() walks the
 * targeted array one touch at a time and then hands what is left to the standard array;
 * endDispatch() unlocks. Changes asked for while locked wait in handlersToAdd_, handlersToRemove_
 * and toQuit_, and the outermost endDispatch applies them as quit, then removals, then additions.
 * init must run before any dispatch, because it fills the table of phase callbacks.
 */
#include "engine/CCTouchDispatcher.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/foundation/Exception.h"
#include "platform/foundation/SharedInstance.h"

using platform::Object;
using platform::Ref;
using HandlerArray = std::vector<Ref<CCTouchHandler>>;

namespace {
platform::SharedInstance<CCTouchDispatcher>& sharedSlot() {
    return platform::SharedInstance<CCTouchDispatcher>::lasting();
}
} // namespace

CCTouchDispatcher* CCTouchDispatcher::sharedDispatcher() {
    // The factory runs only on the first call: adopt takes the new object's first reference, and
    // init fills the phase table before anything can dispatch.
    return sharedSlot().get([] {
        Ref<CCTouchDispatcher> d = platform::adopt(new CCTouchDispatcher);
        d->init();
        return d;
    });
}

void CCTouchDispatcher::purgeSharedDispatcher() {
    sharedSlot().purge();
}

CCTouchDispatcher::CCTouchDispatcher() {
    PLATFORM_ASSERT(sharedSlot().existing() == nullptr,
                    "Attempted to allocate a second instance of a singleton.");
}

CCTouchDispatcher::~CCTouchDispatcher() = default;

// Also resets a live dispatcher: registrations and queues are dropped and dispatching turns back
// on. The began entry has no targeted callback because dispatch calls ccTouchBegan directly for
// its answer.
bool CCTouchDispatcher::init() {
    forceRemoveAllDelegates();
    handlersToAdd_.clear();
    handlersToRemove_.clear();
    toQuit_ = false;
    dispatchEvents_ = true;
    handlerHelperData_[kCCTouchBegan] = {&CCStandardTouchDelegate::ccTouchesBegan, nullptr,
                                         kCCTouchSelectorBeganBit};
    handlerHelperData_[kCCTouchMoved] = {&CCStandardTouchDelegate::ccTouchesMoved,
                                         &CCTargetedTouchDelegate::ccTouchMoved, kCCTouchSelectorMovedBit};
    handlerHelperData_[kCCTouchEnded] = {&CCStandardTouchDelegate::ccTouchesEnded,
                                         &CCTargetedTouchDelegate::ccTouchEnded, kCCTouchSelectorEndedBit};
    handlerHelperData_[kCCTouchCancelled] = {&CCStandardTouchDelegate::ccTouchesCancelled,
                                             &CCTargetedTouchDelegate::ccTouchCancelled,
                                             kCCTouchSelectorCancelledBit};
    return true;
}

// ---- Registrations

void CCTouchDispatcher::addTargetedDelegate(CCTargetedTouchDelegate* delegate, int priority,
                                            bool swallowsTouches) {
    // The temporary Ref from handlerWithDelegate keeps the new handler alive until addHandler has
    // stored its own reference.
    addHandler(CCTargetedTouchHandler::handlerWithDelegate(delegate, priority, swallowsTouches).get());
}

void CCTouchDispatcher::addStandardDelegate(CCStandardTouchDelegate* delegate, int priority) {
    addHandler(CCStandardTouchHandler::handlerWithDelegate(delegate, priority).get());
}

void CCTouchDispatcher::addHandler(CCTouchHandler* handler) {
    if (isLocked()) {
        handlersToAdd_.emplace_back(handler);
        return;
    }
    // The handler's dynamic type picks the array, so one delegate may hold a targeted and a
    // standard registration at the same time.
    forceAddHandler(handler,
                    dynamic_cast<CCTargetedTouchHandler*>(handler) ? targetedHandlers_ : standardHandlers_);
}

void CCTouchDispatcher::forceAddHandler(CCTouchHandler* handler, HandlerArray& array) {
    // index counts the handlers of strictly lower priority, so the new one goes in front of any of
    // equal priority: priorities 0, 5, 5, 9 and a new 5 give index 1. The whole array is scanned
    // for a duplicate, and a duplicate throws before anything is inserted.
    size_t index = 0;
    for (const Ref<CCTouchHandler>& h : array) {
        if (h->priority() < handler->priority()) ++index;
        if (h->delegate() == handler->delegate())
            throw platform::Exception(platform::kInvalidArgumentException,
                                      "Delegate already added to touch dispatcher.");
    }
    array.insert(array.begin() + static_cast<std::ptrdiff_t>(index), Ref<CCTouchHandler>(handler));
}

// While locked, the removal is queued with a counted reference that keeps the delegate alive until
// the dispatch ends.
void CCTouchDispatcher::removeDelegate(const Object* delegate) {
    if (!delegate) return;
    if (isLocked()) {
        // An addition queued earlier in this dispatch is undone by the removal.
        std::erase_if(handlersToAdd_,
                      [delegate](const Ref<CCTouchHandler>& h) { return h->delegate() == delegate; });
        handlersToRemove_.emplace_back(delegate);
        return;
    }
    forceRemoveDelegate(delegate);
}

void CCTouchDispatcher::forceRemoveDelegate(const Object* delegate) {
    // The handler (and so perhaps the delegate) dies after the array is consistent again.
    for (HandlerArray* array : {&targetedHandlers_, &standardHandlers_}) {
        auto it = std::find_if(array->begin(), array->end(), [delegate](const Ref<CCTouchHandler>& h) {
            return h->delegate() == delegate;
        });
        if (it == array->end()) continue;
        Ref<CCTouchHandler> removed = std::move(*it);
        array->erase(it);
    }
}

void CCTouchDispatcher::removeAllDelegates() {
    if (isLocked()) {
        // Changes queued so far are dropped because the quit would undo them; changes queued after
        // this call are still applied after the quit.
        toQuit_ = true;
        handlersToAdd_.clear();
        handlersToRemove_.clear();
        return;
    }
    forceRemoveAllDelegates();
}

void CCTouchDispatcher::forceRemoveAllDelegates() {
    // Both arrays are already empty when the locals die, so a delegate released along with its
    // handler finds no registrations left. The targeted handlers are destroyed before the standard
    // ones.
    HandlerArray standard = std::exchange(standardHandlers_, {});
    HandlerArray targeted = std::exchange(targetedHandlers_, {});
}

void CCTouchDispatcher::setPriority(int, const Object*) {
    PLATFORM_ASSERT(false, "Set priority no implemented yet. Don't forget to report this bug!");
}

// ---- Dispatching

void CCTouchDispatcher::touchesBegan(const platform::TouchSet& touches, platform::Event* event) {
    if (dispatchEvents_) this->touches(touches, event, kCCTouchBegan);
}

void CCTouchDispatcher::touchesMoved(const platform::TouchSet& touches, platform::Event* event) {
    if (dispatchEvents_) this->touches(touches, event, kCCTouchMoved);
}

void CCTouchDispatcher::touchesEnded(const platform::TouchSet& touches, platform::Event* event) {
    if (dispatchEvents_) this->touches(touches, event, kCCTouchEnded);
}

void CCTouchDispatcher::touchesCancelled(const platform::TouchSet& touches, platform::Event* event) {
    if (dispatchEvents_) this->touches(touches, event, kCCTouchCancelled);
}

void CCTouchDispatcher::touches(const platform::TouchSet& touches, platform::Event* event, unsigned idx) {
    PLATFORM_ASSERT(idx < kCCTouchMax, "Invalid idx value");
    // self keeps the dispatcher alive to the end of the call even if a callback purges the shared
    // one; the raised depth locks registrations for the whole walk.
    Ref<CCTouchDispatcher> self(this);
    ++dispatchDepth_;
    try {
        dispatch(touches, event, idx);
    } catch (...) {
        // A callback that throws still leaves the dispatcher unlocked with its queues applied.
        endDispatch();
        throw;
    }
    endDispatch();
}

void CCTouchDispatcher::dispatch(const platform::TouchSet& touches, platform::Event* event, unsigned idx) {
    const ccTouchHandlerHelperData& helper = handlerHelperData_[idx];
    const bool targeted = !targetedHandlers_.empty();
    const bool standard = !standardHandlers_.empty();
    // The standard handlers get what the swallowing handlers leave; a copy only when both kinds exist.
    std::optional<platform::TouchSet> remaining;
    if (targeted && standard) remaining.emplace(touches);

    if (targeted) {
        for (const platform::Ref<platform::Touch>& touch : touches) {
            // The array does not change while locked.
            for (const Ref<CCTouchHandler>& h : targetedHandlers_) {
                auto* handler = static_cast<CCTargetedTouchHandler*>(h.get());
                bool claimed = false;
                // Began offers the touch to each handler in order until a swallowing one claims
                // it; ccTouchBegan is called whatever the handler's enabledSelectors hold.
                if (idx == kCCTouchBegan) {
                    claimed = handler->targetedDelegate()->ccTouchBegan(touch.get(), event);
                    if (claimed) handler->claimedTouches_.add(touch.get());
                } else if (handler->claimedTouches_.contains(touch.get())) {
                    claimed = true;
                    if (handler->enabledSelectors() & helper.type)
                        (handler->targetedDelegate()->*helper.touchSel)(touch.get(), event);
                    if (helper.type & (kCCTouchSelectorEndedBit | kCCTouchSelectorCancelledBit))
                        handler->claimedTouches_.remove(touch.get());
                }
                // A claiming handler that does not swallow lets the touch go on to the next
                // handlers. Example: with touches A and B, if a swallowing handler claims A, the
                // standard delegates get only B; if it claims both, rest is empty and they get
                // nothing.
                if (claimed && handler->swallowsTouches()) {
                    if (remaining) remaining->remove(touch.get());
                    break;
                }
            }
        }
    }

    const platform::TouchSet& rest = remaining ? *remaining : touches;
    if (standard && !rest.empty()) {
        for (const Ref<CCTouchHandler>& h : standardHandlers_) {
            auto* handler = static_cast<CCStandardTouchHandler*>(h.get());
            if (handler->enabledSelectors() & helper.type)
                (handler->standardDelegate()->*helper.touchesSel)(rest, event);
        }
    }
}

void CCTouchDispatcher::endDispatch() {
    // A nested dispatch returns here and leaves the queues for the outermost one.
    if (--dispatchDepth_ > 0) return;
    // Taken out first, so that a failure below leaves nothing half applied for the next dispatch.
    const bool quit = std::exchange(toQuit_, false);
    std::vector<Ref<const Object>> removals = std::exchange(handlersToRemove_, {});
    HandlerArray additions = std::exchange(handlersToAdd_, {});

    if (quit) forceRemoveAllDelegates();
    for (const Ref<const Object>& delegate : removals)
        forceRemoveDelegate(delegate.get());
    std::optional<platform::Exception> failure;
    // A duplicate among the additions does not stop the rest: the first exception is kept and
    // rethrown once every addition has been tried, with the dispatcher already unlocked.
    for (const Ref<CCTouchHandler>& handler : additions) {
        try {
            forceAddHandler(handler.get(), dynamic_cast<CCTargetedTouchHandler*>(handler.get())
                                               ? targetedHandlers_
                                               : standardHandlers_);
        } catch (const platform::Exception& e) {
            if (!failure) failure = e;
        }
    }
    if (failure) throw *failure;
}
