// The application delegate: it starts the game (services through the game's seams, the window, the
// display-link director on an OpenGL view, the main menu) and turns the lifecycle into director calls and
// the game's pause. It is the one place that knows whether a run is being played or is paused, and the
// play scene to pause when the application becomes active again; the play scene keeps it informed and
// registers itself as the pause delegate while it plays. Main thread only.
#pragma once

#include "game/ServiceSeams.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

class PauseDelegateProtocol {
public:
    virtual ~PauseDelegateProtocol() = default;
    // Pause the running game and show its pause overlay.
    virtual void onPauseGame() = 0;
};

// The view controller of the OpenGL view: landscape only. As the root controller it is the share
// delegate of the tweets: the share manager shows the Twitter sign-in on it, and presents its mail
// composer there when an e-mail share follows a tweet.
class EngineViewController : public platform::ViewController, public game::QuibShareManagerDelegate {
public:
    bool shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation orientation) override;
    void pushEmailShareViewController(platform::ViewController* controller) override;
    void popEmailShareViewController(platform::ViewController* controller) override;
};

// The notification the brand's About screen posts for each of its buttons.
inline constexpr const char* kOrvoButtonPressedNotification = "orvoButtonPressedNotification";

class AppDelegate : public platform::Object, public platform::ApplicationDelegate {
public:
    // The platform application's delegate when it is an AppDelegate, else null.
    static AppDelegate* current();

    // Releases the shared director, then the controller, then the window.
    ~AppDelegate() override;

    bool applicationDidFinishLaunchingWithOptions(platform::Application*, const platform::Value&) override;
    void applicationWillResignActive(platform::Application*) override;
    void applicationDidBecomeActive(platform::Application*) override;
    void applicationDidEnterBackground(platform::Application*) override;
    void applicationWillEnterForeground(platform::Application*) override;
    // Saves the level's statistics when they changed (a run cut by the program's end), then ends the
    // director.
    void applicationWillTerminate(platform::Application*) override;
    void applicationDidReceiveMemoryWarning(platform::Application*) override;
    void applicationSignificantTimeChange(platform::Application*) override;

    // Plays the button sound.
    void orvoButtonPressed(platform::Notification* notification);
    // Follows the device into either landscape; start-up subscribes it to nothing.
    void orientationChanged(platform::Notification* notification);

    platform::Window* window() const { return window_.get(); }
    void setWindow(platform::Window* window) { window_.reset(window); }
    // The root view controller: an EngineViewController after start-up.
    platform::ViewController* controller() const { return controller_.get(); }
    void setController(platform::ViewController* controller) { controller_.reset(controller); }

    bool isPlaying() const { return isPlaying_; }
    void setIsPlaying(bool playing) { isPlaying_ = playing; }
    bool isPaused() const { return isPaused_; }
    void setIsPaused(bool paused) { isPaused_ = paused; }
    // Not owned: the running play scene or none (the scene clears it before it goes).
    PauseDelegateProtocol* pauseDelegate() const { return pauseDelegate_.get(); }
    void setPauseDelegate(PauseDelegateProtocol* delegate) { pauseDelegate_ = delegate; }

private:
    platform::Ref<platform::Window> window_;
    platform::Ref<platform::ViewController> controller_;
    platform::Weak<PauseDelegateProtocol> pauseDelegate_;
    bool hasOrientationChangedBefore_ = false;
    bool isPlaying_ = false;
    bool isPaused_ = false;
    bool launched_ = false;
};
