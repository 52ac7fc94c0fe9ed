// The application delegate: here, the one place that knows whether a run is being played or is paused,
// and the play scene to pause when the application becomes active again. The play scene keeps it informed
// (Game's play scene) and registers itself as the pause delegate while it plays.
// Main thread only.
#pragma once

#include "platform/foundation/Object.h"
#include "platform/ui/Application.h"

class PauseDelegateProtocol {
public:
    virtual ~PauseDelegateProtocol() = default;
    // Pause the running game and show its pause overlay.
    virtual void onPauseGame() = 0;
};

class AppDelegate : public platform::Object, public platform::ApplicationDelegate {
public:
    // The platform application's delegate when it is an AppDelegate, else null.
    static AppDelegate* current();

    bool isPlaying() const { return isPlaying_; }
    void setIsPlaying(bool playing) { isPlaying_ = playing; }
    bool isPaused() const { return isPaused_; }
    void setIsPaused(bool paused) { isPaused_ = paused; }
    // Not owned: the running play scene or none (the scene clears it before it goes).
    PauseDelegateProtocol* pauseDelegate() const { return pauseDelegate_.get(); }
    void setPauseDelegate(PauseDelegateProtocol* delegate) { pauseDelegate_ = delegate; }

private:
    platform::Weak<PauseDelegateProtocol> pauseDelegate_;
    bool isPlaying_ = false;
    bool isPaused_ = false;
};
