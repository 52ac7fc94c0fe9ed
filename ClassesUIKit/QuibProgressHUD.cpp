/*
 * Implements the overlay box. Initialisation sizes and centres it; setters store values and queue
 * view work on the main run loop; showing and hiding run through grace and minimum-show timers
 * into fades. showWhileExecuting starts a thread for the task and, when the task ends, posts
 * cleanUp to the main loop. cleanUp drops the indicator and hides, and a later show builds a new
 * one through updateIndicators. The fades_ counter, shared by both fade paths, lets a fade-out's
 * end be ignored once a newer fade has begun. layoutSubviews works out the box size that drawRect
 * fills.
 */
#include "ClassesUIKit/QuibProgressHUD.h"

#include <cmath>
#include <numbers>

#include "ClassesUIKit/ZQRoundProgressView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Thread.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Color.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "platform/ui/Window.h"

using platform::Rect;
using platform::Ref;
using platform::Size;

QuibProgressHUD::QuibProgressHUD() = default;

QuibProgressHUD::~QuibProgressHUD() = default;

bool QuibProgressHUD::initWithView(platform::View* view) {
    // A null view throws instead of answering false.
    if (!view)
        throw platform::Exception("QuibProgressHUDViewIsNillException",
                                  "The view used in the QuibProgressHUD initializer is nil.");
    // Only the view's bounds are used; the overlay is not added to the view.
    return initWithFrame(view->bounds());
}

bool QuibProgressHUD::initWithWindow(platform::Window* window) {
    return initWithView(window);
}

bool QuibProgressHUD::initWithFrame(Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    // The frame given is replaced by a kBoxWidth by kBoxHeight frame centred in it: for 320 by
    // 480, x = floor(170 / 2) = 85 and y = floor(355 / 2) = 177.
    setFrame(platform::makeRect(std::floor((frame.size.width - kBoxWidth) / 2),
                                std::floor((frame.size.height - kBoxHeight) / 2), kBoxWidth, kBoxHeight));
    // mode_ starts indeterminate, so setMode does not return early, and the spinner is built on
    // the next main-loop pass.
    setMode(QuibProgressHUDModeIndeterminate);
    // The texts already start empty, so these calls return without queuing work.
    setLabelText({});
    setDetailsLabelText({});
    opacity_ = kDefaultOpacity;
    labelFont_ = platform::Font::boldSystemFontOfSize(kLabelFontSize);
    detailsLabelFont_ = platform::Font::boldSystemFontOfSize(kDetailsLabelFontSize);
    xOffset_ = yOffset_ = 0;
    graceTime_ = minShowTime_ = 0;
    setOpaque(false);
    setBackgroundColor(nullptr);
    // The overlay stays invisible until a show raises alpha to 1.
    setAlpha(0);
    // Both labels are made here, but layoutSubviews adds them only when their text is not empty.
    label_ = platform::makeView<platform::Label>(bounds());
    detailsLabel_ = platform::makeView<platform::Label>(bounds());
    taskInProgress_ = false;
    return true;
}

// ---- values that any thread may set

void QuibProgressHUD::onMainThread(void (QuibProgressHUD::*work)()) {
    // The weak reference lets queued work skip an overlay destroyed in the meantime instead of
    // keeping it alive.
    platform::Weak<QuibProgressHUD> self(this);
    platform::RunLoop::main().perform([self, work] {
        if (Ref<QuibProgressHUD> hud = self.lock()) (hud.get()->*work)();
    });
}

void QuibProgressHUD::markLayoutAndDisplay() {
    setNeedsLayout();
    setNeedsDisplay();
}

void QuibProgressHUD::setMode(int mode) {
    // A pie already there is kept; the spinner is always built again (it is started afresh).
    if (mode_ != QuibProgressHUDModeIndeterminate && mode_ == mode) return;
    mode_ = mode;
    // The indicator is rebuilt first and then layout is marked; the two blocks run in this order
    // on the main loop.
    onMainThread(&QuibProgressHUD::updateIndicators);
    onMainThread(&QuibProgressHUD::markLayoutAndDisplay);
}

std::string QuibProgressHUD::labelText() const {
    std::lock_guard<std::mutex> lock(textMutex_);
    return labelText_;
}

void QuibProgressHUD::setLabelText(const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(textMutex_);
        // Equal text returns before any work is queued; the lock is let go before queuing, at the
        // end of the block.
        if (labelText_ == text) return;
        labelText_ = text;
    }
    onMainThread(&QuibProgressHUD::markLayoutAndDisplay);
}

std::string QuibProgressHUD::detailsLabelText() const {
    std::lock_guard<std::mutex> lock(textMutex_);
    return detailsLabelText_;
}

void QuibProgressHUD::setDetailsLabelText(const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(textMutex_);
        if (detailsLabelText_ == text) return;
        detailsLabelText_ = text;
    }
    onMainThread(&QuibProgressHUD::markLayoutAndDisplay);
}

void QuibProgressHUD::setProgress(float progress) {
    progress_ = progress;
    // Outside determinate mode only the value is kept; updateIndicators hands it to the next pie
    // it builds.
    if (mode_ != QuibProgressHUDModeDeterminate) return;
    platform::Weak<QuibProgressHUD> self(this);
    platform::RunLoop::main().perform([self] {
        // The block reads progress_ when it runs, so several quick calls each queue a block, and
        // all of them show the latest value.
        Ref<QuibProgressHUD> hud = self.lock();
        if (!hud) return;
        if (auto* pie = dynamic_cast<ZQRoundProgressView*>(hud->indicator_.get()))
            pie->setProgress(hud->progress_);
        hud->setNeedsDisplay();
    });
}

void QuibProgressHUD::setOpacity(float opacity) {
    opacity_ = opacity;
    setNeedsDisplay();
}

void QuibProgressHUD::setLabelFont(platform::Font* font) {
    labelFont_.reset(font);
    setNeedsLayout();
}

void QuibProgressHUD::setDetailsLabelFont(platform::Font* font) {
    detailsLabelFont_.reset(font);
    setNeedsLayout();
}

void QuibProgressHUD::updateIndicators() {
    // indicatorView_ still holds any indicator a clean-up dropped, so the old spinner or pie
    // leaves the tree before the new one is added.
    if (indicatorView_) indicatorView_->removeFromSuperview();
    if (mode_ == QuibProgressHUDModeDeterminate) {
        Ref<ZQRoundProgressView> pie = platform::make<ZQRoundProgressView>();
        pie->initWithDefaultSize();
        pie->setProgress(progress_);
        indicator_ = pie;
    } else {
        Ref<platform::ActivityIndicatorView> spinner = platform::make<platform::ActivityIndicatorView>();
        spinner->initWithActivityIndicatorStyle(platform::ActivityIndicatorViewStyle::WhiteLarge);
        spinner->startAnimating();
        indicator_ = spinner;
    }
    indicatorView_ = indicator_;
    addSubview(indicator_.get());
}

// ---- showing and hiding

void QuibProgressHUD::show(bool animated) {
    // The flag is remembered for the later hide paths, including the timers' callbacks.
    useAnimation_ = animated;
    // A clean-up dropped the indicator: this show builds one for the current mode, so the box keeps its
    // size however often the overlay comes back.
    if (!indicator_) {
        updateIndicators();
        setNeedsLayout();
    }
    if (graceTime_ > 0) {
        // A second show replaces a pending grace timer, so only one fires.
        if (graceTimer_) graceTimer_->invalidate();
        graceTimer_ = platform::RunLoop::main().scheduleTimer(graceTime_, false, this,
                                                              SEL(QuibProgressHUD, handleGraceTimer));
    } else {
        setNeedsDisplay();
        showUsingAnimation(useAnimation_);
    }
}

void QuibProgressHUD::handleGraceTimer(platform::Timer*) {
    // A task that ended within the grace time never shows the overlay.
    if (!taskInProgress_) return;
    setNeedsDisplay();
    showUsingAnimation(useAnimation_);
}

void QuibProgressHUD::showUsingAnimation(bool animated) {
    // An overlay that is already fully shown keeps its first showStarted_, so the minimum show
    // time counts from the first appearance.
    if (alpha() == 1) return;
    showStarted_ = platform::Clock::now();
    // Bumping the count makes a fade-out begun earlier find a different number at its end, so it
    // does not finish hiding.
    ++fades_;
    if (animated) {
        View::animateWithDuration(kFadeDuration, [this] { setAlpha(1); });
    } else {
        setAlpha(1);
    }
}

void QuibProgressHUD::hide(bool animated) {
    useAnimation_ = animated;
    // A negative showStarted_ means the overlay never appeared, so it hides at once. With
    // minShowTime 1.5 and 0.4 s shown, a 1.1 s timer is set and this call returns.
    if (minShowTime_ > 0 && showStarted_ >= 0) {
        double shown = platform::Clock::now() - showStarted_;
        if (shown < minShowTime_) {
            if (minShowTimer_) minShowTimer_->invalidate();
            minShowTimer_ = platform::RunLoop::main().scheduleTimer(minShowTime_ - shown, false, this,
                                                                    SEL(QuibProgressHUD, handleMinShowTimer));
            return;
        }
    }
    hideUsingAnimation(useAnimation_);
}

void QuibProgressHUD::handleMinShowTimer(platform::Timer*) {
    hideUsingAnimation(useAnimation_);
}

void QuibProgressHUD::hideUsingAnimation(bool animated) {
    // An overlay already at alpha 0 is left alone, and done is not called a second time.
    if (alpha() == 0) return;
    unsigned fade = ++fades_;
    if (animated) {
        // The fade's number travels as the animation context: if a hide starts fade 3 and a show
        // then makes fades_ 4, the end of fade 3 is ignored.
        View::beginAnimations({}, reinterpret_cast<void*>(static_cast<uintptr_t>(fade)));
        View::setAnimationDuration(kFadeDuration);
        View::setAnimationDelegate(this);
        View::setAnimationDidStopSelector(SEL(QuibProgressHUD, animationFinished));
        // The fade goes to kFadeOutAlpha; done sets the final 0 when animationFinished accepts
        // this fade.
        setAlpha(kFadeOutAlpha);
        View::commitAnimations();
    } else {
        setAlpha(0);
        done();
    }
}

void QuibProgressHUD::animationFinished(std::string, bool, void* context) {
    if (reinterpret_cast<uintptr_t>(context) != fades_) return; // a show came after this fade began
    done();
}

void QuibProgressHUD::done() {
    isFinished_ = true;
    setAlpha(0);
    // The delegate is held weakly; one already gone gets no call.
    if (platform::Ref<QuibProgressHUDDelegate> delegate = delegate_.lock()) delegate->hudWasHidden();
}

// ---- the task

void QuibProgressHUD::showWhileExecuting(platform::Selector<platform::Object*> method,
                                         platform::Object* target, platform::Object* object, bool animated) {
    // The target and the object stay in these members until cleanUp lets them go.
    targetForExecution_.reset(target);
    objectForExecution_.reset(object);
    // Set before show, so a grace timer that fires while the task runs finds a task in progress.
    taskInProgress_ = true;
    // The thread keeps what it uses; everything it held is let go on the main thread, where views live.
    struct Task {
        Ref<QuibProgressHUD> hud;
        platform::Selector<platform::Object*> method;
        Ref<platform::Object> target, object;
    };
    // The shared Task keeps the overlay, target and object alive while the thread runs. It is then
    // moved into the main-loop block, so the thread lets go of its references without releasing
    // them.
    auto task = std::make_shared<Task>(
        Task{Ref<QuibProgressHUD>(this), method, targetForExecution_, objectForExecution_});
    platform::Thread::start(
        [task](platform::Thread*) mutable {
            // With no target or no method, the thread skips straight to the clean-up decision.
            if (task->target && task->method) {
                try {
                    task->method(task->target.get(), task->object.get());
                } catch (const std::exception& e) {
                    // Only std::exception failures are caught here; after logging, control reaches
                    // the clean-up as for a task that returned.
                    platform::log("QuibProgressHUD: the task failed: %s", e.what());
                }
            }
            // The flag is read when the task ends, not when it starts, so setting it while the
            // task runs still counts.
            bool cleanUp = !task->hud->shouldNotCleanUp_;
            platform::RunLoop::main().perform([task = std::move(task), cleanUp] {
                if (cleanUp) task->hud->cleanUp();
            });
        },
        "QuibProgressHUD task");
    // show runs now on the main thread while the clean-up waits for a later pass, so even a task
    // that ends at once is followed by a show and then the clean-up.
    show(animated);
}

void QuibProgressHUD::cleanUpOnMainThread() {
    onMainThread(&QuibProgressHUD::cleanUp);
}

void QuibProgressHUD::cleanUp() {
    // Clearing the flag first means a grace timer still pending will not show the overlay.
    taskInProgress_ = false;
    // Only the reference goes; the view stays in the tree through indicatorView_ until the next
    // updateIndicators.
    indicator_ = nullptr;
    targetForExecution_ = nullptr;
    objectForExecution_ = nullptr;
    // The hide uses the animation choice of the last show or hide.
    hide(useAnimation_);
}

// ---- layout and drawing

void QuibProgressHUD::layoutSubviews() {
    Size frame = bounds().size;
    // With no indicator (after a clean-up) the size is zero and the box is only the margin.
    Size indicatorSize = indicator_ ? indicator_->bounds().size : platform::SizeZero;
    // A 37-point indicator gives a box of 77 by 77 before any labels are added.
    width_ = indicatorSize.width + kMargin;
    height_ = indicatorSize.height + kMargin;
    Rect indicatorFrame = platform::makeRect(std::floor((frame.width - indicatorSize.width) / 2) + xOffset_,
                                             std::floor((frame.height - indicatorSize.height) / 2) + yOffset_,
                                             indicatorSize.width, indicatorSize.height);
    std::string text = labelText(), details = detailsLabelText();
    auto style = [](platform::Label* label, platform::Font* font, const std::string& text) {
        label->setFont(font);
        label->setAdjustsFontSizeToFitWidth(false);
        label->setTextAlignment(platform::TextAlignmentCenter);
        label->setOpaque(false);
        label->setBackgroundColor(nullptr);
        label->setTextColor(platform::Color::whiteColor().get());
        label->setText(text);
    };
    auto measure = [&](const std::string& text, platform::Font* font) {
        Size size = platform::sizeWithFont(text, font);
        // Too wide for the box: cut to a width well inside it.
        if (size.width > frame.width - kMargin) size.width = frame.width - 2 * kMargin;
        return size;
    };
    if (text.empty()) {
        label_->removeFromSuperview();
        detailsLabel_->removeFromSuperview();
    } else {
        Size labelSize = measure(text, labelFont_.get());
        style(label_.get(), labelFont_.get(), text);
        // The box grows to fit the label and its margin.
        if (width_ < labelSize.width + kMargin) width_ = labelSize.width + kMargin;
        height_ += labelSize.height + kPadding;
        // For a 26-point label, height_ grows by 30 and the indicator moves up floor(13 + 2) = 15,
        // so the pair stays centred.
        indicatorFrame.origin.y -= std::floor(labelSize.height / 2 + 2);
        Rect labelFrame =
            platform::makeRect(std::floor((frame.width - labelSize.width) / 2) + xOffset_,
                               std::floor(indicatorFrame.origin.y + indicatorSize.height + kPadding),
                               labelSize.width, labelSize.height);
        if (details.empty()) {
            detailsLabel_->removeFromSuperview();
        } else {
            Size detailsSize = measure(details, detailsLabelFont_.get());
            style(detailsLabel_.get(), detailsLabelFont_.get(), details);
            if (detailsSize.width > width_) width_ = detailsSize.width + kMargin;
            height_ += detailsSize.height + kPadding;
            float up = std::floor(detailsSize.height / 2 + 2);
            // The details label moves the indicator and the label up by the same amount.
            indicatorFrame.origin.y -= up;
            labelFrame.origin.y -= up;
            detailsLabel_->setFrame(platform::makeRect(
                std::floor((frame.width - detailsSize.width) / 2) + xOffset_,
                labelFrame.origin.y + labelSize.height + kPadding, detailsSize.width, detailsSize.height));
            addSubview(detailsLabel_.get());
        }
        label_->setFrame(labelFrame);
        addSubview(label_.get());
    }
    if (indicator_) indicator_->setFrame(indicatorFrame);
}

void QuibProgressHUD::drawRect(Rect) {
    platform::GraphicsContext* gc = platform::GraphicsContext::current();
    if (!gc) return;
    Size all = bounds().size;
    // The box of width_ by height_ is centred in the bounds and then moved by the offsets,
    // matching the indicator's layout.
    fillRoundedRect(platform::makeRect(xOffset_ + (all.width - width_) / 2,
                                       yOffset_ + (all.height - height_) / 2, width_, height_),
                    gc);
}

void QuibProgressHUD::fillRoundedRect(Rect rect, platform::GraphicsContext* context) {
    const float pi = std::numbers::pi_v<float>, r = kCornerRadius;
    float minX = rect.origin.x, minY = rect.origin.y;
    float maxX = platform::rectMaxX(rect), maxY = platform::rectMaxY(rect);
    context->beginPath();
    // Black fill whose alpha is opacity_, so setOpacity changes only the box's darkness.
    context->setFillColor(0, 0, 0, opacity_);
    // The path starts on the top edge after the top-left corner, runs quarter arcs of
    // kCornerRadius at the top-right, bottom-right, bottom-left and top-left corners in turn, and
    // closePath joins it back to the start.
    context->moveToPoint(minX + r, minY);
    context->addArc(maxX - r, minY + r, r, 3 * pi / 2, 0, false);
    context->addArc(maxX - r, maxY - r, r, 0, pi / 2, false);
    context->addArc(minX + r, maxY - r, r, pi / 2, pi, false);
    context->addArc(minX + r, minY + r, r, pi, 3 * pi / 2, false);
    context->closePath();
    context->fillPath();
}
