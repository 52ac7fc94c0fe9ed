/*
 * Runs a level: a layer that stacks the background, targets, paths, people, foreground, HUD and UI
 * at fixed depths and records itself as the one live scene. Touches on a person start a path on
 * the path layer, moves extend it, and lifting or cancelling ends it. Pause and resume keep the
 * app delegate's playing and paused flags, the director, the music and the effects volume in step.
 * A crash stops play and, 3 s later, adds the game-over overlay above the UI.
 */
#include "game/GameScene.h"

#include "engine/CCAnimate.h"
#include "engine/CCAnimation.h"
#include "engine/CCDirector.h"
#include "engine/CCSpriteBatchNode.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTextureCache.h"
#include "engine/CCTouchDispatcher.h"
#include "game/BackgroundObjects.h"
#include "game/ChooseLevelMenuu.h"
#include "game/GameBackground.h"
#include "game/GameForeground.h"
#include "game/GameHUD.h"
#include "game/GameObjects.h"
#include "game/GameOverScene.h"
#include "game/GamePaths.h"
#include "game/GameRandom.h"
#include "game/GameSounds.h"
#include "game/GameUI.h"
#include "game/IncomingMarker.h"
#include "game/LevelGeometry.h"
#include "game/MathHelper.h"
#include "game/MovingObject.h"
#include "game/TargetObjects.h"
#include "game/MenuSupport.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

using platform::Ref;

namespace {
// The live scene: set in init, cleared by the destructor only while it still points at that scene.
GameScene* gInstance = nullptr;
}

// Null when initWithLevel fails.
Ref<CCScene> GameScene::scene() {
    Ref<CCScene> scene = CCScene::node();
    auto layer = platform::make<GameScene>();
    if (!layer->initWithLevel()) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

GameScene* GameScene::instance() {
    return gInstance;
}

GameScene::~GameScene() {
    // A scene that is no longer the current one leaves the flags of the run that replaced it alone.
    if (AppDelegate* delegate = gInstance == this ? AppDelegate::current() : nullptr) {
        delegate->setIsPlaying(false);
        if (delegate->pauseDelegate() == this) delegate->setPauseDelegate(nullptr);
    }
    if (gInstance == this) gInstance = nullptr;
}

// Each new scene replaces the previous one as the live instance.
bool GameScene::init() {
    if (!CCLayer::init()) return false;
    gInstance = this;
    setIsTouchEnabled(true);
    speedBoost_ = 1.0f;
    return true;
}

// Keeps `layer` in `field` and adds it at `z`; a layer that failed to build is left out.
template <class T> static void addLayer(GameScene* scene, Ref<T> layer, T*& field, int z) {
    // A null layer leaves the field as it was.
    if (!layer) return;
    field = layer.get();
    scene->addChild(layer.get(), z);
}

// Depths: background 0, background objects 2, level 4's bridge 3, targets 5, paths 6, marker 7,
// people 8, foreground 9, HUD 10, UI 50.
bool GameScene::initWithLevel() {
    if (!init()) return false;
    const float s = CCDirector::sharedDirector()->contentScaleFactor();
    addLayer(this, GameBackground::background(), background_, 0);
    addLayer(this, BackgroundObjects::objects(), backgroundObjects_, 2);
    // The score is reset before the HUD is made.
    GameHUD::resetScore();
    addLayer(this, GameHUD::hud(), hud_, 10);
    if (ChooseLevelMenuu::getLevel() == 4) {
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("level4iphone.plist");
        if (Ref<CCSprite> bridge = game::frameSprite("2041_bridge.png")) {
            bridge->setPosition(CGPointMake(game::kBridgePosition.x * s, game::kBridgePosition.y * s));
            addChild(bridge.get(), 3);
        }
    }
    addLayer(this, TargetObjects::targetObjects(), targetObjects_, 5);
    addLayer(this, GamePaths::paths(), paths_, 6);
    IncomingMarker* marker = nullptr;
    addLayer(this, IncomingMarker::incomingMarker(), marker, 7);
    addLayer(this, GameObjects::objects(), objects_, 8);
    // The marker reaches the people layer only through this call; a failed people layer leaves it
    // unused.
    if (objects_) objects_->setMarker(marker);
    addLayer(this, GameForeground::foreground(), foreground_, 9);
    addLayer(this, GameUI::ui(), ui_, 50);

    // Also makes this scene the delegate's pause delegate.
    setIsPlaying(true);
    GameSounds::preloadGameSounds2();
    // Fires once a second later, since onInitDelay unschedules itself.
    schedule(SEL(GameScene, onInitDelay), 1.0f);
    return true;
}

void GameScene::onInitDelay(ccTime) {
    unschedule(SEL(GameScene, onInitDelay));
    // Clears textures no layer took, after all layers were built.
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    GameSounds::playBackgroundMusic();
}

void GameScene::registerWithTouchDispatcher() {
    // Registered as a targeted delegate that swallows touches it claims.
    CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool GameScene::ccTouchBegan(platform::Touch* touch, platform::Event*) {
    const CGPoint location = MathHelper::getTouchLocation(touch);
    // Logs each touch as an offset from (240, 160).
    platform::log("\nb2Vec2(%f*scl/ PTM_RATIO, %f*scl/ PTM_RATIO),", double(location.x) - 240,
                  double(location.y) - 160);
    // Under the pause overlay the run stands still: nothing starts there.
    if (CCDirector::sharedDirector()->isPaused()) return false;
    // Only a touch on a person is claimed, so moved and ended calls follow; a background object is
    // touched but the touch is not claimed.
    if (MovingObject* person = objects_ ? objects_->getObjectAtLocation(location) : nullptr) {
        person->onTouch();
        if (paths_) paths_->startPathForObject(person, location);
        return true;
    }
    if (MovingObject* object =
            backgroundObjects_ ? backgroundObjects_->getObjectAtLocation(location) : nullptr)
        object->onTouch();
    return false;
}

// Extends the path only while one is being drawn.
void GameScene::ccTouchMoved(platform::Touch* touch, platform::Event*) {
    if (paths_) paths_->addPathPointsFromTouch(MathHelper::getTouchLocation(touch), targetObjects_);
}

void GameScene::ccTouchEnded(platform::Touch* touch, platform::Event*) {
    if (!paths_) return;
    // The lift point is added before the path ends; a cancelled touch does the same.
    paths_->addPathPointsFromTouch(MathHelper::getTouchLocation(touch), targetObjects_);
    paths_->endPath();
}

void GameScene::ccTouchCancelled(platform::Touch* touch, platform::Event* event) {
    ccTouchEnded(touch, event);
}

bool GameScene::isPlaying() const {
    AppDelegate* delegate = AppDelegate::current();
    return delegate && delegate->isPlaying();
}

// Stopping clears the pause delegate; playing makes this scene the delegate, unless it already is.
void GameScene::setIsPlaying(bool playing) {
    AppDelegate* delegate = AppDelegate::current();
    if (!delegate) return;
    delegate->setIsPlaying(playing);
    if (!playing)
        delegate->setPauseDelegate(nullptr);
    else if (delegate->pauseDelegate() != this)
        delegate->setPauseDelegate(this);
}

void GameScene::setIsPaused(bool paused) {
    if (AppDelegate* delegate = AppDelegate::current()) delegate->setIsPaused(paused);
}

void GameScene::onPauseGame() {
    onPauseGameWithoutAlert();
    if (ui_) ui_->showPauseGameDialog();
}

// Flags first, then the director stops and sound is paused; the effects volume is remembered and
// set to zero.
void GameScene::onPauseGameWithoutAlert() {
    setIsPlaying(false);
    setIsPaused(true);
    CCDirector::sharedDirector()->pause();
    GameSoundsPlayer* audio = GameSounds::player();
    audio->pauseBackgroundMusic();
    // A second pause before the resume must not save the silence as the volume to give back.
    if (!paused_) effectsVolumePrePause_ = audio->effectsVolume();
    paused_ = true;
    audio->setEffectsVolume(0);
}

void GameScene::onResumeGame() {
    // Play resumes on the live scene, which may not be this one.
    if (GameScene* scene = instance()) scene->setIsPlaying(true);
    setIsPaused(false);
    CCDirector::sharedDirector()->resume();
    GameSoundsPlayer* audio = GameSounds::player();
    audio->resumeBackgroundMusic();
    // The volume is given back only after a pause, so a resume without one leaves it as it is.
    if (paused_) audio->setEffectsVolume(effectsVolumePrePause_);
    paused_ = false;
}

// Each call adds a new batch node at depth 4, drawn below the targets.
void GameScene::showPooOrPeeAt(CGPoint position) {
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile("panicOccured.plist");
    Ref<CCSpriteBatchNode> batch = CCSpriteBatchNode::batchNodeWithFile("panicOccured.png");
    if (!batch) return;
    Ref<CCSprite> splash = CCSprite::spriteWithBatchNode(batch.get(), CGRectZero);
    splash->setPosition(position);
    batch->addChild(splash.get());
    addChild(batch.get(), 4);

    // About half the time it is pee: frames peesplash0 to 4, otherwise poosplat0 to 6, each 0.1 s;
    // it runs only when frames were found.
    const bool pee = GameRandom::unit() < 0.5f;
    Ref<CCAnimation> animation = CCAnimation::animationWithName("panicOccured", 0.1f);
    for (int i = 0; i < (pee ? 5 : 7); ++i)
        animation->addFrame(cache->spriteFrameByName(
            platform::format(pee ? "2020_peesplash%d.png" : "2020_poosplat%d.png", i)));
    if (animation->frameCount() > 0)
        splash->runAction(CCAnimate::actionWithAnimation(animation.get(), false).get());
}

void GameScene::onCrash() {
    // Music stops, both effects play, playing ends (clearing the pause delegate) and background
    // actions stop on every call.
    GameSounds::player()->stopBackgroundMusic();
    GameSounds::playEffect("sfx_losefart.mp3");
    GameSounds::playEffect("sfx_gameover.mp3");
    setIsPlaying(false);
    if (backgroundObjects_) backgroundObjects_->stopAllActions();
    // The timer is set once: the overlay comes 3.0 s after the first call.
    if (!crashTimerSet_) {
        crashTimerSet_ = true;
        schedule(SEL(GameScene, onCrashTimeOut), 3.0f);
    }
}

void GameScene::onCrashTimeOut(ccTime) {
    // Unscheduled at once so the overlay is added one time only.
    unschedule(SEL(GameScene, onCrashTimeOut));
    crashTimedOut_ = true;
    // Depth 51 puts the overlay above the UI at 50.
    if (Ref<CCScene> overlay = GameOverScene::scene()) addChild(overlay.get(), 51);
}
