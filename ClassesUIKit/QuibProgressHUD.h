// A translucent rounded box over a view or window that shows that work is going on: a spinner
// (indeterminate mode) or a pie (determinate mode, ZQRoundProgressView), with an optional bold label and
// a smaller details label under it.
//
// It can run a task on a thread of its own while shown and hide when the task ends; a grace time keeps a
// short task from flashing it, and a minimum show time keeps it up long enough to be seen once shown.
// Showing fades it in over kFadeDuration; hiding fades it to kFadeOutAlpha and then, at the end of the
// fade, sets alpha 0 and tells the delegate `hudWasHidden`. The overlay never leaves its superview by
// itself: its owner removes it.
//
// Threads: `setMode`, `setLabelText`, `setDetailsLabelText` and `setProgress` may be called from any
// thread (the task's too): they store the value at once and hand the view work to the main run loop,
// which does it on its next pass. Everything else is main thread only; timers run on the main run loop.
// Errors: initialising with a null view raises platform::Exception
// "QuibProgressHUDViewIsNillException". A task that throws is logged and the overlay still cleans up.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Selector.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace platform {
class GraphicsContext;
class Label;
class Window;
} // namespace platform

// Implementers derive from platform::Object too (the overlay holds its delegate weakly).
class QuibProgressHUDDelegate {
public:
    virtual ~QuibProgressHUDDelegate() = default;
    // The overlay has finished hiding.
    virtual void hudWasHidden() {}
};

enum QuibProgressHUDMode { QuibProgressHUDModeIndeterminate = 0, QuibProgressHUDModeDeterminate = 1 };

class QuibProgressHUD : public platform::View {
public:
    // Points and seconds.
    static constexpr float kBoxWidth = 150, kBoxHeight = 125;
    static constexpr float kMargin = 40; // around the indicator
    static constexpr float kPadding = 4; // between indicator, label and details label
    static constexpr float kCornerRadius = 10;
    static constexpr float kDefaultOpacity = 0.9f;
    static constexpr float kLabelFontSize = 22, kDetailsLabelFontSize = 16;
    static constexpr double kFadeDuration = 0.4;
    static constexpr float kFadeOutAlpha = 0.02f;

    // Out of line: the members' classes are only declared here.
    QuibProgressHUD();
    ~QuibProgressHUD() override;
    // An overlay centred over `view`'s bounds (not added to it). A null view raises the exception.
    bool initWithView(platform::View* view);
    bool initWithWindow(platform::Window* window);
    // The box-sized overlay centred in `frame`.
    bool initWithFrame(platform::Rect frame) override;

    void show(bool animated);
    void hide(bool animated);
    // Runs `method` on `target` with `object` on a new thread (nothing when the target or the method is
    // missing) and shows the overlay. The target and the object are kept until the clean-up. When the
    // task ends the overlay cleans up, unless activityIndicatorThreadShouldNotCleanUp is set.
    void showWhileExecuting(platform::Selector<platform::Object*> method, platform::Object* target,
                            platform::Object* object, bool animated);
    // The clean-up on the main run loop's next pass: no task in progress, the indicator dropped (the next
    // show builds a fresh one), then a hide.
    void cleanUpOnMainThread();

    int mode() const { return mode_; }
    // Rebuilding the spinner is always done; a determinate pie already there is kept.
    void setMode(int mode);
    // Empty means none (the label is hidden).
    std::string labelText() const;
    void setLabelText(const std::string& text);
    std::string detailsLabelText() const;
    void setDetailsLabelText(const std::string& text);
    float progress() const { return progress_; }
    void setProgress(float progress);

    float xOffset() const { return xOffset_; }
    void setXOffset(float offset) { xOffset_ = offset; }
    float yOffset() const { return yOffset_; }
    void setYOffset(float offset) { yOffset_ = offset; }
    // The box's size, as the last layout found it.
    float width() const { return width_; }
    float height() const { return height_; }
    bool taskInProgress() const { return taskInProgress_; }
    void setTaskInProgress(bool inProgress) { taskInProgress_ = inProgress; }
    float graceTime() const { return graceTime_; }
    void setGraceTime(float seconds) { graceTime_ = seconds; }
    float minShowTime() const { return minShowTime_; }
    void setMinShowTime(float seconds) { minShowTime_ = seconds; }
    platform::Timer* graceTimer() const { return graceTimer_.get(); }
    platform::Timer* minShowTimer() const { return minShowTimer_.get(); }
    // Clock seconds of the last time the overlay became visible; negative before the first.
    double showStarted() const { return showStarted_; }
    // The current indicator (a spinner or a pie), or null after a clean-up.
    platform::View* indicator() const { return indicator_.get(); }
    bool activityIndicatorThreadShouldNotCleanUp() const { return shouldNotCleanUp_; }
    void setActivityIndicatorThreadShouldNotCleanUp(bool value) { shouldNotCleanUp_ = value; }
    QuibProgressHUDDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(QuibProgressHUDDelegate* delegate) { delegate_ = delegate; }
    // Alpha of the box's black fill.
    float opacity() const { return opacity_; }
    void setOpacity(float opacity);
    platform::Font* labelFont() const { return labelFont_.get(); }
    void setLabelFont(platform::Font* font);
    platform::Font* detailsLabelFont() const { return detailsLabelFont_.get(); }
    void setDetailsLabelFont(platform::Font* font);
    // Whether a hide has completed.
    bool isFinished() const { return isFinished_; }
    platform::Label* label() const { return label_.get(); }
    platform::Label* detailsLabel() const { return detailsLabel_.get(); }

    void layoutSubviews() override;
    void drawRect(platform::Rect rect) override;
    bool drawsContent() const override { return true; }

private:
    void cleanUp();
    void done();
    void showUsingAnimation(bool animated);
    void hideUsingAnimation(bool animated);
    void handleGraceTimer(platform::Timer* timer);
    void handleMinShowTimer(platform::Timer* timer);
    void animationFinished(std::string animationID, bool finished, void* context);
    void updateIndicators();
    // Runs `work` on this overlay on the main run loop's next pass, if the overlay is still there.
    void onMainThread(void (QuibProgressHUD::*work)());
    void markLayoutAndDisplay();
    void fillRoundedRect(platform::Rect rect, platform::GraphicsContext* context);

    std::atomic<int> mode_{QuibProgressHUDModeIndeterminate};
    platform::Ref<platform::Object> targetForExecution_, objectForExecution_;
    bool useAnimation_ = false;
    float xOffset_ = 0, yOffset_ = 0, width_ = 0, height_ = 0;
    std::atomic<bool> taskInProgress_{false};
    float graceTime_ = 0, minShowTime_ = 0;
    platform::Ref<platform::Timer> graceTimer_, minShowTimer_;
    double showStarted_ = -1;
    platform::Ref<platform::View> indicator_;
    // The indicator view in the tree: it stays after a clean-up drops `indicator_`, until the next build.
    platform::Ref<platform::View> indicatorView_;
    platform::Ref<platform::Label> label_, detailsLabel_;
    std::atomic<float> progress_{0};
    std::atomic<bool> shouldNotCleanUp_{false};
    platform::Weak<QuibProgressHUDDelegate> delegate_;
    mutable std::mutex textMutex_;
    std::string labelText_, detailsLabelText_;
    float opacity_ = kDefaultOpacity;
    platform::Ref<platform::Font> labelFont_, detailsLabelFont_;
    bool isFinished_ = false;
    // Counts fades, so the end of a fade-out overtaken by a show does not hide the overlay again.
    unsigned fades_ = 0;
};
