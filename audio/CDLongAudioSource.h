// One channel of long audio (music): a file played through the platform's streaming audio player.
//
// Ownership: the source owns its player and a copy of the path it was given; the delegate is not owned.
// A file that cannot be opened leaves the source empty, without a player: transport does nothing and the
// next load of any path (the same one included) tries again.
// Threads: main thread.
#pragma once

#include <string>

#include "audio/CDAudioInterruptProtocol.h"
#include "audio/CDLongAudioSourceDelegate.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/foundation/Object.h"

enum : int {
    kCDLongAudioStateEmpty = 0,
    kCDLongAudioStateLoaded = 1,
};

class CDLongAudioSource : public platform::Object,
                          public platform::AudioPlayerDelegate,
                          public CDAudioInterruptProtocol {
public:
    CDLongAudioSource() = default;
    ~CDLongAudioSource() override;
    bool init();

    // Loading the path that is already loaded (the same string) rewinds it and leaves it paused; another
    // path replaces the player. The path is resolved by CDUtilities.
    void load(const std::string& filePath);

    // Only while enabled; clears `systemPaused`.
    void play();
    // Plays whether or not enabled.
    void resume();
    void pause();
    // Keeps the play position, like `pause`.
    void stop();
    void rewind();
    bool isPlaying() const;

    // 0..1; kept while muted and applied on unmuting.
    float volume() const { return volume_; }
    void setVolume(float volume);
    // −1 repeats for ever, 0 plays once, n plays n + 1 times.
    int numberOfLoops() const { return numberOfLoops_; }
    void setNumberOfLoops(int numberOfLoops);

    void setMute(bool mute) override;
    bool mute() const override { return mute_; }
    // Disabling pauses and rewinds; `play` does nothing while disabled.
    void setEnabled(bool enabled) override;
    bool enabled() const override { return enabled_; }

    // True for the background-music channel: its player does not restart after an interruption while
    // the shared audio manager will not play background music.
    bool backgroundMusic() const { return backgroundMusic_; }
    void setBackgroundMusic(bool backgroundMusic) { backgroundMusic_ = backgroundMusic; }
    // Set by the audio manager when it stopped the source on the application's resigning.
    bool systemPaused() const { return systemPaused_; }
    void setSystemPaused(bool systemPaused) { systemPaused_ = systemPaused; }

    // Not owned; must derive from platform::Object.
    CDLongAudioSourceDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(CDLongAudioSourceDelegate* delegate) { delegate_ = delegate; }

    // Null while nothing is loaded.
    platform::AudioPlayer* audioSourcePlayer() const { return audioSourcePlayer_.get(); }
    // The path as the caller passed it to `load`.
    const std::string& audioSourceFilePath() const { return audioSourceFilePath_; }
    int state() const { return state_; }

    // From the player.
    void audioPlayerDidFinishPlaying(platform::AudioPlayer* player, bool successfully) override;
    void audioPlayerBeginInterruption(platform::AudioPlayer* player) override;
    void audioPlayerEndInterruption(platform::AudioPlayer* player) override;

private:
    void releasePlayer();

    platform::Ref<platform::AudioPlayer> audioSourcePlayer_;
    std::string audioSourceFilePath_;
    int numberOfLoops_ = 0;
    float volume_ = 1.0f;
    platform::Weak<CDLongAudioSourceDelegate> delegate_;
    bool mute_ = false, enabled_ = true, backgroundMusic_ = false, systemPaused_ = false;
    int state_ = kCDLongAudioStateEmpty;
};
