/*
 * Keeps one process-wide CDAudioManager in a shared slot, alongside a mode guarded by a mutex and
 * an atomic state that any thread can read. Creation, through the first sharedManager call or on
 * the worker started by initAsynchronously, applies the mode to the audio session, then builds the
 * sound engine and two long-audio channels. Channel 0 is the background music and reports its end
 * to this manager. Mute and enable go to the engine and every channel. An interruption deactivates
 * the session and detaches the OpenAL context, and resuming reverses both. Once observed,
 * application notifications stop or pause the channels on resign and restore them on reactivation.
 */
#include "audio/CDAudioManager.h"

#include <AL/alc.h>

#include <atomic>
#include <mutex>

#include "audio/CDAsynchInitialiser.h"
#include "audio/CDSoundEngine.h"
#include "platform/audio/AudioOutput.h" // the engine made here holds one
#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/Thread.h"
#include "platform/ui/Application.h"

using platform::AudioSession;
using platform::AudioSessionCategory;

namespace {
platform::SharedInstance<CDAudioManager>& sharedSlot() {
    return platform::SharedInstance<CDAudioManager>::lasting();
}
// Guards the configured mode and the start-up thread.
std::mutex gSharedLock;
// Atomic so sharedManagerState can read it without the lock. It moves from uninitialised to
// initialising (asynchronous start) to initialised, and only resetForTesting moves it back.
std::atomic<int> gSharedManagerState{kCDManagerStateUninitialised};
// Read only when gConfigured is set; otherwise creation uses the default mode.
int gConfiguredMode = kCDModeEffectsAndMusicUnlessOtherAudio;
bool gConfigured = false;
platform::Ref<platform::Thread> gInitialiserThread;

constexpr int kChannelTotal = 2;
// Reactivating the session after an interruption: one try, then this many more, this far apart.
constexpr int kReactivationRetries = 10;
// With ten retries, a resume can sleep the calling thread for about 5 seconds before it gives up.
constexpr double kReactivationWait = 0.5;
} // namespace

// ---- The shared manager

void CDAudioManager::configure(int mode) {
    // Has effect only until the manager is made, because the mode is read once inside the creation
    // callback.
    std::lock_guard<std::mutex> lock(gSharedLock);
    gConfiguredMode = mode;
    gConfigured = true;
}

CDAudioManager* CDAudioManager::sharedManager() {
    // The callback runs only when the slot is empty. The lock is held just while the mode is
    // copied, not across construction.
    return sharedSlot().get([] {
        int mode;
        {
            std::lock_guard<std::mutex> lock(gSharedLock);
            mode = gConfigured ? gConfiguredMode : kCDModeEffectsAndMusicUnlessOtherAudio;
        }
        platform::Ref<CDAudioManager> manager = platform::adopt(new CDAudioManager());
        manager->init(mode);
        // Set only after init returns. A manager made directly here goes straight from
        // uninitialised to initialised.
        gSharedManagerState = kCDManagerStateInitialised;
        return manager;
    });
}

CDAudioManager* CDAudioManager::existingSharedManager() {
    return sharedSlot().existing();
}

int CDAudioManager::sharedManagerState() {
    return gSharedManagerState.load();
}

void CDAudioManager::initAsynchronously(int mode) {
    std::lock_guard<std::mutex> lock(gSharedLock);
    // Only the first call while uninitialised starts a worker. Once any manager exists or a start
    // is pending, later calls return and their mode is ignored.
    if (gSharedManagerState != kCDManagerStateUninitialised) return;
    gSharedManagerState = kCDManagerStateInitialising;
    gConfiguredMode = mode;
    gConfigured = true;
    auto initialiser = platform::make<CDAsynchInitialiser>();
    // The thread is kept so that end can wait for it.
    gInitialiserThread = platform::Thread::start([initialiser](platform::Thread*) { initialiser->main(); },
                                                 "CDAsynchInitialiser");
}

void CDAudioManager::end() {
    // A pending start would otherwise make a new manager after this one is gone.
    platform::Ref<platform::Thread> initialiser;
    {
        std::lock_guard<std::mutex> lock(gSharedLock);
        // Taken out under the lock but joined outside it: the worker's sharedManager locks
        // gSharedLock to read the mode, so joining while holding the lock would never finish.
        initialiser = std::move(gInitialiserThread);
    }
    if (initialiser && !initialiser->isFinished()) initialiser->join();

    // The state is left alone, so sharedManagerState still reports initialised after this.
    sharedSlot().purge();
}

void CDAudioManager::resetForTesting() {
    // end runs first so a pending worker has already set its state before the state is cleared
    // here; otherwise it could mark initialised after the reset.
    end();
    std::lock_guard<std::mutex> lock(gSharedLock);
    gSharedManagerState = kCDManagerStateUninitialised;
    gConfiguredMode = kCDModeEffectsAndMusicUnlessOtherAudio;
    gConfigured = false;
}

// ---- Creation and destruction

CDAudioManager::CDAudioManager() {
    PLATFORM_ASSERT(sharedSlot().existing() == nullptr,
                    "Attempted to allocate a second instance of a singleton.");
}

bool CDAudioManager::init(int mode) {
    AudioSession::shared().setDelegate(this);
    mode_ = mode;
    backgroundMusicCompletionSelector_ = {};
    isObservingAppEvents_ = false;
    mute_ = resigned_ = interrupted_ = audioSessionActive_ = false;
    enabled_ = true;
    // setMode stores the mode and the music flag and sets the session category. It touches no
    // channel, so it can run before the engine and channels exist.
    setMode(mode);

    soundEngine_ = platform::make<CDSoundEngine>();
    soundEngine_->init();

    audioSourceChannels_.clear();
    // Built in index order, so index 0 is the background-music channel and only it gets that flag.
    for (int channel = 0; channel < kChannelTotal; ++channel) {
        auto source = platform::make<CDLongAudioSource>();
        source->init();
        source->setBackgroundMusic(channel == kCDChannelBackgroundMusic);
        audioSourceChannels_.push_back(source);
    }
    // Non-owning pointer into audioSourceChannels_. It stays valid while the vector holds the
    // channel and is cleared in the destructor.
    backgroundMusic_ = audioSourceChannels_[kCDChannelBackgroundMusic].get();
    backgroundMusic_->setDelegate(this);
    return true;
}

CDAudioManager::~CDAudioManager() {
    if (backgroundMusic_) stopBackgroundMusic();
    soundEngine_ = nullptr;
    if (isObservingAppEvents_) platform::NotificationCenter::defaultCenter().removeObserver(this);
    // A manager held past its purge leaves the session of the one that replaced it alone.
    if (!sharedSlot().existing()) audioSessionSetActive(false);
    backgroundMusic_ = nullptr;
    audioSourceChannels_.clear();
}

// ---- Mode

void CDAudioManager::setMode(int mode) {
    mode_ = mode;
    switch (mode) {
    case kCDModeEffectsOnly:
        audioSessionCategory_ = AudioSessionCategory::Ambient;
        willPlayBackgroundMusic_ = false;
        break;
    case kCDModeEffectsAndMusic:
        audioSessionCategory_ = AudioSessionCategory::SoloAmbient;
        willPlayBackgroundMusic_ = true;
        break;
    case kCDModePlayback:
        audioSessionCategory_ = AudioSessionCategory::Playback;
        willPlayBackgroundMusic_ = true;
        break;
    case kCDModePlayAndRecord:
        audioSessionCategory_ = AudioSessionCategory::PlayAndRecord;
        willPlayBackgroundMusic_ = true;
        break;
    // Any other mode, such as 2 or 7, reads the session now. If another app is playing, the
    // category is Ambient and music is off; if none is, it is SoloAmbient with music on.
    default: {
        bool other = isOtherAudioPlaying();
        audioSessionCategory_ = other ? AudioSessionCategory::Ambient : AudioSessionCategory::SoloAmbient;
        willPlayBackgroundMusic_ = !other;
        break;
    }
    }
    // The session's answer is not checked here.
    audioSessionSetCategory(audioSessionCategory_);
}

bool CDAudioManager::isOtherAudioPlaying() const {
    return AudioSession::shared().otherAudioIsPlaying() != 0;
}

bool CDAudioManager::isDeviceMuted() const {
    const auto& route = AudioSession::shared().audioRoute();
    return !route || route->empty();
}

// ---- Background music

void CDAudioManager::playBackgroundMusic(const std::string& filePath, bool loop) {
    // Loads even when playback is then refused, so channel 0 holds the new file whatever the mode.
    audioSourceLoad(filePath, kCDChannelBackgroundMusic);
    if (!willPlayBackgroundMusic_ || mute_) return;
    // -1 repeats for ever and 0 plays once.
    backgroundMusic_->setNumberOfLoops(loop ? -1 : 0);
    backgroundMusic_->play();
}

void CDAudioManager::preloadBackgroundMusic(const std::string& filePath) {
    audioSourceLoad(filePath, kCDChannelBackgroundMusic);
}

void CDAudioManager::stopBackgroundMusic() {
    backgroundMusic_->stop();
}

void CDAudioManager::pauseBackgroundMusic() {
    backgroundMusic_->pause();
}

void CDAudioManager::resumeBackgroundMusic() {
    if (!willPlayBackgroundMusic_ || mute_) return;
    backgroundMusic_->resume();
}

void CDAudioManager::rewindBackgroundMusic() {
    backgroundMusic_->rewind();
}

bool CDAudioManager::isBackgroundMusicPlaying() const {
    return backgroundMusic_->isPlaying();
}

void CDAudioManager::setBackgroundMusicCompletionListener(platform::Object* listener,
                                                          platform::Selector<> selector) {
    backgroundMusicCompletionListener_ = listener;
    backgroundMusicCompletionSelector_ = selector;
}

void CDAudioManager::cdAudioSourceDidFinishPlaying(CDLongAudioSource*) {
    // Nothing is called without a selector or once the weakly held listener has gone.
    if (!backgroundMusicCompletionSelector_) return;
    if (auto listener = backgroundMusicCompletionListener_.lock())
        backgroundMusicCompletionSelector_(listener.get());
}

// ---- Channels

CDLongAudioSource* CDAudioManager::audioSourceForChannel(int channel) const {
    // Only 0 and 1 pass. For example, channel 2 or -1 gives null.
    if (channel < 0 || channel >= static_cast<int>(audioSourceChannels_.size())) return nullptr;
    return audioSourceChannels_[channel].get();
}

CDLongAudioSource* CDAudioManager::audioSourceLoad(const std::string& filePath, int channel) {
    CDLongAudioSource* source = audioSourceForChannel(channel);
    if (source) source->load(filePath);
    return source;
}

// ---- Mute and enable

void CDAudioManager::setMute(bool mute) {
    // An unchanged value returns early, so the engine and channels are not set again.
    if (mute == mute_) return;
    mute_ = mute;
    soundEngine_->setMute(mute);
    for (auto& channel : audioSourceChannels_)
        channel->setMute(mute);
}

void CDAudioManager::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    soundEngine_->setEnabled(enabled);
    for (auto& channel : audioSourceChannels_)
        channel->setEnabled(enabled);
}

// ---- Session

bool CDAudioManager::audioSessionSetCategory(AudioSessionCategory category) {
    return AudioSession::shared().setCategory(category);
}

bool CDAudioManager::audioSessionSetActive(bool active) {
    // On refusal audioSessionActive_ keeps its previous value.
    if (!AudioSession::shared().setActive(active)) return false;
    audioSessionActive_ = active;
    return true;
}

void CDAudioManager::audioSessionInterrupted() {
    // A second begin before a resume is ignored.
    if (interrupted_) return;
    interrupted_ = true;
    audioSessionSetActive(false);
    if (alcGetCurrentContext()) alcMakeContextCurrent(nullptr);
}

void CDAudioManager::audioSessionResumed() {
    // A resume without an earlier interruption does nothing.
    if (!interrupted_) return;
    interrupted_ = false;
    bool active = audioSessionSetActive(true);
    for (int retry = 0; !active && retry < kReactivationRetries; ++retry) {
        platform::Clock::sleep(kReactivationWait);
        active = audioSessionSetActive(true);
    }
    if (!active) platform::log("CDAudioManager: the audio session could not be reactivated");
    // Re-attaches only when no context is current and the engine has one.
    if (!alcGetCurrentContext() && soundEngine_ && soundEngine_->openALContext())
        alcMakeContextCurrent(soundEngine_->openALContext());
}

void CDAudioManager::beginInterruption() {
    audioSessionInterrupted();
}

void CDAudioManager::endInterruption() {
    audioSessionResumed();
}

void CDAudioManager::endInterruptionWithFlags(unsigned flags) {
    // Any other flag value leaves interrupted_ set, so a later endInterruption still resumes.
    if (flags == platform::kAudioSessionInterruptionFlagShouldResume) audioSessionResumed();
}

// ---- Application

void CDAudioManager::setResignBehavior(int resignBehavior, bool autoHandle) {
    // The behavior is stored every time, but observers are added at most once; the flag also tells
    // the destructor to remove them.
    resignBehavior_ = resignBehavior;
    if (!autoHandle || isObservingAppEvents_) return;
    using platform::Notification;
    using platform::Selector;
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(
        this,
        Selector<Notification*>(&CDAudioManager::applicationWillResignActive, "applicationWillResignActive:"),
        platform::kApplicationWillResignActiveNotification, nullptr);
    center.addObserver(
        this,
        Selector<Notification*>(&CDAudioManager::applicationDidBecomeActive, "applicationDidBecomeActive:"),
        platform::kApplicationDidBecomeActiveNotification, nullptr);
    center.addObserver(
        this, Selector<Notification*>(&CDAudioManager::applicationWillTerminate, "applicationWillTerminate:"),
        platform::kApplicationWillTerminateNotification, nullptr);
    isObservingAppEvents_ = true;
}

void CDAudioManager::applicationWillResignActive() {
    // Marks the resign, so that applicationDidBecomeActive acts only after one.
    resigned_ = true;
    // Whatever the mode, let other applications' audio mix with ours while inactive.
    audioSessionSetCategory(AudioSessionCategory::Ambient);
    switch (resignBehavior_) {
    case kCDResignStopAll:
        for (auto& channel : audioSourceChannels_)
            channel->stop();
        break;
    case kCDResignPauseAndResume:
        for (auto& channel : audioSourceChannels_) {
            // Records which channels were playing before stopping them, so only those are resumed
            // later.
            channel->setSystemPaused(channel->isPlaying());
            channel->stop();
        }
        break;
    default:
        break;
    }
}

void CDAudioManager::applicationDidBecomeActive() {
    if (!resigned_) return;
    resigned_ = false;
    // Reapplies the stored mode, undoing the Ambient category and re-reading other audio for mode
    // 2.
    setMode(mode_);
    // Resumes only under pause-and-resume while music may play; otherwise the channels stay
    // stopped.
    if (resignBehavior_ != kCDResignPauseAndResume || !willPlayBackgroundMusic_) return;
    for (auto& channel : audioSourceChannels_) {
        if (!channel->systemPaused()) continue;
        // Resumes first, then clears the mark so the channel is not resumed twice.
        channel->resume();
        channel->setSystemPaused(false);
    }
}

// The notification overloads only forward to the plain handlers.
void CDAudioManager::applicationWillResignActive(platform::Notification*) {
    applicationWillResignActive();
}

void CDAudioManager::applicationDidBecomeActive(platform::Notification*) {
    applicationDidBecomeActive();
}

void CDAudioManager::applicationWillTerminate(platform::Notification*) {
    // On termination only channel 0 is stopped.
    stopBackgroundMusic();
}
