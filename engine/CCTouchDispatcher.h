// The touch dispatcher: the GL view's touch delegate, which hands every touch phase to the registered
// delegates by ascending priority.
//
// Targeted handlers come first, one touch at a time: a handler claims a touch by answering true when it
// begins and then gets that touch's later phases; a claiming handler that swallows hides the touch from the
// handlers after it. Among equal priorities the handler added last is served first. Standard handlers then
// get, as one set, the touches of the phase that no swallowing handler claimed (nothing when none is left).
//
// Registrations may change from inside a callback: while a phase is being dispatched, additions and
// removals wait in queues and take effect when the dispatch ends, with the same result as if each had
// been made when it was asked for (a removal cancels an earlier queued addition of the same delegate,
// removing everything cancels every earlier queued addition). Handlers added during a phase do not serve it.
//
// Errors: a delegate added twice to the same kind of handler raises platform::Exception
// (kInvalidArgumentException, "Delegate already added to touch dispatcher."), at the end of the dispatch
// for a queued addition (the other queued changes are still made). Misuse is an assertion.
//
// Ownership: handlers hold their delegates by counted references until removed. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/CCTouchDelegateProtocol.h"
#include "engine/CCTouchHandler.h"
#include "engine/EAGLTouchDelegate.h"
#include "platform/foundation/Object.h"

// Phase indices of touches(touches, event, idx).
enum : unsigned {
    kCCTouchBegan = 0,
    kCCTouchMoved = 1,
    kCCTouchEnded = 2,
    kCCTouchCancelled = 3,
    kCCTouchMax = 4,
};

// What each phase calls: the standard callback, the targeted one (null for began, whose callback answers
// the claim) and the phase's enabledSelectors bit.
struct ccTouchHandlerHelperData {
    void (CCStandardTouchDelegate::*touchesSel)(const platform::TouchSet&, platform::Event*);
    void (CCTargetedTouchDelegate::*touchSel)(platform::Touch*, platform::Event*);
    uint32_t type;
};

class CCTouchDispatcher : public platform::Object, public EAGLTouchDelegate {
public:
    // The one dispatcher, made on first use; valid until purgeSharedDispatcher.
    static CCTouchDispatcher* sharedDispatcher();
    // Drops the dispatcher and its registrations (tests). Not from inside a dispatch.
    static void purgeSharedDispatcher();

    // Asserts that no shared dispatcher exists.
    CCTouchDispatcher();
    ~CCTouchDispatcher() override;
    CCTouchDispatcher(const CCTouchDispatcher&) = delete;
    CCTouchDispatcher& operator=(const CCTouchDispatcher&) = delete;
    // Empty, dispatching on.
    bool init();

    void addTargetedDelegate(CCTargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(CCStandardTouchDelegate* delegate, int priority);
    // Removes the delegate's targeted and standard registrations; null or an unregistered delegate does
    // nothing.
    void removeDelegate(const platform::Object* delegate);
    void removeAllDelegates();
    // Not supported (assertion): remove the delegate and add it again with the new priority.
    void setPriority(int priority, const platform::Object* delegate);

    // While false, every phase is dropped (claims made before stay).
    bool dispatchEvents() const { return dispatchEvents_; }
    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }

    void touchesBegan(const platform::TouchSet& touches, platform::Event* event) override;
    void touchesMoved(const platform::TouchSet& touches, platform::Event* event) override;
    void touchesEnded(const platform::TouchSet& touches, platform::Event* event) override;
    void touchesCancelled(const platform::TouchSet& touches, platform::Event* event) override;
    // Dispatches one phase (kCCTouchBegan...kCCTouchCancelled), whatever dispatchEvents says.
    void touches(const platform::TouchSet& touches, platform::Event* event, unsigned idx);

    // The registrations in serving order (changes wait while a dispatch is running).
    const std::vector<platform::Ref<CCTouchHandler>>& targetedHandlers() const { return targetedHandlers_; }
    const std::vector<platform::Ref<CCTouchHandler>>& standardHandlers() const { return standardHandlers_; }
    // True while a phase is being dispatched.
    bool isLocked() const { return dispatchDepth_ > 0; }

private:
    void addHandler(CCTouchHandler* handler);
    // Inserts in front of the handlers of the same priority; raises on a duplicate delegate.
    void forceAddHandler(CCTouchHandler* handler, std::vector<platform::Ref<CCTouchHandler>>& array);
    void forceRemoveDelegate(const platform::Object* delegate);
    void forceRemoveAllDelegates();
    void dispatch(const platform::TouchSet& touches, platform::Event* event, unsigned idx);
    // Leaves one dispatch; the outermost applies the queued changes.
    void endDispatch();

    std::vector<platform::Ref<CCTouchHandler>> targetedHandlers_;
    std::vector<platform::Ref<CCTouchHandler>> standardHandlers_;
    // Nested dispatches (a callback feeding touches back in) apply the queues only at the outermost end.
    int dispatchDepth_ = 0;
    std::vector<platform::Ref<CCTouchHandler>> handlersToAdd_;
    std::vector<platform::Ref<const platform::Object>> handlersToRemove_;
    bool toQuit_ = false;
    bool dispatchEvents_ = true;
    ccTouchHandlerHelperData handlerHelperData_[kCCTouchMax];
};
