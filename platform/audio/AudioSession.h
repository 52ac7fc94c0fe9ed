// The application's audio session: its category, whether it is active, and interruptions (errors: see
// platform/audio/Audio.h).
//
// There is no system to negotiate with, so what the device would report is a setting: whether other
// audio is playing and the current audio route. Category changes and activation succeed unless a failure
// was injected. Interruptions are raised by the application or by tests with `beginInterruption` and
// `endInterruption`. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"

namespace platform {

enum class AudioSessionCategory { Ambient, SoloAmbient, Playback, PlayAndRecord };

// The flag an interruption's end carries when the application should resume its audio.
inline constexpr unsigned kAudioSessionInterruptionFlagShouldResume = 1;

class AudioSessionDelegate {
public:
    virtual ~AudioSessionDelegate() = default;
    virtual void beginInterruption() {}
    // Called at the end of an interruption unless the delegate also implements
    // AudioSessionInterruptionFlagsDelegate, which is then called instead.
    virtual void endInterruption() {}
};

class AudioSessionInterruptionFlagsDelegate {
public:
    virtual ~AudioSessionInterruptionFlagsDelegate() = default;
    virtual void endInterruptionWithFlags(unsigned flags) = 0;
};

class AudioSession final : public Object {
public:
    // Made on first use; valid until `purgeShared`.
    static AudioSession& shared();
    // Drops the session; the next `shared` makes one with the defaults (tests).
    static void purgeShared();

    // Not owned; forgotten when it dies. Must derive from platform::Object.
    void setDelegate(AudioSessionDelegate* delegate);
    AudioSessionDelegate* delegate() const;

    bool setCategory(AudioSessionCategory category);
    AudioSessionCategory category() const { return category_; }

    bool setActive(bool active);
    bool isActive() const { return active_; }

    // Settings standing in for what the device would report.
    void setOtherAudioPlaying(bool playing) { otherAudioPlaying_ = playing; }
    // Non-zero when another application plays audio.
    std::uint32_t otherAudioIsPlaying() const { return otherAudioPlaying_ ? 1 : 0; }
    // The current route ("Speaker" by default); none when the device reports no route.
    void setAudioRoute(std::optional<std::string> route) { route_ = std::move(route); }
    const std::optional<std::string>& audioRoute() const { return route_; }

    // Failure injection: the next `count` calls fail (−1: every call fails, 0: none).
    void setCategoryFailures(int count) { categoryFailures_ = count; }
    void setActivationFailures(int count) { activationFailures_ = count; }
    // Calls of setActive(true), failed ones included, since the last reset.
    int activationAttempts() const { return activationAttempts_; }

    // Interruptions. Beginning one deactivates the session, pauses every playing audio player and tells
    // the delegate at once; the players hear of it through the main run loop. Ending one tells the
    // delegate at once and, with the should-resume flag, lets the paused players know (main run loop).
    void beginInterruption();
    void endInterruption(unsigned flags = kAudioSessionInterruptionFlagShouldResume);
    bool isInterrupted() const { return interrupted_; }

    // Back to the defaults: Ambient (the platform's default category), inactive, no other audio, the
    // speaker route, no failures, no delegate (tests).
    void reset();

private:
    AudioSession();
    static bool consumeFailure(int& failures);

    AudioSessionCategory category_ = AudioSessionCategory::Ambient;
    bool active_ = false, interrupted_ = false, otherAudioPlaying_ = false;
    std::optional<std::string> route_;
    int categoryFailures_ = 0, activationFailures_ = 0, activationAttempts_ = 0;
    Weak<AudioSessionDelegate> delegate_;
};

} // namespace platform
