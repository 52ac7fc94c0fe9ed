#include "game/GameScene.h"

#include "audio/SimpleAudioEngine.h"
#include "engine/CCAnimate.h"
#include "engine/CCAnimation.h"
#include "engine/CCDirector.h"
#include "engine/CCSpriteBatchNode.h"
#include "engine/CCSpriteFrameCache.h"
#include "game/BackgroundObjects.h"
#include "game/GameRandom.h"
#include "game/GameSounds.h"
#include "platform/foundation/Strings.h"

using platform::Ref;

namespace {
GameScene* gInstance = nullptr;
}

Ref<CCScene> GameScene::scene() {
    Ref<CCScene> scene = CCScene::node();
    auto layer = platform::make<GameScene>();
    if (!layer->init()) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

GameScene* GameScene::instance() {
    return gInstance;
}

GameScene::~GameScene() {
    if (AppDelegate* delegate = AppDelegate::current()) {
        delegate->setIsPlaying(false);
        if (delegate->pauseDelegate() == this) delegate->setPauseDelegate(nullptr);
    }
    if (gInstance == this) gInstance = nullptr;
}

bool GameScene::init() {
    if (!CCLayer::init()) return false;
    gInstance = this;
    setIsTouchEnabled(true);
    speedBoost_ = 1.0f;
    return true;
}

bool GameScene::isPlaying() const {
    AppDelegate* delegate = AppDelegate::current();
    return delegate && delegate->isPlaying();
}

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
}

void GameScene::onPauseGameWithoutAlert() {
    setIsPlaying(false);
    setIsPaused(true);
    CCDirector::sharedDirector()->pause();
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    audio->pauseBackgroundMusic();
    effectsVolumePrePause_ = audio->effectsVolume();
    audio->setEffectsVolume(0);
}

void GameScene::onResumeGame() {
    if (GameScene* scene = instance()) scene->setIsPlaying(true);
    setIsPaused(false);
    CCDirector::sharedDirector()->resume();
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    audio->resumeBackgroundMusic();
    audio->setEffectsVolume(effectsVolumePrePause_);
}

void GameScene::showPooOrPeeAt(CGPoint position) {
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile("panicOccured.plist");
    Ref<CCSpriteBatchNode> batch = CCSpriteBatchNode::batchNodeWithFile("panicOccured.png");
    if (!batch) return;
    Ref<CCSprite> splash = CCSprite::spriteWithBatchNode(batch.get(), CGRectZero);
    splash->setPosition(position);
    batch->addChild(splash.get());
    addChild(batch.get(), 4);

    const bool pee = GameRandom::unit() < 0.5f;
    Ref<CCAnimation> animation = CCAnimation::animationWithName("panicOccured", 0.1f);
    for (int i = 0; i < (pee ? 5 : 7); ++i)
        animation->addFrame(cache->spriteFrameByName(
            platform::format(pee ? "2020_peesplash%d.png" : "2020_poosplat%d.png", i)));
    if (animation->frameCount() > 0)
        splash->runAction(CCAnimate::actionWithAnimation(animation.get(), false).get());
}

void GameScene::onCrash() {
    SimpleAudioEngine::sharedEngine()->stopBackgroundMusic();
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
    unschedule(SEL(GameScene, onCrashTimeOut));
    crashTimedOut_ = true;
}
