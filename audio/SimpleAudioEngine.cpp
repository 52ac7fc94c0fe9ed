/*
 * Implements the audio facade over three module-level objects: init fetches the shared audio
 * manager, takes its sound engine, and builds a buffer manager that turns file paths into sound
 * ids; each facade method forwards to one of them. The facade lives in a lasting shared slot
 * filled on the first sharedEngine call. end takes the facade out of the slot, clears the manager
 * pointer under gSharedLock, ends the audio manager, then drops the buffer manager and the facade.
 * Effects go to source group 0; music and the mute and enabled switches go to the audio manager.
 */
#include "audio/SimpleAudioEngine.h"

#include <mutex>

#include "audio/CDAudioManager.h"
#include "audio/CDBufferManager.h"
#include "audio/CDSoundEngine.h"
#include "audio/CDSoundSource.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/SharedInstance.h"

namespace {
platform::SharedInstance<SimpleAudioEngine>& sharedSlot() {
    return platform::SharedInstance<SimpleAudioEngine>::lasting();
}
// Guards the module's hold on the audio manager while the facade ends.
std::mutex gSharedLock;
// Set by init; cleared by end or by the destructor of the last facade.
CDAudioManager* am = nullptr;
CDSoundEngine* soundEngine = nullptr;
platform::Ref<CDBufferManager> bufferManager;

// Effects play in the group that holds every source.
constexpr int kEffectsSourceGroup = 0;
} // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
    // The lambda builds the facade and runs init before the slot hands it out.
    return sharedSlot().get([] {
        platform::Ref<SimpleAudioEngine> engine = platform::adopt(new SimpleAudioEngine());
        engine->init();
        return engine;
    });
}

void SimpleAudioEngine::end() {
    // Taken out of the slot first, so when the last reference drops below, the destructor finds no
    // shared facade and clears the module pointers.
    platform::Ref<SimpleAudioEngine> engine = sharedSlot().take();
    std::lock_guard<std::mutex> lock(gSharedLock);
    am = nullptr;
    // Runs after am is cleared, so the module no longer points at the manager being ended.
    CDAudioManager::end();
    bufferManager = nullptr;
    engine = nullptr;
}

SimpleAudioEngine::SimpleAudioEngine() {
    // Fires when the slot already holds a facade.
    PLATFORM_ASSERT(sharedSlot().existing() == nullptr,
                    "Attempted to allocate a second instance of a singleton.");
}

bool SimpleAudioEngine::init() {
    am = CDAudioManager::sharedManager();
    soundEngine = am->soundEngine();
    // A fresh buffer manager for each init, bound to the engine just fetched.
    bufferManager = platform::make<CDBufferManager>();
    bufferManager->initWithEngine(soundEngine);
    mute_ = false;
    enabled_ = true;
    return true;
}

SimpleAudioEngine::~SimpleAudioEngine() {
    // A facade held past `end` leaves the one that replaced it working.
    if (sharedSlot().existing()) return;
    am = nullptr;
    soundEngine = nullptr;
    bufferManager = nullptr;
}

// ---- Music

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& filePath) {
    am->preloadBackgroundMusic(filePath);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath) {
    am->playBackgroundMusic(filePath, true);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath, bool loop) {
    am->playBackgroundMusic(filePath, loop);
}

void SimpleAudioEngine::stopBackgroundMusic() {
    am->stopBackgroundMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    am->pauseBackgroundMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    am->resumeBackgroundMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    am->rewindBackgroundMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() {
    return am->isBackgroundMusicPlaying();
}

bool SimpleAudioEngine::willPlayBackgroundMusic() {
    return am->willPlayBackgroundMusic();
}

// ---- Effects

ALuint SimpleAudioEngine::playEffect(const std::string& filePath) {
    // Defaults: normal pitch, centred, full gain.
    return playEffect(filePath, 1.0f, 0.0f, 1.0f);
}

ALuint SimpleAudioEngine::playEffect(const std::string& filePath, float pitch, float pan, float gain) {
    int soundId = bufferManager->bufferForFile(filePath, true);
    // A file that cannot be loaded answers the same sentinel the engine gives for a refused play.
    if (soundId == -1) return kCDSoundMuted;
    return soundEngine->playSound(soundId, kEffectsSourceGroup, pitch, pan, gain, false);
}

void SimpleAudioEngine::stopEffect(ALuint soundId) {
    // The argument is the source handle that playEffect returned, not a sound id.
    soundEngine->stopSound(soundId);
}

void SimpleAudioEngine::preloadEffect(const std::string& filePath) {
    bufferManager->bufferForFile(filePath, true);
}

void SimpleAudioEngine::unloadEffect(const std::string& filePath) {
    bufferManager->releaseBufferForFile(filePath);
}

platform::Ref<CDSoundSource> SimpleAudioEngine::soundSourceForFile(const std::string& filePath) {
    int soundId = bufferManager->bufferForFile(filePath, true);
    // Null on a failed load here; the engine answers null when no source of group 0 is free.
    if (soundId == -1) return nullptr;
    return soundEngine->soundSourceForSound(soundId, kEffectsSourceGroup);
}

// ---- Volumes and switches

float SimpleAudioEngine::backgroundMusicVolume() {
    return am->backgroundMusic()->volume();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    am->backgroundMusic()->setVolume(volume);
}

float SimpleAudioEngine::effectsVolume() {
    return soundEngine->masterGain();
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    soundEngine->setMasterGain(volume);
}

void SimpleAudioEngine::setMute(bool mute) {
    // Only a change reaches the audio manager; repeated calls are dropped.
    if (mute == mute_) return;
    mute_ = mute;
    am->setMute(mute);
}

void SimpleAudioEngine::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    am->setEnabled(enabled);
}
