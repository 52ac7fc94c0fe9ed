/*
 * Builds the level screen for the level the level chooser holds: the level's picture, start and
 * back buttons, and four labels showing the HUD's stored statistics. The scores are loaded before
 * the texts are formatted, so the labels show saved values. Work that would slow the first frame,
 * loading the game's sounds, is put off to a one-shot scheduled callback. Start stops the menu
 * music and fades to the play scene; back fades to the level chooser.
 */
#include "game/LevelMenu.h"

#include "engine/CCBitmapFontAtlas.h"
#include "engine/CCFileUtils.h"
#include "engine/CCTextureCache.h"
#include "game/ChooseLevelMenuu.h"
#include "game/GameHUD.h"
#include "game/GameScene.h"
#include "game/GameSounds.h"
#include "game/MenuSupport.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

using platform::Ref;

Ref<CCScene> LevelMenu::scene() {
    return game::sceneWithLayer<LevelMenu>();
}

// Once this screen is torn down, textures that no node uses any more, such as the level picture,
// are dropped from the shared cache.
LevelMenu::~LevelMenu() {
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

bool LevelMenu::init() {
    if (!CCLayer::init()) return false;
    CGSize size = game::menuWinSize();
    float s = game::menuScale();
    int level = ChooseLevelMenuu::getLevel();
    static const char* const kPictures[] = {"2025_levelscreen.png", "2038_levelscreen_2.png",
                                            "2045_level3_screen.png", "2038_level4_screen.png",
                                            "2033_level5_screen.png"};
    // Levels outside 1 to 5 get no picture instead of an index outside the table; level 3, for
    // example, reads index 2.
    if (level >= 1 && level <= 5)
        game::addPicture(this, kPictures[level - 1], 101);
    else
        platform::log("unknown background image");

    // The button frames must be in the shared frame cache before addButton looks them up; a frame
    // that is missing leaves that button out.
    game::loadFrameList("buttons.plist");
    game::addButton(this, "2025_startbtn.png", "2025_startbtn_down.png", this, SEL(LevelMenu, onStart),
                    CGPoint{size.width - 74 * s, 50 * s});
    game::addButton(this, "2025_backbtn.png", "2025_backbtn_down.png", this, SEL(LevelMenu, onBack),
                    CGPoint{size.width - 45 * s, size.height - 35 * s});

    GameHUD::loadBestScore();
    const std::string texts[] = {
        platform::format("Best Run: %u", GameHUD::bestScore()),
        platform::format("Runs Played: %u", GameHUD::runsPlayed()),
        platform::format("Average Loads: %u", GameHUD::avgLoads()),
        platform::format("Loads Completed: %u", GameHUD::loadsCompleted()),
    };
    // The larger screen's rows are placed on their own, not doubled from the smaller one's.
    float dx = level == 2 ? 3 : 0, dy = level == 2 ? 1 : 0;
    // Only a factor of exactly 2 takes the hand-placed large rows. Any other factor scales the
    // level 2 nudge by s but keeps the rows as given. Example, level 2 at s = 1: the first label
    // sits at (26, 84); at s = 2 it sits at (49, 174).
    bool large = s == 2.0f;
    const float rows[] = {83, 66, 47, 30}, largeRows[] = {172, 136, 100, 66};
    std::string font = CCFileUtils::deviceSpecificFileName("levelscreen.fnt");
    for (int i = 0; i < 4; ++i) {
        Ref<CCBitmapFontAtlas> label = CCBitmapFontAtlas::bitmapFontAtlasWithString(texts[i], font);
        // A label whose font fails to load is skipped, and its slot in labels_ stays null.
        if (!label) continue;
        label->setAnchorPoint(CGPoint{0, 0});
        label->setPosition(large ? CGPoint{46 + dx, largeRows[i] + 2 * dy}
                                 : CGPoint{23 + dx * s, rows[i] + dy * s});
        addChild(label.get());
        labels_[i] = label.get();
    }
    // Scheduled without an interval, so it fires on the next frame; the callback unschedules
    // itself, so the sounds load only once, after the layer is built.
    schedule(SEL(LevelMenu, preloadGameSounds));
    return true;
}

void LevelMenu::preloadGameSounds(ccTime) {
    unschedule(SEL(LevelMenu, preloadGameSounds));
    GameSounds::preloadGameSounds();
}

void LevelMenu::onStart(platform::Object*) {
    GameSounds::buttonPressed();
    // The menu music stops before the fade begins, so it does not carry over into the game.
    GameSounds::player()->stopBackgroundMusic();
    game::fadeTo(GameScene::scene());
}

void LevelMenu::onBack(platform::Object*) {
    GameSounds::buttonPressed();
    game::fadeTo(ChooseLevelMenuu::scene());
}
