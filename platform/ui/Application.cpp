/*
 * Keeps the single application object, the list of its windows, its status-bar settings and its
 * lifecycle state. Windows enter and leave the list through the private addWindow and
 * removeWindow. Touches reach a window through sendEvent, and a shake reaches the key window
 * through sendMotionEvent. Every lifecycle step returns early until launch has run, and again
 * after terminate. Each step that runs changes state_, tells the delegate, then posts the matching
 * notification; the delegate is held weakly, so a vanished delegate is skipped but the
 * notification is still posted.
 */
#include "platform/ui/Application.h"

#include <algorithm>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {
SharedInstance<Application>& sharedSlot() {
    return SharedInstance<Application>::lasting();
}
} // namespace

Application* Application::sharedApplication() {
    return sharedSlot().get([] { return adopt(new Application()); });
}

// Purging the slot means the next sharedApplication call builds a new Application through the
// factory passed to get.
void Application::resetSharedApplication() {
    sharedSlot().purge();
}

// ---- windows

void Application::addWindow(Window* window) {
    // Adding a window twice keeps one entry. The list stays in order of first addition, which
    // windowAtScreenPoint uses to prefer the newest window.
    if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
}

void Application::removeWindow(Window* window) {
    // Every entry for the window goes. The key window is cleared too, so keyWindow_ never points
    // at a window outside the list.
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
    if (keyWindow_ == window) keyWindow_ = nullptr;
}

Window* Application::windowAtScreenPoint(Point point) const {
    // The scan goes in list order, and a later window takes over on a higher level, or on the same
    // level unless the current best is the key window. For example, A, B (key) and C all at level
    // 0 give A, then B, and C cannot displace B.
    Window* best = nullptr;
    for (Window* window : windows_) {
        if (window->isHidden() || !window->isUserInteractionEnabled()) continue;
        Point local = window->convertPointFromWindow(point, nullptr);
        if (!window->pointInside(local, nullptr)) continue;
        // Higher levels first; at one level the key window, then the newest.
        if (!best || window->windowLevel() > best->windowLevel() ||
            (window->windowLevel() == best->windowLevel() && best != keyWindow_))
            best = window;
    }
    return best;
}

void Application::layoutWindows() {
    // Layout runs over a copy of Refs, so a window added or removed during layout does not
    // invalidate the loop, and no window dies mid-call.
    std::vector<Ref<Window>> windows(windows_.begin(), windows_.end());
    for (const Ref<Window>& window : windows)
        window->layoutIfNeeded();
}

// ---- events

void Application::sendEvent(Event* event) {
    // Keeps the event alive through dispatch.
    Ref<Event> keep(event);
    std::vector<Ref<Window>> windows;
    // Collects the distinct windows of the changed touches in first-seen order, so a window with
    // several touches gets the event once. Touches without a window are skipped, and an empty
    // change list sends nothing.
    for (const Ref<Touch>& touch : event->changed_) {
        Window* window = touch->window();
        if (window && std::find(windows.begin(), windows.end(), window) == windows.end())
            windows.emplace_back(window);
    }
    for (const Ref<Window>& window : windows)
        window->sendEvent(event);
}

void Application::sendMotionEvent(EventSubtype motion) {
    // Holds the key window through both calls; with no key window nothing is sent.
    Ref<Window> window(keyWindow_);
    if (!window) return;
    window->motionBegan(motion);
    window->motionEnded(motion);
}

// ---- lifecycle

void Application::post(const char* name) {
    NotificationCenter::defaultCenter().postNotificationName(name, this);
}

bool Application::launch(const Value& launchOptions) {
    PLATFORM_ASSERT(!launched_, "The application was launched already");
    // State starts at Inactive so that becomeActive below can move it to Active.
    launched_ = true;
    state_ = ApplicationState::Inactive;
    // A full-screen program asks for no status bar in its Info.plist; the screens it presents then take the
    // whole screen.
    if (Bundle::main()->objectForInfoDictionaryKey("UIStatusBarHidden").boolValue()) statusBarHidden_ = true;
    bool ok = true;
    if (Ref<ApplicationDelegate> delegate = delegate_.lock())
        ok = delegate->applicationDidFinishLaunchingWithOptions(this, launchOptions);
    post(kApplicationDidFinishLaunchingNotification);
    becomeActive();
    return ok;
}

void Application::resignActive() {
    if (!launched_ || terminated_ || state_ != ApplicationState::Active) return;
    state_ = ApplicationState::Inactive;
    if (Ref<ApplicationDelegate> delegate = delegate_.lock()) delegate->applicationWillResignActive(this);
    post(kApplicationWillResignActiveNotification);
}

void Application::becomeActive() {
    if (!launched_ || terminated_) return;
    if (state_ == ApplicationState::Background) enterForeground();
    // This covers both paths: from Background after enterForeground, and already Active, which
    // returns without a second notification.
    if (state_ != ApplicationState::Inactive) return;
    state_ = ApplicationState::Active;
    if (Ref<ApplicationDelegate> delegate = delegate_.lock()) delegate->applicationDidBecomeActive(this);
    post(kApplicationDidBecomeActiveNotification);
}

void Application::enterBackground() {
    if (!launched_ || terminated_) return;
    // From Active, the delegate hears resign first and then enter background.
    if (state_ == ApplicationState::Active) resignActive();
    if (state_ != ApplicationState::Inactive) return;
    state_ = ApplicationState::Background;
    if (Ref<ApplicationDelegate> delegate = delegate_.lock()) delegate->applicationDidEnterBackground(this);
    post(kApplicationDidEnterBackgroundNotification);
}

void Application::enterForeground() {
    if (!launched_ || terminated_ || state_ != ApplicationState::Background) return;
    state_ = ApplicationState::Inactive;
    if (Ref<ApplicationDelegate> delegate = delegate_.lock()) delegate->applicationWillEnterForeground(this);
    post(kApplicationWillEnterForegroundNotification);
}

void Application::terminate() {
    if (!launched_ || terminated_) return;
    // resignActive must run before terminated_ is set, because its guard returns early once the
    // application is terminated. After this, every lifecycle step does nothing.
    resignActive();
    terminated_ = true;
    if (Ref<ApplicationDelegate> delegate = delegate_.lock()) delegate->applicationWillTerminate(this);
    post(kApplicationWillTerminateNotification);
}

void Application::receiveMemoryWarning() {
    // Memory warnings and time changes do not check launch or termination.
    if (Ref<ApplicationDelegate> delegate = delegate_.lock())
        delegate->applicationDidReceiveMemoryWarning(this);
    post(kApplicationDidReceiveMemoryWarningNotification);
}

void Application::significantTimeChange() {
    if (Ref<ApplicationDelegate> delegate = delegate_.lock())
        delegate->applicationSignificantTimeChange(this);
    post(kApplicationSignificantTimeChangeNotification);
}

// ---- settings

void Application::setStatusBarOrientation(InterfaceOrientation orientation, bool) {
    statusBarOrientation_ = orientation;
}

void Application::setStatusBarHidden(bool hidden, bool) {
    statusBarHidden_ = hidden;
}

Rect Application::statusBarFrame() const {
    // Hidden gives a zero rectangle whatever the orientation.
    if (statusBarHidden_) return Rect{};
    Size screen = Screen::mainScreen()->bounds().size;
    // Taking the shorter side as width gives portrait coordinates whichever way the screen reports
    // its bounds. With 480x320 bounds: width 320, height 480, so LandscapeLeft gives (300, 0, 20,
    // 480) and PortraitUpsideDown gives (0, 460, 320, 20).
    float width = std::min(screen.width, screen.height), height = std::max(screen.width, screen.height);
    constexpr float depth = Screen::kStatusBarHeight;
    switch (statusBarOrientation_) {
    case InterfaceOrientation::PortraitUpsideDown:
        return makeRect(0, height - depth, width, depth);
    case InterfaceOrientation::LandscapeRight: // the interface's top is the device's left edge
        return makeRect(0, 0, depth, height);
    case InterfaceOrientation::LandscapeLeft:
        return makeRect(width - depth, 0, depth, height);
    case InterfaceOrientation::Portrait:
        break;
    }
    return makeRect(0, 0, width, depth);
}

} // namespace platform
