// The level screen: the current level's picture (tag 101), its statistics in four labels, start and back.
// The game's sounds are preloaded on the first frame after it is built. Main thread only.
#pragma once

#include "engine/CCLayer.h"
#include "engine/CCScene.h"

class CCBitmapFontAtlas;

class LevelMenu : public CCLayer {
public:
    static platform::Ref<CCScene> scene();
    ~LevelMenu() override;
    bool init() override;

    void onStart(platform::Object* sender);
    void onBack(platform::Object* sender);
    // Runs once, then unschedules itself.
    void preloadGameSounds(ccTime delta);

    // Best run, runs played, average loads, loads completed; null where the font could not load.
    CCBitmapFontAtlas* statisticLabel(int index) const { return labels_[index]; }

private:
    CCBitmapFontAtlas* labels_[4] = {};
};
