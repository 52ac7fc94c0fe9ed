// An OpenAL device with its contexts (errors: see platform/audio/Audio.h).
//
// Everything that plays shares one output (`shared`): real sound hardware may refuse a second device, and
// then whoever opened second would be silent. A client whose listener must stay its own (music is not
// scaled by the effects' listener gain) adds a context on the same device; the device mixes them all.
//
// The device is the default one, or a loopback device when tests ask for it: nothing is heard and the
// mix advances only when `render` is called, so a test can read exactly what was played. When the
// default device cannot be opened (no sound card and no working driver) the output falls back to a
// loopback device paced in real time by a thread of its own, so sound still "plays" silently.
#pragma once

#include <AL/alc.h>

#include <cstdint>
#include <vector>

#include "platform/foundation/Object.h"

namespace platform {

// Default: the system's device. Loopback: a device that mixes only when rendered (tests that read what
// plays). None: no output can be opened (tests of a machine without any).
enum class AudioDeviceMode { Default, Loopback, None };

class AudioOutput : public Object {
public:
    // The device kind outputs opened from now on use (process-wide; tests switch it).
    static void setDeviceMode(AudioDeviceMode mode);
    static AudioDeviceMode deviceMode();

    // Opens a device and a stereo context mixing at `rate` Hz. Null, with a log line, on failure.
    static Ref<AudioOutput> open(int rate);
    // The process's one output of the current device mode: opened at `rate` by the first caller, closed
    // when the last holder lets it go; later callers get it at the rate it has. Null as `open`. Any thread.
    static Ref<AudioOutput> shared(int rate);
    // How many devices the outputs hold open now (any thread).
    static int openDeviceCount();
    // How many contexts the outputs have made since the process started (any thread).
    static int contextsMade();
    ~AudioOutput() override;

    ALCdevice* device() const { return device_; }
    ALCcontext* context() const { return context_; }
    int rate() const { return rate_; }
    // A further context on the device, with a listener of its own. The output owns it until
    // `destroyContext` or its own end. Null, with a log line, on failure. The audio library stops and
    // resets a running device to make one (everything playing breaks off), so a client makes its
    // context once and keeps it.
    ALCcontext* createContext();
    void destroyContext(ALCcontext* context);
    // True for a test loopback device (the one `render` may be called on).
    bool isLoopback() const { return loopback_ && !paced_; }

    // Loopback only: mixes `frames` stereo frames into `out` (2 * frames interleaved signed 16-bit
    // samples). Any thread.
    void render(std::int16_t* out, int frames);

private:
    AudioOutput() = default;
    bool openDevice(int rate, bool loopback);
    ALCcontext* newContext();
    ALCcontext* makeContext();
    void startPacing();

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::vector<ALCcontext*> extraContexts_;
    AudioDeviceMode mode_ = AudioDeviceMode::Default;
    int rate_ = 0;
    bool loopback_ = false, paced_ = false;
    struct Pacer;
    Pacer* pacer_ = nullptr;
};

} // namespace platform
