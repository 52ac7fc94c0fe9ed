// View animations. Nothing moves in between: the changes are applied when they are made, and only the
// end of the animation is kept, as a one-shot timer on the main run loop, so that code waiting for an
// animation to finish sees it finish after its duration (exactly, under the manual clock).
#include <algorithm>
#include <vector>

#include "platform/foundation/Exception.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

namespace platform {

namespace {

struct PendingAnimation {
    std::string id;
    void* context = nullptr;
    double duration = 0.2, delay = 0;
    View::AnimationCurve curve = View::AnimationCurve::EaseInOut;
    Weak<Object> delegate;
    View::AnimationDidStop didStop;
    std::function<void(bool)> completion;
    View::AnimationTransition transition = View::AnimationTransition::None;
    Weak<View> transitionView;
};

// Open begin/commit blocks, innermost last (main thread only).
std::vector<PendingAnimation>& openAnimations() {
    static std::vector<PendingAnimation> open;
    return open;
}

void assertMainThread(const char* operation) {
    PLATFORM_ASSERT(RunLoop::main().isCurrentThread(), "%s: animations belong to the main thread", operation);
}

PendingAnimation& innermost(const char* operation) {
    assertMainThread(operation);
    PLATFORM_ASSERT(!openAnimations().empty(), "%s: no animation was begun", operation);
    return openAnimations().back();
}

void finishLater(PendingAnimation animation) {
    double after = std::max(0.0, animation.delay) + std::max(0.0, animation.duration);
    RunLoop::main().scheduleTimer(after, false, [animation = std::move(animation)](Timer*) {
        if (animation.didStop) {
            if (Ref<Object> delegate = animation.delegate.lock())
                animation.didStop(delegate.get(), animation.id, true, animation.context);
        }
        if (animation.completion) animation.completion(true);
    });
}

// Process-wide, like the open animations; a test reading it sets it first.
View::AnimationCurve& lastCommittedCurve() {
    static View::AnimationCurve curve = View::AnimationCurve::EaseInOut;
    return curve;
}

} // namespace

void View::beginAnimations(std::string animationID, void* context) {
    assertMainThread("beginAnimations");
    PendingAnimation animation;
    animation.id = std::move(animationID);
    animation.context = context;
    openAnimations().push_back(std::move(animation));
}

void View::commitAnimations() {
    PendingAnimation animation = std::move(innermost("commitAnimations"));
    lastCommittedCurve() = animation.curve;
    openAnimations().pop_back();
    finishLater(std::move(animation));
}

void View::setAnimationDuration(double duration) {
    innermost("setAnimationDuration").duration = duration;
}

void View::setAnimationCurve(AnimationCurve curve) {
    innermost("setAnimationCurve").curve = curve;
}

View::AnimationCurve View::animationCurve() {
    assertMainThread("animationCurve");
    return openAnimations().empty() ? lastCommittedCurve() : openAnimations().back().curve;
}

void View::setAnimationDelay(double delay) {
    innermost("setAnimationDelay").delay = delay;
}

void View::setAnimationDelegate(Object* delegate) {
    innermost("setAnimationDelegate").delegate = delegate;
}

void View::setAnimationDidStopSelector(AnimationDidStop selector) {
    innermost("setAnimationDidStopSelector").didStop = selector;
}

void View::setAnimationTransition(AnimationTransition transition, View* view, bool) {
    PendingAnimation& animation = innermost("setAnimationTransition");
    animation.transition = transition;
    animation.transitionView = view;
}

bool View::isAnimating() {
    return !openAnimations().empty();
}

void View::animateWithDuration(double duration, const std::function<void()>& animations,
                               std::function<void(bool)> completion) {
    assertMainThread("animateWithDuration");
    beginAnimations();
    setAnimationDuration(duration);
    try {
        if (animations) animations();
    } catch (...) {
        openAnimations().pop_back();
        throw;
    }
    openAnimations().back().completion = std::move(completion);
    commitAnimations();
}

} // namespace platform
