#include "game/PauseScene.h"

#include "engine/CCDirector.h"
#include "engine/CCMenu.h"
#include "game/GameHUD.h"
#include "game/GameScene.h"
#include "game/GameSounds.h"
#include "game/MainMenu.h"
#include "game/MenuSupport.h"
#include "platform/foundation/RunLoop.h"

using platform::Ref;

namespace {

// The menu music asked for once more after the way back to the main menu.
class MenuMusicCue : public platform::Object {
public:
    void play() { GameSounds::player()->playBackgroundMusic("song1.mp3"); }
};

void resumeRun() {
    CCDirector::sharedDirector()->resume();
    if (GameScene* scene = GameScene::instance()) scene->onResumeGame();
}

} // namespace

Ref<CCScene> PauseScene::scene() {
    return game::sceneWithLayer<PauseScene>();
}

bool PauseScene::init() {
    if (!CCLayer::init()) return false;
    const CGSize win = game::menuWinSize();
    const float s = game::menuScale();
    game::loadFrameList("buttons.plist");
    game::addPicture(this, "2027_pausescreen.png");
    Ref<CCMenuItemSprite> menu =
        game::imageButton("2027_menubtn.png", "2027_menubtn_down.png", this, SEL(PauseScene, onMenu));
    Ref<CCMenuItemSprite> resume =
        game::imageButton("2027_resumebtn.png", "2027_resumebtn_down.png", this, SEL(PauseScene, onResume));
    if (menu && resume) {
        Ref<CCMenu> buttons = CCMenu::menuWithItems({menu.get(), resume.get()});
        buttons->alignItemsHorizontallyWithPadding(100 * s);
        buttons->setPosition(CGPointMake(win.width / 2, win.height / 2 - 50 * s));
        addChild(buttons.get());
    }
    return true;
}

void PauseScene::leave() {
    Ref<PauseScene> keep(this);
    CCNode* holder = dynamic_cast<CCScene*>(parent()) ? parent() : this;
    holder->removeFromParentAndCleanup(true);
}

void PauseScene::onResume(platform::Object*) {
    GameSounds::buttonPressed();
    leave();
    resumeRun();
}

void PauseScene::onMenu(platform::Object*) {
    GameSounds::buttonPressed();
    // The run ends here without its game-over overlay: its statistics are saved as that overlay saves them,
    // or the level screen would show them and the file forget them.
    GameHUD::saveBestScore();
    if (Ref<CCScene> menu = MainMenu::scene()) CCDirector::sharedDirector()->replaceScene(menu.get());
    resumeRun();
    auto cue = platform::make<MenuMusicCue>();
    platform::performSelectorAfterDelay(cue.get(), SEL(MenuMusicCue, play), 0.1);
}
