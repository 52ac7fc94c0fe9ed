#include "game/GameScene.h"

#include "audio/SimpleAudioEngine.h"
#include "engine/CCDirector.h"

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
