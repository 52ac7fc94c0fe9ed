/*
 * Keeps the current level in a file-level integer and builds the level-choice screen. init loads
 * the frame lists, puts five level buttons on three pages of a scroll layer and adds the swipe
 * hint and the back button. It also schedules updateHint for every frame. A level button stores
 * its level through setLevel and then fades to the level screen.
 */
#include "game/ChooseLevelMenuu.h"

#include "engine/CCIntervalAction.h"
#include "engine/CCSprite.h"
#include "engine/CCTextureCache.h"
#include "game/CCScrollLayer.h"
#include "game/GameHUD.h"
#include "game/GameSounds.h"
#include "game/LevelMenu.h"
#include "game/MainMenu.h"
#include "game/MenuSupport.h"
#include "platform/foundation/Strings.h"

namespace {
int gLevel = 0;
}

int ChooseLevelMenuu::getLevel() {
    // Reading 0 as 1 lets the scenery and score code work before any level is chosen.
    return gLevel == 0 ? 1 : gLevel;
}

void ChooseLevelMenuu::setLevel(int level) {
    if (level == gLevel) return;
    // Scores are flagged for reload before the new level is stored; choosing the same level again
    // keeps the scores already loaded.
    GameHUD::forceScoresReload();
    gLevel = level;
}

void ChooseLevelMenuu::resetLevel() {
    gLevel = 0;
}

platform::Ref<CCScene> ChooseLevelMenuu::scene() {
    return game::sceneWithLayer<ChooseLevelMenuu>();
}

ChooseLevelMenuu::~ChooseLevelMenuu() {
    // Textures left unused once the screen is gone are dropped from the cache.
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

bool ChooseLevelMenuu::init() {
    if (!CCLayer::init()) return false;
    CGSize size = game::menuWinSize();
    float s = game::menuScale();
    game::addPicture(this, "2039_chooselevel_bkgrd.png");
    for (const char* list : {"buttonsMainMenu.plist", "buttons.plist", "level3iphone.plist",
                             "level4iphone.plist", "level5iphone.plist"})
        game::loadFrameList(list);

    // Buttons are numbered in table order, so level n uses the level-n images whatever page holds
    // it; x is in unscaled points, and every button sits at height 150.
    platform::Ref<CCLayer> pages[] = {CCLayer::node(), CCLayer::node(), CCLayer::node()};
    struct LevelButton {
        CCMenuItemSelector selector;
        float x;
        int page;
    };
    const LevelButton buttons[] = {
        {SEL(ChooseLevelMenuu, onLevel1), 100, 0}, {SEL(ChooseLevelMenuu, onLevel2), 270, 0},
        {SEL(ChooseLevelMenuu, onLevel3), 190, 1}, {SEL(ChooseLevelMenuu, onLevel4), 360, 1},
        {SEL(ChooseLevelMenuu, onLevel5), 280, 2},
    };
    int level = 1;
    for (const LevelButton& button : buttons) {
        game::addButton(pages[button.page].get(), platform::format("2039_btn_level%d.png", level),
                        platform::format("2039_btn_level%d_down.png", level), this, button.selector,
                        CGPoint{button.x * s, 150 * s});
        ++level;
    }
    platform::Ref<CCScrollLayer> scroll =
        CCScrollLayer::layerWithLayers({pages[0].get(), pages[1].get(), pages[2].get()}, int(230 * s));
    if (scroll) {
        addChild(scroll.get());
        scroll_ = scroll.get();
    }

    // Without the hint frame no hint is added and updateHint is never scheduled.
    if (platform::Ref<CCSprite> hint = game::frameSprite("2039_swipehint.png")) {
        hint->setPosition(CGPoint{size.width / 2, 24 * s});
        addChild(hint.get());
        hint_ = hint.get();
        hintShown_ = true;
        schedule(SEL(ChooseLevelMenuu, updateHint));
    }

    game::loadFrameList("buttonsMainMenu.plist");
    game::loadFrameList("buttons.plist");
    game::addButton(this, "2025_backbtn.png", "2025_backbtn_down.png", this, SEL(ChooseLevelMenuu, onBack),
                    CGPoint{size.width - 37 * s, size.height - 35 * s});
    if (!GameSounds::player()->isBackgroundMusicPlaying())
        GameSounds::player()->playBackgroundMusic("song1.mp3");
    return true;
}

void ChooseLevelMenuu::updateHint(ccTime) {
    // The page under way counts at once, so the hint is gone before the last page settles.
    const bool show = !scroll_ || scroll_->currentScreen() < scroll_->totalScreens();
    // A fade starts only when the wanted state changes, and any running fade is stopped first.
    if (show == hintShown_) return;
    hintShown_ = show;
    hint_->stopAllActions();
    hint_->runAction(CCFadeTo::actionWithDuration(0.2f, show ? 255 : 0).get());
}

void ChooseLevelMenuu::chooseLevel(int level) {
    GameSounds::buttonPressed();
    setLevel(level);
    // The music stops before the fade begins.
    GameSounds::player()->stopBackgroundMusic();
    game::fadeTo(LevelMenu::scene());
}

void ChooseLevelMenuu::onLevel1(platform::Object*) {
    chooseLevel(1);
}
void ChooseLevelMenuu::onLevel2(platform::Object*) {
    chooseLevel(2);
}
void ChooseLevelMenuu::onLevel3(platform::Object*) {
    chooseLevel(3);
}
void ChooseLevelMenuu::onLevel4(platform::Object*) {
    chooseLevel(4);
}
void ChooseLevelMenuu::onLevel5(platform::Object*) {
    chooseLevel(5);
}

void ChooseLevelMenuu::onBack(platform::Object*) {
    GameSounds::buttonPressed();
    game::fadeTo(MainMenu::scene());
}
