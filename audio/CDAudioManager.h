// The audio engine's root: chooses the audio-session category from a mode, owns the sound engine and the
// two long-audio channels (channel 0 is the background music), and handles session interruptions and,
// when asked, the application's resigning and becoming active.
//
// Ownership: one shared manager, made on first use (or on a worker by `initAsynchronously`) and released
// by `end`; it owns the sound engine and the channels. The completion listener is not owned.
// Threads: the shared manager may be asked for from any thread; everything else on the main thread.
// Errors: session failures are answered as false and otherwise ignored (activation after an interruption
// is retried); a music file that cannot be opened leaves channel 0 silent.
#pragma once

#include <string>
#include <vector>

#include "audio/CDAudioInterruptProtocol.h"
#include "audio/CDLongAudioSource.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Selector.h"

class CDSoundEngine;
namespace platform {
class Notification;
}

enum : int {
    kCDModeEffectsOnly = 0,                     // Ambient, no music
    kCDModeEffectsAndMusic = 1,                 // SoloAmbient
    kCDModeEffectsAndMusicUnlessOtherAudio = 2, // Ambient and no music while other audio plays
    kCDModePlayback = 3,
    kCDModePlayAndRecord = 4,
};

enum : int {
    kCDResignIgnore = 0,
    kCDResignPauseAndResume = 1,
    kCDResignStopAll = 2,
};

enum : int {
    kCDManagerStateUninitialised = 0,
    kCDManagerStateInitialising = 1,
    kCDManagerStateInitialised = 2,
};

enum : int {
    kCDChannelBackgroundMusic = 0,
    kCDChannelAuxiliary = 1,
};

class CDAudioManager : public platform::Object,
                       public CDLongAudioSourceDelegate,
                       public CDAudioInterruptProtocol,
                       public platform::AudioSessionDelegate,
                       public platform::AudioSessionInterruptionFlagsDelegate {
public:
    // Asserts while a shared manager exists: there is one audio manager.
    CDAudioManager();
    ~CDAudioManager() override;

    // The mode the shared manager will be made in (default: kCDModeEffectsAndMusicUnlessOtherAudio).
    static void configure(int mode);
    // Made on first use. The class keeps it until `end`.
    static CDAudioManager* sharedManager();
    // The shared manager if one exists, without making one.
    static CDAudioManager* existingSharedManager();
    static int sharedManagerState();
    // Only while uninitialised: records the mode and makes the shared manager on a worker thread. A
    // `sharedManager` call meanwhile waits for it.
    static void initAsynchronously(int mode);
    // Releases the shared manager (after a pending asynchronous start). The state is kept.
    static void end();
    // `end`, then the state and the configured mode are forgotten (tests).
    static void resetForTesting();

    // Becomes the audio session's delegate, applies the mode, makes the sound engine and the channels.
    // The session is activated only when an interruption ends.
    bool init(int mode);

    // Modes above 4 (and below 0) behave as kCDModeEffectsAndMusicUnlessOtherAudio, which reads whether
    // other audio plays now.
    void setMode(int mode);
    int mode() const { return mode_; }
    CDSoundEngine* soundEngine() const { return soundEngine_.get(); }
    CDLongAudioSource* backgroundMusic() const { return backgroundMusic_; }
    bool willPlayBackgroundMusic() const { return willPlayBackgroundMusic_; }
    bool isOtherAudioPlaying() const;
    // No audio route, or an empty one.
    bool isDeviceMuted() const;

    // Loads into channel 0 and, when music may play and the manager is not muted, plays it for ever
    // (loop) or once.
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void preloadBackgroundMusic(const std::string& filePath);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    // Only when music may play and the manager is not muted.
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // `selector` is called on `listener` (not owned) whenever channel 0 finishes playing.
    void setBackgroundMusicCompletionListener(platform::Object* listener, platform::Selector<> selector);

    // Channels 0 and 1; null for any other number.
    CDLongAudioSource* audioSourceForChannel(int channel) const;
    // Loads the file into the channel and answers it (null for an unknown channel).
    CDLongAudioSource* audioSourceLoad(const std::string& filePath, int channel);

    // Passed on to the sound engine and every channel.
    void setMute(bool mute) override;
    bool mute() const override { return mute_; }
    void setEnabled(bool enabled) override;
    bool enabled() const override { return enabled_; }

    bool audioSessionSetCategory(platform::AudioSessionCategory category);
    // Records the new activity only when the session accepted it.
    bool audioSessionSetActive(bool active);
    // Deactivates the session and detaches the OpenAL context.
    void audioSessionInterrupted();
    // Reactivates the session (retrying every 0.5 s of platform::Clock, 11 tries in all) and re-attaches
    // the sound engine's context. Channels restart themselves.
    void audioSessionResumed();

    // From the audio session.
    void beginInterruption() override;
    void endInterruption() override;
    // Resumes only for the should-resume flag (1).
    void endInterruptionWithFlags(unsigned flags) override;

    // With `autoHandle`, the application's notifications are observed (from the first such call on).
    void setResignBehavior(int resignBehavior, bool autoHandle);
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillResignActive(platform::Notification* notification);
    void applicationDidBecomeActive(platform::Notification* notification);
    void applicationWillTerminate(platform::Notification* notification);

    // From channel 0.
    void cdAudioSourceDidFinishPlaying(CDLongAudioSource* audioSource) override;

    // Inspection.
    platform::AudioSessionCategory audioSessionCategory() const { return audioSessionCategory_; }
    bool audioSessionActive() const { return audioSessionActive_; }
    bool interrupted() const { return interrupted_; }
    bool resigned() const { return resigned_; }
    int resignBehavior() const { return resignBehavior_; }

private:
    platform::Ref<CDSoundEngine> soundEngine_;
    CDLongAudioSource* backgroundMusic_ = nullptr; // channel 0
    std::vector<platform::Ref<CDLongAudioSource>> audioSourceChannels_;
    platform::AudioSessionCategory audioSessionCategory_ = platform::AudioSessionCategory::Ambient;
    int mode_ = kCDModeEffectsAndMusicUnlessOtherAudio;
    platform::Weak<platform::Object> backgroundMusicCompletionListener_;
    platform::Selector<> backgroundMusicCompletionSelector_;
    bool willPlayBackgroundMusic_ = false;
    bool mute_ = false, enabled_ = true;
    bool resigned_ = false, interrupted_ = false, audioSessionActive_ = false, isObservingAppEvents_ = false;
    int resignBehavior_ = kCDResignIgnore;
};
