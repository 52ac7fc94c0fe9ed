// The play screen of one run: a touch-enabled layer that stacks the level's layers, holds the fast-forward
// factor, keeps the application delegate told whether a run is playing or paused, and is the pause
// delegate while it plays. At most one exists at a time, reached through `instance`.
//
// The layer fields point at children (the scene's children own them); a layer that is missing answers
// null, and callers going through `instance` do nothing then. Main thread only.
#pragma once

#include "engine/CCLayer.h"
#include "engine/CCScene.h"
#include "game/AppDelegate.h"

class GameBackground;
class BackgroundObjects;
class GameHUD;
class GamePaths;
class GameObjects;
class TargetObjects;
class GameForeground;
class GameUI;

class GameScene : public CCLayer, public PauseDelegateProtocol {
public:
    // A new scene whose only child is a new play scene.
    static platform::Ref<CCScene> scene();
    // The current play scene, or null.
    static GameScene* instance();

    ~GameScene() override;
    bool init() override;

    GameObjects* gameObjects() const { return objects_; }
    TargetObjects* targetObjects() const { return targetObjects_; }
    GameBackground* background() const { return background_; }
    GameForeground* foreground() const { return foreground_; }
    GameHUD* hud() const { return hud_; }

    // 1.0, or 2.0 while fast-forward is on.
    float speedBoost() const { return speedBoost_; }
    void setSpeedBoost(float boost) { speedBoost_ = boost; }

    // The application delegate's flags; without an AppDelegate nothing is playing and nothing is kept.
    bool isPlaying() const;
    // YES makes this scene the pause delegate, NO clears the pause delegate.
    void setIsPlaying(bool playing);
    void setIsPaused(bool paused);

    void onPauseGame() override;
    // Stops the run without showing the overlay: director paused, music paused, effects silenced.
    void onPauseGameWithoutAlert();
    void onResumeGame();

    // The run ended (a crash or a panic): the music stops, the crash sounds play, the run stops playing, and
    // 3.0 s after the first call the game-over time-out fires (later calls play the sounds again but do not
    // move the time-out).
    void onCrash();
    void onCrashTimeOut(ccTime dt);
    bool crashTimedOut() const { return crashTimedOut_; }

    // A pee or poo splash (drawn once, its last frame staying) at `position` (pixels), z 4.
    void showPooOrPeeAt(CGPoint position);
    GamePaths* paths() const { return paths_; }

private:
    friend struct GameTesting;

    GameBackground* background_ = nullptr;
    BackgroundObjects* backgroundObjects_ = nullptr;
    GameHUD* hud_ = nullptr;
    GamePaths* paths_ = nullptr;
    GameObjects* objects_ = nullptr;
    TargetObjects* targetObjects_ = nullptr;
    GameForeground* foreground_ = nullptr;
    GameUI* ui_ = nullptr;
    float speedBoost_ = 1.0f;
    float effectsVolumePrePause_ = 1.0f;
    bool crashTimerSet_ = false;
    bool crashTimedOut_ = false;
};
