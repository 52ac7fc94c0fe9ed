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

    // Every targeted touch handler of the game shares this priority: the first to be served.
    static constexpr int kTouchPriority = -2147483647;

    ~GameScene() override;
    // The bare layer: the current instance, touches on, no boost. It holds no level layers.
    bool init() override;
    // The whole run of the current level: init, then the layers in their z order (bridge on level 4 only),
    // the run playing, the toilet variants preloaded, and the level's music 1 s later.
    bool initWithLevel();
    // Timer: once, 1 s after the scene was built.
    void onInitDelay(ccTime dt);

    // A person under a touch gets onTouch, a path, and the touch; a duck or ride only onTouch. While the
    // director is paused nothing is claimed. Locations in pixels, through MathHelper.
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void ccTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void ccTouchEnded(platform::Touch* touch, platform::Event* event) override;
    void ccTouchCancelled(platform::Touch* touch, platform::Event* event) override;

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

    // Pauses and shows the pause overlay on the controls.
    void onPauseGame() override;
    // Stops the run without showing the overlay: director paused, music paused, effects silenced (their
    // volume is kept from the first pause until the resume gives it back).
    void onPauseGameWithoutAlert();
    void onResumeGame();

    // The run ended (a crash or a panic): the music stops, the crash sounds play, the run stops playing, and
    // 3.0 s after the first call the game-over time-out adds the game-over overlay at z 51 (later calls play
    // the sounds again but do not move the time-out).
    void onCrash();
    void onCrashTimeOut(ccTime dt);
    bool crashTimedOut() const { return crashTimedOut_; }

    // A pee or poo splash (drawn once, its last frame staying) at `position` (pixels), z 4.
    void showPooOrPeeAt(CGPoint position);
    GamePaths* paths() const { return paths_; }
    GameUI* ui() const { return ui_; }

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
    bool paused_ = false;
    bool crashTimerSet_ = false;
    bool crashTimedOut_ = false;
};
