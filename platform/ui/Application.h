// The application: the one object that stands for the running program. It knows its windows, keeps the
// status-bar and idle-timer settings, passes events on to windows, and moves through the lifecycle
// (launched, active, inactive, background, terminated), telling its delegate at each step and posting the
// platform's notification for it. The window backend drives the lifecycle from window events; tests call
// the same operations. See Responder.h for the UI layer's error model. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Responder.h"

namespace platform {

class Application;
class Event;
class Window;

// What a motion event is about; the numbers are the platform's.
enum class EventSubtype { None = 0, MotionShake = 1 };

enum class ApplicationState { Active, Inactive, Background };

// The numbers are the platform's; they equal the device orientation of the same number (so landscape
// right, 3, is the device turned to its left).
enum class InterfaceOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};

// How the status bar is drawn; the numbers are the platform's.
enum class StatusBarStyle { Default = 0, BlackTranslucent = 1, BlackOpaque = 2 };

// The platform's notification names, posted with the application as sender.
inline constexpr const char* kApplicationDidFinishLaunchingNotification =
    "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* kApplicationDidBecomeActiveNotification =
    "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationWillResignActiveNotification =
    "UIApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* kApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
inline constexpr const char* kApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";
inline constexpr const char* kApplicationSignificantTimeChangeNotification =
    "UIApplicationSignificantTimeChangeNotification";

// What the application tells its delegate. Every operation is optional.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // The launch options are a dictionary (empty for a plain start). Answer false if the launch failed.
    virtual bool applicationDidFinishLaunchingWithOptions(Application*, const Value& launchOptions) {
        (void)launchOptions;
        return true;
    }
    virtual void applicationWillResignActive(Application*) {}
    virtual void applicationDidBecomeActive(Application*) {}
    virtual void applicationDidEnterBackground(Application*) {}
    virtual void applicationWillEnterForeground(Application*) {}
    virtual void applicationWillTerminate(Application*) {}
    virtual void applicationDidReceiveMemoryWarning(Application*) {}
    virtual void applicationSignificantTimeChange(Application*) {}
};

class Application final : public Responder {
public:
    static Application* sharedApplication();
    // A fresh application: no delegate, no windows, not launched, default settings (tests).
    static void resetSharedApplication();

    // Not owned: whoever launches the program keeps the delegate alive.
    ApplicationDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }

    // ---- windows
    // Every initialised window, in the order they were made.
    const std::vector<Window*>& windows() const { return windows_; }
    Window* keyWindow() const { return keyWindow_; }
    // The frontmost visible, interactive window containing `point` (screen coordinates), or null.
    Window* windowAtScreenPoint(Point point) const;
    // Lays out every window that needs it (the backend's display pass).
    void layoutWindows();

    // ---- events
    // Passes a touch event to the windows of its touches.
    void sendEvent(Event* event);

    // ---- lifecycle
    ApplicationState applicationState() const { return state_; }
    bool isLaunched() const { return launched_; }
    bool isTerminated() const { return terminated_; }
    // Launches (once): the delegate's launch operation, then becoming active. Answers the delegate's answer.
    bool launch(const Value& launchOptions = Value());
    // Each step does nothing when the application is not in the state it leaves. Entering the background
    // from active resigns first; becoming active from the background enters the foreground first.
    void resignActive();
    void becomeActive();
    void enterBackground();
    void enterForeground();
    // Resigns if active, then tells the delegate it terminates (once).
    void terminate();
    void receiveMemoryWarning();
    void significantTimeChange();

    // ---- settings
    InterfaceOrientation statusBarOrientation() const { return statusBarOrientation_; }
    void setStatusBarOrientation(InterfaceOrientation orientation, bool animated = false);
    // How long the status bar takes to turn with the interface (seconds).
    double statusBarOrientationAnimationDuration() const { return 0.3; }
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    // `animated` is kept for the caller's sake: the bar changes at once.
    void setStatusBarStyle(StatusBarStyle style, bool animated = false) {
        (void)animated;
        statusBarStyle_ = style;
    }
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, bool animated = false);
    // Where the status bar lies, in points, in the screen's portrait coordinates (the narrower side across):
    // a strip 20 points deep along the edge its orientation puts at the top, so in landscape the strip's
    // width is its depth. A zero rectangle while the bar is hidden.
    Rect statusBarFrame() const;
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }
    bool isNetworkActivityIndicatorVisible() const { return networkActivityIndicatorVisible_; }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivityIndicatorVisible_ = visible; }

    // Sends a motion (a shake) to the key window: motionBegan, then motionEnded. Nothing without one.
    void sendMotionEvent(EventSubtype motion);

    // ---- URLs and background tasks (ApplicationServices.cpp)
    // Hands http and https URLs, and URLs of the schemes registered as openable, to the opener and answers
    // its answer; any other scheme (the links come from remote configuration and feeds) answers false with
    // a log line. The default opener records the URL and logs it: nothing leaves the process unless the
    // program installs an opener of its own.
    bool openURL(const std::string& url);
    // Whether openURL would hand the URL on.
    bool canOpenURL(const std::string& url) const;
    // Another application's scheme that the program may open (compared without regard to case); a URL of
    // it needs some text after the colon. Until the application is reset.
    void registerOpenableScheme(const std::string& scheme);
    using URLOpener = std::function<bool(const std::string& url)>;
    // An empty opener restores the default.
    void setURLOpener(URLOpener opener) { urlOpener_ = std::move(opener); }
    // What the default opener was given, oldest first.
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }

    // Work that may go on in the background: begin answers an identifier (never kBackgroundTaskInvalid)
    // while background tasks are offered, else kBackgroundTaskInvalid; end it with that identifier.
    using BackgroundTaskIdentifier = unsigned;
    static constexpr BackgroundTaskIdentifier kBackgroundTaskInvalid = 0;
    BackgroundTaskIdentifier beginBackgroundTaskWithExpirationHandler(std::function<void()> handler);
    // Ending an unknown or ended task does nothing.
    void endBackgroundTask(BackgroundTaskIdentifier identifier);
    // A setting, on by default (systems without multitasking have it off).
    bool backgroundTasksOffered() const { return backgroundTasksOffered_; }
    void setBackgroundTasksOffered(bool offered) { backgroundTasksOffered_ = offered; }
    // The tasks begun and not ended.
    size_t backgroundTaskCount() const { return backgroundTasks_.size(); }
    // The background time ran out: each open task's handler runs (oldest first); the tasks stay open until
    // their handlers end them, as the handlers must. The desktop never suspends, so only tests call it.
    void expireBackgroundTasks();

private:
    friend class Window;
    Application() = default;
    void addWindow(Window* window);
    void removeWindow(Window* window);
    void setKeyWindow(Window* window) { keyWindow_ = window; }
    void post(const char* name);

    Weak<ApplicationDelegate> delegate_;
    std::vector<Window*> windows_; // each window leaves the list when it dies
    Window* keyWindow_ = nullptr;
    ApplicationState state_ = ApplicationState::Inactive;
    bool launched_ = false, terminated_ = false;
    InterfaceOrientation statusBarOrientation_ = InterfaceOrientation::LandscapeRight;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false, idleTimerDisabled_ = false, networkActivityIndicatorVisible_ = false;
    URLOpener urlOpener_;
    std::vector<std::string> openedURLs_;
    std::set<std::string> openableSchemes_; // lower case
    std::map<BackgroundTaskIdentifier, std::function<void()>> backgroundTasks_;
    BackgroundTaskIdentifier nextBackgroundTask_ = 1;
    bool backgroundTasksOffered_ = true;
};

} // namespace platform
