// The one audio interface the rest of the system calls: effects named by file path, played through the
// sound engine in its group 0 (all sources), and background music on the audio manager's channel 0.
//
// Ownership: one shared facade, made on first use (making the shared audio manager in its default mode
// if there is none) and released by `end`, which ends the audio manager too.
// Threads: main thread; the facade may be asked for from any thread.
// Errors: nothing raises or logs; an effect that cannot be loaded answers kCDSoundMuted and is tried
// again on the next request.
#pragma once

#include <AL/al.h>

#include <string>

#include "audio/CDAudioInterruptProtocol.h"
#include "platform/foundation/Object.h"

class CDSoundSource;

class SimpleAudioEngine : public platform::Object, public CDAudioInterruptProtocol {
public:
    // Asserts while the shared facade exists: there is one facade.
    SimpleAudioEngine();
    ~SimpleAudioEngine() override;

    static SimpleAudioEngine* sharedEngine();
    // Releases the facade and ends the shared audio manager.
    static void end();
    bool init();

    // Music.
    void preloadBackgroundMusic(const std::string& filePath);
    // Loops for ever.
    void playBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying();
    bool willPlayBackgroundMusic();

    // Effects. The handle is the OpenAL source that plays (for `stopEffect`), kCDSoundMuted when the
    // file cannot be loaded or the engine refuses, or kCDNoSource when no source is free. A file not
    // preloaded is decoded on the calling thread first. `pan` runs from −1 (left) to 1 (right).
    ALuint playEffect(const std::string& filePath);
    ALuint playEffect(const std::string& filePath, float pitch, float pan, float gain);
    void stopEffect(ALuint soundId);
    void preloadEffect(const std::string& filePath);
    void unloadEffect(const std::string& filePath);
    // A source held for the caller with the file attached; null when the file cannot be loaded or no
    // source is free.
    platform::Ref<CDSoundSource> soundSourceForFile(const std::string& filePath);

    // Volumes, 0..1: the effects are the sound engine's master gain, the music channel 0's volume.
    float backgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);
    float effectsVolume();
    void setEffectsVolume(float volume);

    // Passed on to the audio manager when they change.
    void setMute(bool mute) override;
    bool mute() const override { return mute_; }
    void setEnabled(bool enabled) override;
    bool enabled() const override { return enabled_; }

private:
    bool mute_ = false, enabled_ = true;
};
