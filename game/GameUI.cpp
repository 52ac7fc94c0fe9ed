/*
 * Builds the play scene's control layer and answers its buttons by acting on the current GameScene
 * through instance(), doing nothing when there is none. The speed factor lives on the scene, not
 * here. The fast-forward button is found again through its menu and button tags so its images can
 * be swapped. The layer is also the alert delegate that resumes the run.
 */
#include "game/GameUI.h"

#include "engine/CCActionManager.h"
#include "engine/CCDirector.h"
#include "engine/CCMenu.h"
#include "engine/CCMenuItem.h"
#include "engine/CCSprite.h"
#include "game/ChooseLevelMenuu.h"
#include "game/GameScene.h"
#include "game/GameSounds.h"
#include "game/MenuSupport.h"
#include "game/PauseScene.h"
#include "platform/ui/Application.h"

using platform::Ref;

Ref<GameUI> GameUI::ui() {
    auto layer = platform::make<GameUI>();
    return layer->init() ? layer : nullptr;
}

bool GameUI::init() {
    if (!CCNode::init()) return false;
    const CGSize win = game::menuWinSize();
    const float s = game::menuScale();
    const bool level1 = ChooseLevelMenuu::getLevel() == 1;
    // The menus load these frames before a run; a scene made on its own needs them too.
    game::loadFrameList("buttons.plist");

    // Offsets are multiplied by menuScale, so the pause button keeps its distance from the
    // top-right corner at every scale. The anchor is set only when addButton answered a menu.
    if (CCMenu* pause =
            game::addButton(this, "2032_UI_pausebtn.png", "2032_UI_pausebtn_down.png", this,
                            SEL(GameUI, onPauseButton), CGPointMake(win.width - 21 * s, win.height - 15 * s)))
        pause->setAnchorPoint(CGPointMake(0.5f, 0.5f));

    if (Ref<CCSprite> backdrop = game::frameSprite("2032_ffbtn_bkgrd.png")) {
        backdrop->setPosition(level1 ? CGPointMake(19 * s, 6 * s) : CGPointMake(19 * s, 311 * s));
        addChild(backdrop.get());
    }
    if (Ref<CCMenuItemSprite> speed = game::imageButton("2032_UI_ffbtn.png", "2032_UI_ffbtn_down.png", this,
                                                        SEL(GameUI, onSpeedButton))) {
        // These tags are how onSpeedButton finds the menu and then this item again later.
        speed->setTag(kSpeedButtonTag);
        Ref<CCMenu> menu = CCMenu::menuWithItems({speed.get()});
        menu->setPosition(level1 ? CGPointMake(18 * s, 14 * s) : CGPointMake(18 * s, 305 * s));
        addChild(menu.get(), 0, kSpeedMenuTag);
    }
    return true;
}

void GameUI::onPauseButton(platform::Object*) {
    GameScene* scene = GameScene::instance();
    if (scene && scene->isPlaying()) scene->onPauseGame();
}

void GameUI::onSpeedButton(platform::Object*) {
    GameSounds::buttonPressed();
    GameScene* scene = GameScene::instance();
    if (!scene) return;
    // on is true when the boost was 1.0, so the press turns fast-forward on; any other value, 2.0
    // included, goes back to 1.0.
    const bool on = scene->speedBoost() == 1.0f;
    scene->setSpeedBoost(on ? 2.0f : 1.0f);
    CCNode* menu = getChildByTag(kSpeedMenuTag);
    if (auto* button =
            dynamic_cast<CCMenuItemSprite*>(menu ? menu->getChildByTag(kSpeedButtonTag) : nullptr)) {
        // While fast-forward is on, the button offers to play at normal speed again.
        Ref<CCSprite> normal = game::frameSprite(on ? "2032_UI_playbtn.png" : "2032_UI_ffbtn.png");
        Ref<CCSprite> pressed = game::frameSprite("2032_UI_playbtn_down.png");
        if (normal) button->setNormalImage(normal.get());
        if (pressed) button->setSelectedImage(pressed.get());
    }
    // Runs after setSpeedBoost, so running actions take the new factor: 2 after switching on, 1
    // after switching off.
    CCActionManager::sharedManager()->speedAllActionsBy(scene->speedBoost());
}

void GameUI::showPauseGameDialog() {
    // The overlay scene is added as a child of these controls, drawn over them; nothing is shown
    // when PauseScene::scene answers null.
    if (Ref<CCScene> overlay = PauseScene::scene()) addChild(overlay.get());
}

void GameUI::alertView(platform::AlertView*, int buttonIndex) {
    if (GameScene* scene = GameScene::instance()) scene->onResumeGame();
    // Every button resumes the run first; only a non-zero index also opens the link.
    if (buttonIndex != 0) platform::Application::sharedApplication()->openURL(kLink);
}
