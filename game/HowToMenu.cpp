/*
 * The how-to screen layer: it shows the instructions picture and a back button that plays the
 * button sound and fades to the main menu.
 */
#include "game/HowToMenu.h"

#include "engine/CCTextureCache.h"
#include "game/GameSounds.h"
#include "game/MainMenu.h"
#include "game/MenuSupport.h"

platform::Ref<CCScene> HowToMenu::scene() {
    return game::sceneWithLayer<HowToMenu>();
}

// Runs when the screen is destroyed, so textures that are no longer in use are dropped from the
// cache.
HowToMenu::~HowToMenu() {
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

bool HowToMenu::init() {
    if (!CCLayer::init()) return false;
    CGSize size = game::menuWinSize();
    float s = game::menuScale();
    game::addPicture(this, "2028_instructions.png");
    game::loadFrameList("buttons.plist");
    game::addButton(this, "2025_backbtn.png", "2025_backbtn_down.png", this, SEL(HowToMenu, onBack),
                    CGPoint{size.width - 45 * s, size.height - 39 * s});
    return true;
}

void HowToMenu::onBack(platform::Object*) {
    GameSounds::buttonPressed();
    game::fadeTo(MainMenu::scene());
}
