// Plays the whole application headless, as a player would: it launches the application delegate on an EGL
// surfaceless view under a manual clock, in a fresh sandbox home and on a given (generated) bundle, runs
// frames, touches the screen in screen points, reads the frame back and writes it as a PNG, finds the
// persons, toilets and buttons in the node tree, and hashes the state of a run.
//
// Each launch starts from the process-wide state of a new process: every singleton and class-level value
// of the game, the engine, the audio engine and the platform is reset before a launch and after the last
// one (`resetProcessState`). A relaunch keeps the home (and so the score files and user defaults).
// Sounds are recorded, not played. Main thread only; one driver at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/CCDirector.h"
#include "engine/CCMenuItem.h"
#include "engine/CCScene.h"
#include "game/AppDelegate.h"
#include "game/GameSounds.h"
#include "platform/foundation/Clock.h"
#include "platform/gl/GLDrawable.h"
#include "platform/ui/TouchInput.h"

class MovingObject;
class TargetObject;

namespace test {

// What the game asked to play, in order.
class RecordedSounds : public GameSoundsPlayer {
public:
    std::vector<std::string> effects, music;

    uint32_t playEffect(const std::string& file) override;
    void stopEffect(uint32_t) override {}
    void preloadEffect(const std::string&) override {}
    void preloadBackgroundMusic(const std::string&) override {}
    void playBackgroundMusic(const std::string& file) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override { music.push_back("pause"); }
    void resumeBackgroundMusic() override { music.push_back("resume"); }
    bool isBackgroundMusicPlaying() override { return playing_; }
    float backgroundMusicVolume() override { return musicVolume_; }
    void setBackgroundMusicVolume(float v) override { musicVolume_ = v; }
    float effectsVolume() override { return effectsVolume_; }
    void setEffectsVolume(float v) override { effectsVolume_ = v; }

private:
    bool playing_ = false;
    float musicVolume_ = 0.75f, effectsVolume_ = 1.0f;
    uint32_t lastId_ = 0;
};

// The visible, enabled image button of the director's running scene whose normal image shows the frame,
// or null.
CCMenuItemSprite* findButton(const std::string& frameName);
// Where a node's position lies in GL pixels (bottom-left origin).
CGPoint worldPosition(const CCNode* node);

class GameDriver {
public:
    struct Options {
        std::string bundle;           // the bundle folder (the generator's)
        float scale = 1;              // the screen's scale: 1 (480 × 320 pixels) or 2 (960 × 640)
        std::optional<unsigned> seed; // PARKDASH_SEED for the launches; none: the time seeds
    };

    explicit GameDriver(Options options);
    // Run after the reset, before each launch (services to install).
    void setBeforeLaunch(std::function<void()> work) { beforeLaunch_ = std::move(work); }
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // Resets the process-wide state, then launches the application as the program does and draws two
    // frames. Answers the delegate's answer.
    bool launch();
    // Terminates the application and resets the process-wide state; the home stays.
    void quit();
    bool relaunch();
    bool isLaunched() const { return app_ != nullptr; }

    // Every singleton and class-level value of the game, the engine, the audio engine and the platform back
    // to what a new process has (the manual clock and the environment excepted).
    static void resetProcessState();

    // `n` display refreshes: the clock moves one 60 Hz period and the main loop runs one pass.
    void frames(int n);
    // Refreshes for `seconds` of the clock (rounded up to whole frames).
    void run(double seconds);
    // Refreshes until `done()` holds, at most `seconds` long; answers whether it held.
    template <class F> bool runUntil(F done, double seconds) {
        for (int i = 0, n = framesFor(seconds); i < n; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    // Touches in screen points (the window's, top-left origin), a refresh after each step.
    void tap(platform::Point point);
    // Down at the first point, moves through the others, up at the last.
    void drag(const std::vector<platform::Point>& way);
    void down(platform::Point point);
    void move(platform::Point point);
    void up(platform::Point point);
    // A GL pixel of the view (bottom-left origin) as a screen point, and back.
    platform::Point screenPoint(CGPoint gl) const;
    CGPoint glPoint(platform::Point screen) const;

    // The running scene (null during a transition); its first child when it is a T.
    CCScene* runningScene() const;
    template <class T> T* screen() const { return dynamic_cast<T*>(firstLayer()); }
    // The persons of the running play scene, in the order the layer holds them.
    std::vector<MovingObject*> persons() const;
    // The toilets of the running play scene, in child order.
    std::vector<TargetObject*> toilets() const;
    CCMenuItemSprite* button(const std::string& frameName) const { return findButton(frameName); }
    // Taps that button at its centre; false (and a test failure) when there is none.
    bool tapButton(const std::string& frameName);
    // Taps the button and refreshes until the 1 s fade it starts is over.
    bool tapButtonAndWait(const std::string& frameName);

    // The view's pixels as last drawn (top row first).
    platform::PixelBuffer pixels() const;
    // The last frame as <name>.png in PARKDASH_FRAME_DIR, or else in <build>/frames; answers the path.
    std::string savePNG(const std::string& name) const;

    // FNV-1a (64 bits) over the run's score, the four statistics, each person's type, state, position and
    // rotation (bits of the floats), the entry markers (life, position, rotation) and the bytes of the
    // current level's score file. Compared between runs of one build only.
    uint64_t stateHash() const;

    // Called after every refresh the driver runs (an observer of a whole run).
    std::function<void()> afterFrame;

    AppDelegate* app() const { return app_.get(); }
    CCDirector* director() const { return CCDirector::sharedDirector(); }
    RecordedSounds& sounds() const { return *sounds_; }
    platform::ManualClock& clock() { return clock_; }
    const std::string& home() const { return home_; }
    float scale() const { return options_.scale; }

private:
    std::function<void()> beforeLaunch_;
    int framesFor(double seconds) const;
    CCNode* firstLayer() const;
    void setSeedVariable() const;

    Options options_;
    platform::ScopedManualClock clock_;
    platform::TouchInput touches_;
    platform::Ref<AppDelegate> app_;
    platform::Ref<RecordedSounds> sounds_;
    std::string root_, home_;
    std::optional<std::string> oldHome_, oldBundle_, oldSeed_;
};

} // namespace test
