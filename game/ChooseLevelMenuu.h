// The level-choice screen: five level buttons on three swiped pages and a back button; entering it starts
// "song1.mp3" unless music plays already. A "swipe for more" hint shows while a page follows the current one.
// Its class owns the current level: one process-wide value that the scenery, toilets, spawn points, sounds,
// score file and leaderboard names read. 0 until the player first chooses a level, and then read as 1. The
// frame lists it loads stay cached for the play scene. Main thread only.
#pragma once

#include "engine/CCLayer.h"
#include "engine/CCScene.h"

class CCScrollLayer;
class CCSprite;

class ChooseLevelMenuu : public CCLayer {
public:
    // The current level; 1 while none was chosen.
    static int getLevel();
    // A different value first makes the statistics reload (the next load reads the new level's file).
    static void setLevel(int level);
    // Back to "no level chosen" (tests).
    static void resetLevel();

    static platform::Ref<CCScene> scene();
    ~ChooseLevelMenuu() override;
    bool init() override;

    // Each sets its level, stops the music and goes to the level screen.
    void onLevel1(platform::Object* sender);
    void onLevel2(platform::Object* sender);
    void onLevel3(platform::Object* sender);
    void onLevel4(platform::Object* sender);
    void onLevel5(platform::Object* sender);
    void onBack(platform::Object* sender);

    CCScrollLayer* scrollLayer() const { return scroll_; }
    CCSprite* swipeHint() const { return hint_; }
    // Every frame: fades the hint out on the last page and in again on the others.
    void updateHint(ccTime dt);

private:
    void chooseLevel(int level);

    CCScrollLayer* scroll_ = nullptr;
    CCSprite* hint_ = nullptr;
    bool hintShown_ = true;
};
