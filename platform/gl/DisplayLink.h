// The display link: calls its target once every `frameInterval` refreshes of the display (60 per second).
// Headless, the refreshes are the ticks of a 60 Hz timer on the run loop it was added to, so they follow
// platform::Clock (a test advances the manual clock and runs the loop). While a GLWindow is open, the
// window's refreshes drive it instead. Refreshes that were missed (a busy loop, a clock that jumped) give
// one call, not one per missed refresh.
//
// Main thread only. Misuse is an assertion; nothing else fails. See GLContext.h for the module.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/foundation/Object.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Selector.h"

namespace platform {

class GLWindow;

class DisplayLink final : public Object {
public:
    static constexpr double kRefreshPeriod = 1.0 / 60; // seconds

    // The target is kept alive until the link is invalidated.
    static Ref<DisplayLink> make(Object* target, Selector<DisplayLink*> selector);
    static Ref<DisplayLink> make(std::function<void(DisplayLink*)> block);
    ~DisplayLink() override;

    // Starts the calls; the first comes at the next refresh. The loop keeps the link until it is
    // invalidated. Adding a link that was added or invalidated before does nothing.
    void addToRunLoop(RunLoop& loop);
    // Stops the calls for good and releases the target (after the current call, when called from it).
    void invalidate();
    bool isValid() const { return valid_; }

    // Refreshes per call, at least 1 (smaller values are ignored). Takes effect after the next call.
    int frameInterval() const { return frameInterval_; }
    void setFrameInterval(int interval);
    // A paused link skips its calls; resumed, it is called at the next refresh.
    bool isPaused() const { return paused_; }
    void setPaused(bool paused);

    // Clock time of the refresh of the latest call (0 before the first), and the refresh period.
    double timestamp() const { return timestamp_; }
    double duration() const { return kRefreshPeriod; }

private:
    friend class GLWindow;
    DisplayLink() = default;
    // One refresh seen by this link; `source` tells the clock (null) from a window's counting.
    void refresh(const void* source, int64_t index, double now);
    // A window's refresh, for every added link.
    static void windowRefresh(GLWindow* window, int64_t index, double now);

    std::function<void(DisplayLink*)> block_;
    Ref<Object> target_;
    Selector<DisplayLink*> selector_;
    Ref<Timer> timer_;
    int frameInterval_ = 1;
    bool valid_ = true, paused_ = false, added_ = false;
    const void* source_ = nullptr;
    int64_t nextIndex_ = 0, lastIndex_ = 0;
    double epoch_ = 0, timestamp_ = 0;
};

} // namespace platform
