/*
 * Keeps one process-wide audio session whose device-reported values are plain settings. Per-call
 * failure counters decide whether category changes and activations succeed. An interruption flips
 * the session's flags, reaches every AudioPlayer through its static calls, and then reaches the
 * delegate, which is held weakly.
 */
#include "platform/audio/AudioSession.h"

#include "platform/audio/AudioPlayer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SharedInstance.h"

namespace platform {

AudioSession::AudioSession() {
    // The constructor reuses reset, so a new session and a reset one start from the same defaults.
    reset();
}

AudioSession& AudioSession::shared() {
    return *SharedInstance<AudioSession>::lasting().get([] { return adopt(new AudioSession()); });
}

void AudioSession::purgeShared() {
    SharedInstance<AudioSession>::lasting().purge();
}

void AudioSession::reset() {
    category_ = AudioSessionCategory::Ambient;
    active_ = interrupted_ = otherAudioPlaying_ = false;
    route_ = std::string("Speaker");
    categoryFailures_ = activationFailures_ = activationAttempts_ = 0;
    delegate_ = nullptr;
}

void AudioSession::setDelegate(AudioSessionDelegate* delegate) {
    delegate_ = delegate;
}
AudioSessionDelegate* AudioSession::delegate() const {
    return delegate_.get();
}

// A negative count means every call fails and is never decremented, and zero means success. A
// positive count fails and counts down, so 2 fails two calls and lets the third through.
bool AudioSession::consumeFailure(int& failures) {
    if (failures < 0) return true;
    if (failures == 0) return false;
    --failures;
    return true;
}

bool AudioSession::setCategory(AudioSessionCategory category) {
    if (consumeFailure(categoryFailures_)) {
        log("Audio session: the category could not be set");
        return false;
    }
    category_ = category;
    return true;
}

bool AudioSession::setActive(bool active) {
    if (active) {
        // Counted before the failure check, so refused activations show in activationAttempts.
        // Deactivation is neither counted nor refused.
        ++activationAttempts_;
        if (consumeFailure(activationFailures_)) {
            log("Audio session: activation refused");
            return false;
        }
    }
    active_ = active;
    return true;
}

void AudioSession::beginInterruption() {
    // A second begin is ignored, so the players and the delegate hear of one interruption only
    // once.
    if (interrupted_) return;
    interrupted_ = true;
    active_ = false;
    AudioPlayer::beginInterruptionOfAll();
    if (auto d = delegate_.lock()) d->beginInterruption();
}

void AudioSession::endInterruption(unsigned flags) {
    if (!interrupted_) return;
    interrupted_ = false;
    if (flags & kAudioSessionInterruptionFlagShouldResume) AudioPlayer::endInterruptionOfAll();
    if (auto d = delegate_.lock()) {
        // A cross-cast: the flags form is chosen only when the delegate's object also derives from
        // AudioSessionInterruptionFlagsDelegate.
        if (auto* withFlags = dynamic_cast<AudioSessionInterruptionFlagsDelegate*>(d.get()))
            withFlags->endInterruptionWithFlags(flags);
        else
            d->endInterruption();
    }
}

} // namespace platform
