/*
 * Opens an OpenAL output in one of three forms: the default device, a loopback device that mixes
 * only when rendered, or a loopback device paced by a thread of its own when the default one
 * cannot be opened. `shared` keeps the process's output as a weak reference under a lock, so the
 * device closes when the last holder lets go. Contexts made after the first are listed on the
 * output and owned by it. The destructor stops the pacer, then destroys the further contexts, the
 * main context and the device, in that order.
 */
#include "platform/audio/AudioOutput.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"

namespace platform {

namespace {
std::atomic<AudioDeviceMode> gDeviceMode{AudioDeviceMode::Default};
// Goes up when a device opens and down when it closes, including when context creation fails right
// after the open.
std::atomic<int> gOpenDevices{0};
std::atomic<int> gContextsMade{0};
// Frames mixed and thrown away per pacing step; at 44100 Hz a step lasts 1024 / 44100 ≈ 23.2 ms.
constexpr int kPacingFrames = 1024;

std::mutex& sharedLock() {
    // Allocated and never deleted, so the lock stays valid while other statics are destroyed at
    // exit.
    static auto* lock = new std::mutex();
    return *lock;
}
Weak<AudioOutput>& sharedOutput() {
    // Weak, so this slot alone never keeps a device open.
    static auto* output = new Weak<AudioOutput>();
    return *output;
}
} // namespace

// Renders and drops the mix in real time for a fallback loopback device.
struct AudioOutput::Pacer {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread;
};

void AudioOutput::setDeviceMode(AudioDeviceMode mode) {
    gDeviceMode = mode;
}
AudioDeviceMode AudioOutput::deviceMode() {
    return gDeviceMode;
}

int AudioOutput::openDeviceCount() {
    return gOpenDevices;
}

int AudioOutput::contextsMade() {
    return gContextsMade;
}

Ref<AudioOutput> AudioOutput::shared(int rate) {
    std::lock_guard<std::mutex> lock(sharedLock());
    // An output left over from another device mode (tests switch it) is not handed out.
    if (Ref<AudioOutput> output = sharedOutput().lock(); output && output->mode_ == deviceMode())
        return output;
    // Still under the lock, so two threads asking at once cannot open two devices.
    Ref<AudioOutput> output = open(rate);
    if (output) sharedOutput() = output;
    return output;
}

Ref<AudioOutput> AudioOutput::open(int rate) {
    if (deviceMode() == AudioDeviceMode::None) {
        log("Audio: no output device");
        return nullptr;
    }
    auto output = adopt(new AudioOutput());
    output->mode_ = deviceMode();
    if (deviceMode() == AudioDeviceMode::Loopback) {
        // In Loopback mode a failure is final and nothing paces the device: only `render` advances
        // the mix.
        if (!output->openDevice(rate, true)) return nullptr;
        return output;
    }
    if (output->openDevice(rate, false)) return output;
    log("Audio: the default output device could not be opened; sound plays silently");
    // The fallback is a loopback device with `paced_` set, so `isLoopback` stays false and tests
    // cannot `render` it.
    if (!output->openDevice(rate, true)) return nullptr;
    output->startPacing();
    return output;
}

bool AudioOutput::openDevice(int rate, bool loopback) {
    // A rate of zero or below falls back to 44100.
    rate_ = rate > 0 ? rate : 44100;
    loopback_ = loopback;
    device_ = loopback ? alcLoopbackOpenDeviceSOFT(nullptr) : alcOpenDevice(nullptr);
    if (!device_) {
        if (loopback) log("Audio: no loopback device (error 0x%x)", alcGetError(nullptr));
        return false;
    }
    ++gOpenDevices;
    context_ = newContext();
    if (!context_) {
        log("Audio: no context on the output device (error 0x%x)", alcGetError(device_));
        alcCloseDevice(device_);
        --gOpenDevices;
        device_ = nullptr;
        return false;
    }
    return true;
}

// Every context asks for the same format, so that adding one never changes the device's mix.
ALCcontext* AudioOutput::newContext() {
    ALCcontext* context = makeContext();
    if (context) ++gContextsMade;
    return context;
}

ALCcontext* AudioOutput::makeContext() {
    if (loopback_) {
        // A loopback context must name its format; stereo signed 16-bit matches the 2 * frames
        // samples that `render` and the pacer write.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_SHORT_SOFT,
                                     ALC_FREQUENCY,
                                     rate_,
                                     0};
        return alcCreateContext(device_, attributes);
    }
    const ALCint attributes[] = {ALC_FREQUENCY, rate_, 0};
    return alcCreateContext(device_, attributes);
}

ALCcontext* AudioOutput::createContext() {
    ALCcontext* context = newContext();
    if (!context) {
        log("Audio: no further context on the output device (error 0x%x)", alcGetError(device_));
        return nullptr;
    }
    extraContexts_.push_back(context);
    return context;
}

void AudioOutput::destroyContext(ALCcontext* context) {
    auto it = std::find(extraContexts_.begin(), extraContexts_.end(), context);
    // Only contexts made by `createContext` are destroyed here; the main context and unknown
    // pointers are ignored.
    if (it == extraContexts_.end()) return;
    extraContexts_.erase(it);
    // The current and thread contexts are cleared first so that neither keeps pointing at a
    // destroyed context.
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    if (alcGetThreadContext() == context) alcSetThreadContext(nullptr);
    alcDestroyContext(context);
}

void AudioOutput::startPacing() {
    paced_ = true;
    pacer_ = new Pacer();
    // The thread captures `this`, so the destructor must join it before the device closes.
    pacer_->thread = std::thread([this] {
        std::vector<std::int16_t> scratch(2 * kPacingFrames);
        auto period = std::chrono::duration<double>(double(kPacingFrames) / rate_);
        auto next = std::chrono::steady_clock::now();
        std::unique_lock<std::mutex> lock(pacer_->mutex);
        while (!pacer_->stop) {
            alcRenderSamplesSOFT(device_, scratch.data(), kPacingFrames);
            // Deadlines advance from the first time read, not from when a render ends, so time
            // spent rendering does not add drift.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            // The mutex is held while rendering and released only while waiting; the predicate
            // ends the wait as soon as `stop` is set.
            pacer_->wake.wait_until(lock, next, [this] { return pacer_->stop; });
        }
    });
}

void AudioOutput::render(std::int16_t* out, int frames) {
    PLATFORM_ASSERT(isLoopback(), "Only a loopback output can be rendered.");
    if (frames > 0) alcRenderSamplesSOFT(device_, out, frames);
}

AudioOutput::~AudioOutput() {
    if (pacer_) {
        {
            // Set under the mutex so the pacer cannot check `stop` and then miss the notification
            // before it waits.
            std::lock_guard<std::mutex> lock(pacer_->mutex);
            pacer_->stop = true;
        }
        pacer_->wake.notify_all();
        pacer_->thread.join();
        delete pacer_;
    }
    while (!extraContexts_.empty())
        destroyContext(extraContexts_.back());
    if (context_) {
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        if (alcGetThreadContext() == context_) alcSetThreadContext(nullptr);
        alcDestroyContext(context_);
    }
    if (device_) {
        alcCloseDevice(device_);
        --gOpenDevices;
    }
}

} // namespace platform
