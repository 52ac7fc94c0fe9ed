#include "platform/gl/DisplayLink.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/gl/GLWindow.h"

namespace platform {

namespace {
// Links added and not yet invalidated; this keeps them alive. It needs no reset: a link leaves only through
// `invalidate`, which its owner calls (the director when it stops animating), and one left behind by a test
// is a leak the leak checker reports.
std::vector<Ref<DisplayLink>>& activeLinks() {
    static std::vector<Ref<DisplayLink>> links;
    return links;
}
} // namespace

Ref<DisplayLink> DisplayLink::make(Object* target, Selector<DisplayLink*> selector) {
    PLATFORM_ASSERT(target && selector, "DisplayLink needs a target and a selector");
    Ref<DisplayLink> link = adopt(new DisplayLink());
    link->target_.reset(target);
    link->selector_ = selector;
    return link;
}

Ref<DisplayLink> DisplayLink::make(std::function<void(DisplayLink*)> block) {
    PLATFORM_ASSERT(block, "DisplayLink needs a block");
    Ref<DisplayLink> link = adopt(new DisplayLink());
    link->block_ = std::move(block);
    return link;
}

DisplayLink::~DisplayLink() {
    if (timer_) timer_->invalidate();
}

void DisplayLink::addToRunLoop(RunLoop& loop) {
    if (!valid_ || added_) return;
    added_ = true;
    activeLinks().push_back(Ref<DisplayLink>(this));
    epoch_ = Clock::now();
    // The timer holds a raw pointer: the active list keeps the link alive until `invalidate`, which also
    // stops the timer.
    timer_ = Timer::make(kRefreshPeriod, true, [this](Timer*) {
        double now = Clock::now();
        refresh(nullptr, std::llround((now - epoch_) / kRefreshPeriod), now);
    });
    loop.addTimer(timer_.get());
}

void DisplayLink::invalidate() {
    if (!valid_) return;
    valid_ = false;
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
    Ref<DisplayLink> keep(this); // a call in progress may hold the last reference through the list
    auto& links = activeLinks();
    links.erase(std::remove(links.begin(), links.end(), keep), links.end());
    target_ = nullptr;
    block_ = nullptr;
}

void DisplayLink::setFrameInterval(int interval) {
    if (interval >= 1) frameInterval_ = interval;
}

void DisplayLink::setPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    if (!paused) nextIndex_ = lastIndex_ + 1;
}

void DisplayLink::refresh(const void* source, int64_t index, double now) {
    if (!valid_) return;
    // Ticks of the run-loop timer are ignored while a window paces the display.
    GLWindow* window = GLWindow::current();
    if (source != static_cast<const void*>(window)) return;
    if (source != source_) {
        source_ = source;
        nextIndex_ = index;
    }
    lastIndex_ = index;
    if (paused_ || index < nextIndex_) return;
    nextIndex_ = index + frameInterval_;
    timestamp_ = now;
    Ref<DisplayLink> keep(this);
    if (block_) {
        auto block = block_; // the call may invalidate the link
        block(this);
    } else if (target_) {
        Ref<Object> target = target_;
        selector_(target.get(), this);
    }
}

void DisplayLink::windowRefresh(GLWindow* window, int64_t index, double now) {
    // A copy: calls may add or invalidate links.
    std::vector<Ref<DisplayLink>> links = activeLinks();
    for (auto& link : links)
        link->refresh(window, index, now);
}

} // namespace platform
