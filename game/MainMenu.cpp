/*
 * Builds the title screen and sends each button to its screen through a fade. init loads the
 * button frames, lays out the background and a strip under the button row, then applies the stored
 * volumes before the menu music starts, so the music begins at the chosen level. The high-score
 * button makes this layer the leaderboard manager's delegate and asks for the leaderboard. The
 * manager then hands the leaderboard controller back through pushLeaderboard and popLeaderboard,
 * which present and dismiss it modally on the application delegate's root controller.
 */
#include "game/MainMenu.h"

#include "engine/CCDirector.h"
#include "engine/CCSprite.h"
#include "engine/CCTextureCache.h"
#include "game/AboutTamblewickController.h"
#include "game/AppDelegate.h"
#include "game/ChooseLevelMenuu.h"
#include "game/GameSounds.h"
#include "game/HowToMenu.h"
#include "game/MenuSupport.h"
#include "game/OptionsMenu.h"
#include "game/TamblewickFakeScene.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ViewController.h"

using platform::Ref;

Ref<CCScene> MainMenu::scene() {
    return game::sceneWithLayer<MainMenu>();
}

void MainMenu::configureAudioVolume() {
    Ref<platform::UserDefaults> defaults = platform::UserDefaults::standardUserDefaults();
    // Each key is tested for presence first, and floatForKey is read only when a value was stored,
    // so a stored 0 keeps that sound muted while a missing key takes the default.
    platform::Value music = defaults->objectForKey("kMusicVolume");
    platform::Value effects = defaults->objectForKey("kEffectsVolume");
    GameSoundsPlayer* player = GameSounds::player();
    player->setBackgroundMusicVolume(music.isNull() ? 0.75f : defaults->floatForKey("kMusicVolume"));
    player->setEffectsVolume(effects.isNull() ? 1.0f : defaults->floatForKey("kEffectsVolume"));
}

// Once the menu is torn down, textures that nothing uses any more are dropped from the shared
// cache.
MainMenu::~MainMenu() {
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

bool MainMenu::init() {
    if (!CCLayer::init()) return false;
    CGSize size = game::menuWinSize();
    float s = game::menuScale();
    game::loadFrameList("buttonsMainMenu.plist");
    game::addPicture(this, "2030_bkgrd.png");
    // The strip sits at the same height as the button row and is added before the menu, so it is
    // drawn beneath the buttons.
    if (Ref<CCSprite> strip = CCSprite::spriteWithSpriteFrameName("2030_TP.png")) {
        strip->setPosition(CGPoint{size.width / 2, 65 * s});
        addChild(strip.get());
    }
    bool gameCenter = game::QuibGameCenterManager::isGameCenterAvailable();
    // The spacer uses the same frame for both states and an empty handler, so pressing it shows no
    // change and does nothing.
    Ref<CCMenuItemSprite> items[] = {
        game::imageButton("2030_playbtn.png", "2030_playbtn_down.png", this, SEL(MainMenu, onPlay)),
        gameCenter
            ? game::imageButton("2030_highscorebtn.png", "2030_highscorebtn_down.png", this,
                                SEL(MainMenu, onHighScores))
            : game::imageButton("2030_spacebtn.png", "2030_spacebtn.png", this, SEL(MainMenu, onSpace)),
        game::imageButton("2030_howtobtn.png", "2030_howtobtn_down.png", this, SEL(MainMenu, onHowTo)),
        game::imageButton("2030_optionsbtn.png", "2030_optionsbtn_down.png", this, SEL(MainMenu, onOptions)),
        game::imageButton("2030_orvobtn.png", "2030_orvobtn_down.png", this, SEL(MainMenu, onOrvo)),
    };
    // The menu takes all five items in order; alignItemsHorizontally spaces them evenly around the
    // menu's position, which is then set to the middle of the window.
    Ref<CCMenu> menu = CCMenu::menuWithItems(
        {items[0].get(), items[1].get(), items[2].get(), items[3].get(), items[4].get()});
    menu->alignItemsHorizontally();
    menu->setPosition(CGPoint{size.width / 2, 65 * s});
    addChild(menu.get());
    // The volumes are applied before the music starts, so the song begins at the stored volume.
    configureAudioVolume();
    GameSounds::player()->playBackgroundMusic("song1.mp3");
    return true;
}

void MainMenu::onPlay(platform::Object*) {
    GameSounds::buttonPressed();
    game::fadeTo(ChooseLevelMenuu::scene());
}

void MainMenu::onHowTo(platform::Object*) {
    GameSounds::buttonPressed();
    game::fadeTo(HowToMenu::scene());
}

void MainMenu::onOptions(platform::Object*) {
    GameSounds::buttonPressed();
    game::fadeTo(OptionsMenu::scene());
}

void MainMenu::onHighScores(platform::Object*) {
    // The delegate is set before the leaderboard is requested, so the manager's pushLeaderboard
    // call reaches this layer. Unlike the other buttons, no click sound plays here.
    game::QuibGameCenterManager* manager = game::QuibGameCenterManager::sharedManager();
    manager->setDelegate(this);
    manager->showLeaderboard();
}

void MainMenu::onSpace(platform::Object*) {}

void MainMenu::onOrvo(platform::Object*) {
    GameSounds::buttonPressed();
    // The scene change starts first; the about controller is opened right after, while the fade is
    // still running.
    game::fadeTo(TamblewickFakeScene::scene());
    AboutTamblewickController::open();
}

void MainMenu::pushLeaderboard(platform::Object* controller) {
    // Anything that is not a view controller, or a missing application delegate or root
    // controller, leaves the call with no effect; otherwise the leaderboard is presented modally
    // with animation.
    auto* leaderboard = dynamic_cast<platform::ViewController*>(controller);
    AppDelegate* app = AppDelegate::current();
    if (!leaderboard || !app || !app->controller()) return;
    app->controller()->presentModalViewController(leaderboard, true);
}

void MainMenu::popLeaderboard(platform::Object*) {
    AppDelegate* app = AppDelegate::current();
    // The root controller dismisses whatever it presents modally, with animation; without a
    // delegate or root controller nothing happens.
    if (app && app->controller()) app->controller()->dismissModalViewControllerAnimated(true);
}
