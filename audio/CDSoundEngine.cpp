/*
 * Plays short sounds through OpenAL, using a table of buffers indexed by sound id and a fixed set
 * of sources split into consecutive groups. A shared audio output supplies the context. Files are
 * decoded outside the recursive lock and uploaded under it, either directly or on a worker thread
 * that reports to the main run loop. `playSound` takes a source from a group round-robin, binds
 * the buffer and starts it. CDSoundSource objects hold a source of their own and keep it locked
 * out of group selection until released. If the output cannot be opened, `functioning_` stays
 * false and calls that check it do nothing.
 */
#include "audio/CDSoundEngine.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <cstdlib>
#include <new>

#include "audio/CDAsynchBufferLoader.h"
#include "audio/CDAudioData.h"
#include "audio/CDBufferLoadRequest.h"
#include "audio/CDSoundSource.h"
#include "audio/CDUtilities.h"
#include "platform/audio/AudioOutput.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Thread.h"

namespace {
constexpr float kDefaultMixerRate = 44100;
// Ids are handed out densely from 0; a table this large means a runaway id, not a real need.
constexpr int kMaxBufferTotal = 1 << 14;

float gMixerRate = 0;
bool gMixerRateSet = false;
std::mutex gMixerRateLock;

using Lock = std::lock_guard<std::recursive_mutex>;
} // namespace

// This only affects an output opened afterwards, because `initOpenAL` reads the rate once.
void CDSoundEngine::setMixerSampleRate(float sampleRate) {
    std::lock_guard<std::mutex> lock(gMixerRateLock);
    gMixerRate = sampleRate;
    gMixerRateSet = true;
}

bool CDSoundEngine::init() {
    Lock lock(lock_);
    asynchLoadProgress_ = 0;
    bufferTotal_ = kCDInitialBufferTotal;
    // Every slot starts empty; `initOpenAL` then gives each one an OpenAL buffer name.
    buffers_.assign(bufferTotal_, bufferInfo{0, kCDBufferStateEmpty, nullptr});
    if (initOpenAL()) {
        // Until `defineSourceGroups` is called, a single group holds every source.
        int all = sourceTotal_;
        setUpSourceGroups(&all, 1);
        functioning_ = true;
        // The listener gain at start-up is the value restored on unmuting.
        alGetListenerf(AL_GAIN, &preMuteGain_);
        mute_ = false;
        enabled_ = true;
        testGetGain();
    } else {
        functioning_ = false;
        platform::log("CDSoundEngine: OpenAL could not be set up; sound is off");
    }
    // `init` succeeds even without OpenAL, so the engine still exists; `functioning_` records the
    // outcome.
    return true;
}

bool CDSoundEngine::initOpenAL() {
    context_ = nullptr;
    float rate;
    {
        std::lock_guard<std::mutex> rateLock(gMixerRateLock);
        // A rate set before init wins; otherwise the default is used.
        if (!gMixerRateSet) gMixerRate = kDefaultMixerRate;
        rate = gMixerRate;
    }
    // The mixer rate is chosen when the device opens; music may have opened the shared output first.
    output_ = platform::AudioOutput::shared(static_cast<int>(rate));
    if (!output_) return false;
    context_ = output_->context();
    alcMakeContextCurrent(context_);
    alDistanceModel(AL_NONE); // pan is the only spatial effect
    generateBuffers(0, bufferTotal_ - 1);
    generateSources();
    alGetError();
    return true;
}

void CDSoundEngine::generateBuffers(int startIndex, int endIndex) {
    alGetError();
    for (int i = startIndex; i <= endIndex; ++i) {
        // Each slot records its own outcome, so one failed name marks only that slot failed and
        // the loop goes on.
        alGenBuffers(1, &buffers_[i].bufferId);
        buffers_[i].bufferData = nullptr;
        buffers_[i].bufferState = alGetError() == AL_NO_ERROR ? kCDBufferStateEmpty : kCDBufferStateFailed;
    }
}

void CDSoundEngine::generateSources() {
    sourceTotal_ = 0;
    alGetError();
    for (int i = 0; i < kCDMaxSources; ++i) {
        sources_[i] = sourceInfo{false, 0, 0};
        alGenSources(1, &sources_[i].sourceId);
        // Generation stops at the first source that cannot be made or cannot take the null buffer;
        // `sourceTotal_` counts the sources made before it.
        if (alGetError() != AL_NO_ERROR) break;
        alSourcei(sources_[i].sourceId, AL_BUFFER, 0);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteSources(1, &sources_[i].sourceId);
            sources_[i].sourceId = 0;
            break;
        }
        sources_[i].usable = true;
        ++sourceTotal_;
    }
}

void CDSoundEngine::testGetGain() {
    getGainWorks_ = false;
    if (sourceTotal_ == 0) return;
    ALuint source = sources_[0].sourceId;
    // Setting 0 first means a read of 0.7 can only come from the second write; the exact compare
    // tells whether reading a gain returns what was set.
    alSourcef(source, AL_GAIN, 0.0f);
    alSourcef(source, AL_GAIN, 0.7f);
    float gain = 0;
    alGetSourcef(source, AL_GAIN, &gain);
    getGainWorks_ = gain == 0.7f;
}

void CDSoundEngine::setUpSourceGroups(const int* definitions, int total) {
    // Sources are dealt out in order: definitions {2, 3} give group 0 sources 0 and 1, and group 1
    // sources 2, 3 and 4.
    sourceGroups_.assign(total, sourceGroup{});
    int start = 0;
    for (int g = 0; g < total; ++g) {
        sourceGroup& group = sourceGroups_[g];
        group.nextIndex = group.scanIndex = 0;
        group.silenced = group.nonInterruptible = false;
        group.totalSources = definitions[g];
        group.sourceStatuses.resize(definitions[g]);
        // Each status word keeps the source index above bit 0 and the locked flag in bit 0, so
        // source 4 locked is (4 << 1) | 1 = 9. Locks made earlier carry over into the new
        // grouping.
        for (int j = 0; j < definitions[g]; ++j, ++start)
            group.sourceStatuses[j] = (start << 1) | (sourceLocked_[start] ? 1 : 0);
    }
    sourceGroupTotal_ = total;
}

void CDSoundEngine::defineSourceGroups(const int* sourceGroupDefinitions, int total) {
    Lock lock(lock_);
    long sum = 0;
    // Sizes must not be negative, and a null array is accepted only for zero groups.
    bool valid = total >= 0 && (total == 0 || sourceGroupDefinitions);
    for (int g = 0; valid && g < total; ++g) {
        if (sourceGroupDefinitions[g] < 0) valid = false;
        sum += sourceGroupDefinitions[g];
    }
    // Groups may leave sources unused but may not ask for more than exist.
    if (!valid || sum > sourceTotal_) {
        platform::log("CDSoundEngine: source groups need %ld sources of %d; definition refused", sum,
                      sourceTotal_);
        return;
    }
    // Playing sources are stopped before their status words are rebuilt; the recursive lock lets
    // `stopAllSounds` take it again.
    stopAllSounds();
    setUpSourceGroups(sourceGroupDefinitions, total);
}

void CDSoundEngine::defineSourceGroups(const platform::Value::Array& sourceGroupDefinitions) {
    std::vector<int> sizes;
    for (const auto& v : sourceGroupDefinitions)
        sizes.push_back(v.isNumber() ? v.intValue() : 0);
    defineSourceGroups(sizes.data(), static_cast<int>(sizes.size()));
}

int CDSoundEngine::sourceIndexForSourceGroup(int sourceGroupId) {
    sourceGroup& group = sourceGroups_[sourceGroupId];
    if (group.totalSources <= 0) return static_cast<int>(kCDNoSource);
    // Round-robin: the scan starts at `nextIndex` and goes once round the group. In a group of 3
    // with `nextIndex` 1, it tries 1, 2 and then 0.
    group.scanIndex = group.nextIndex;
    do {
        int word = group.sourceStatuses[group.scanIndex];
        // Locked sources, held by sound source objects, are passed over.
        if (!(word & 1)) {
            int s = word >> 1;
            bool take = true;
            // A non-interruptible group will not cut off a playing sound; any other group takes
            // the next unlocked source even while it plays.
            if (group.nonInterruptible) {
                ALint state = AL_STOPPED;
                alGetSourcei(sources_[s].sourceId, AL_SOURCE_STATE, &state);
                take = state != AL_PLAYING;
            }
            if (take) {
                group.nextIndex = (group.scanIndex + 1) % group.totalSources;
                return s;
            }
        }
        group.scanIndex = (group.scanIndex + 1) % group.totalSources;
    } while (group.scanIndex != group.nextIndex);
    return static_cast<int>(kCDNoSource);
}

void CDSoundEngine::lockSource(int sourceIndex, bool lock) {
    if (sourceIndex < 0 || sourceIndex >= kCDMaxSources) return;
    // The lock is also kept by source index, so `setUpSourceGroups` can restore it when groups are
    // redefined.
    sourceLocked_[sourceIndex] = lock;
    for (auto& group : sourceGroups_) {
        for (int& word : group.sourceStatuses) {
            if ((word >> 1) == sourceIndex) {
                word = lock ? (word | 1) : (word & ~1);
                // Each source is in at most one group, so the first match is the only one.
                return;
            }
        }
    }
}

ALuint CDSoundEngine::playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain,
                                bool loop) {
    Lock lock(lock_);
    // `kCDSoundMuted` when the engine is disabled or not working, the buffer is not ready or the
    // group is silenced; `kCDNoSource` when no source is free or the start fails; otherwise the
    // OpenAL source name.
    if (!enabled_ || !functioning_) return kCDSoundMuted;
    if (!validSoundId(soundId) || buffers_[soundId].bufferState != kCDBufferStateReady) return kCDSoundMuted;
    if (!validGroup(sourceGroupId) || sourceGroups_[sourceGroupId].silenced) return kCDSoundMuted;

    int index = sourceIndexForSourceGroup(sourceGroupId);
    if (index == static_cast<int>(kCDNoSource)) return kCDNoSource;
    ALuint source = sources_[index].sourceId;
    ALuint buffer = buffers_[soundId].bufferId;

    alGetError();
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // The chosen source may still be playing an earlier sound, so it is stopped before the buffer
    // is rebound.
    if (state == AL_PLAYING) alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // Record the binding even if the start fails below, so that unloading the buffer can free it.
    if (alGetError() == AL_NO_ERROR) sources_[index].attachedBufferId = buffer;
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, gain);
    alSource3f(source, AL_POSITION, pan, 0.0f, 0.0f);
    // Errors from the property calls are dropped, so only the start decides the result.
    alGetError();
    alSourcePlay(source);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR) return kCDNoSource;
    return source;
}

void CDSoundEngine::stopSound(ALuint sourceId) {
    Lock lock(lock_);
    if (!functioning_) return;
    // Only our own sources: a stale or made-up handle must not reach another source.
    for (int i = 0; i < sourceTotal_; ++i) {
        if (sources_[i].usable && sources_[i].sourceId == sourceId) {
            alSourceStop(sourceId);
            break;
        }
    }
    alGetError();
}

void CDSoundEngine::stopSourceGroup(int sourceGroupId) {
    Lock lock(lock_);
    if (!functioning_ || !validGroup(sourceGroupId)) return;
    for (int word : sourceGroups_[sourceGroupId].sourceStatuses)
        alSourceStop(sources_[word >> 1].sourceId);
    alGetError();
}

void CDSoundEngine::stopAllSounds() {
    Lock lock(lock_);
    if (!functioning_ && !output_) return;
    for (int i = 0; i < kCDMaxSources; ++i)
        if (sources_[i].usable) alSourceStop(sources_[i].sourceId);
    alGetError();
}

bool CDSoundEngine::resizeBuffers(int newTotal) {
    if (newTotal > kMaxBufferTotal) {
        platform::log("CDSoundEngine: a buffer table of %d entries is refused", newTotal);
        return false;
    }
    try {
        // New slots are filled with empty entries; a failed allocation leaves the table unchanged
        // and the load fails.
        buffers_.resize(newTotal, bufferInfo{0, kCDBufferStateEmpty, nullptr});
    } catch (const std::bad_alloc&) {
        return false;
    }
    int oldTotal = bufferTotal_;
    bufferTotal_ = newTotal;
    // Only the new slots get OpenAL names; existing buffers keep their data.
    generateBuffers(oldTotal, newTotal - 1);
    return true;
}

bool CDSoundEngine::loadBufferFromData(int soundId, const void* soundData, ALenum format, ALsizei size,
                                       ALsizei freq) {
    Lock lock(lock_);
    if (!functioning_ || soundId < 0) return false;
    if (soundId >= bufferTotal_) {
        int missing = soundId + 1 - bufferTotal_;
        // This rounds up to a multiple of `kCDBufferGrowthStep` that reaches `soundId`. With a
        // step of 16, a table of 32 and id 40, 9 slots are missing, so the table grows by 16 to
        // 48.
        int growth = (missing + kCDBufferGrowthStep - 1) / kCDBufferGrowthStep * kCDBufferGrowthStep;
        if (!resizeBuffers(bufferTotal_ + growth)) return false;
    }
    // No decoded data: the slot is marked failed so that `bufferState` reports it.
    if (!soundData) {
        buffers_[soundId].bufferState = kCDBufferStateFailed;
        return false;
    }
    // A slot that is ready or failed is unloaded first, which detaches it from sources and gives
    // it a fresh name.
    if (buffers_[soundId].bufferState != kCDBufferStateEmpty && !unloadBuffer(soundId)) return false;
    alGetError();
    alBufferData(buffers_[soundId].bufferId, format, soundData, size, freq);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR) {
        buffers_[soundId].bufferState = kCDBufferStateFailed;
        return false;
    }
    buffers_[soundId].bufferState = kCDBufferStateReady;
    return true;
}

bool CDSoundEngine::loadBuffer(int soundId, const std::string& filePath) {
    if (soundId < 0 || !functioning_) return false;
    std::string path = CDUtilities::fullPathFromRelativePath(filePath);
    if (path.empty()) return false;
    // Decoding is the slow part: it runs outside the lock.
    ALsizei size = 0, freq = 0;
    ALenum format = 0;
    void* data = CDGetOpenALAudioData(path, &size, &format, &freq);
    // A null pointer from decoding is passed on and marks the slot failed; freeing null does
    // nothing.
    bool ok = loadBufferFromData(soundId, data, format, size, freq);
    std::free(data);
    return ok;
}

bool CDSoundEngine::unloadBuffer(int soundId) {
    Lock lock(lock_);
    if (!functioning_ || !validSoundId(soundId)) return false;
    bufferInfo& entry = buffers_[soundId];
    // Every source still bound to this buffer is stopped and detached first, because OpenAL will
    // not delete a buffer that is attached.
    for (int i = 0; i < kCDMaxSources; ++i) {
        if (!sources_[i].usable || sources_[i].attachedBufferId != entry.bufferId) continue;
        alGetError();
        alSourceStop(sources_[i].sourceId);
        alSourcei(sources_[i].sourceId, AL_BUFFER, 0);
        if (alGetError() == AL_NO_ERROR) sources_[i].attachedBufferId = 0;
    }
    alGetError();
    alDeleteBuffers(1, &entry.bufferId);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ == AL_NO_ERROR) {
        // The slot gets a new name at once so it can be loaded again; a failed delete or generate
        // marks it failed.
        alGenBuffers(1, &entry.bufferId);
        lastErrorCode_ = alGetError();
    }
    entry.bufferData = nullptr;
    entry.bufferState = lastErrorCode_ == AL_NO_ERROR ? kCDBufferStateEmpty : kCDBufferStateFailed;
    return lastErrorCode_ == AL_NO_ERROR;
}

void CDSoundEngine::loadBuffersAsynchronously(
    const std::vector<platform::Ref<CDBufferLoadRequest>>& loadRequests) {
    std::lock_guard<std::mutex> lock(asynchLock_);
    // The asynch mutex keeps two calls from interleaving this setup, and progress starts again
    // from 0.
    setAsynchLoadProgress(0);
    auto loader = platform::make<CDAsynchBufferLoader>();
    loader->init(loadRequests, this);
    // The loader reports to the main run loop; make sure it belongs to this (the main) thread.
    platform::RunLoop::main();
    platform::Thread::start(
        [loader](platform::Thread*) mutable {
            loader->main();
            // The loader holds the engine: let the last references go on the main thread.
            platform::RunLoop::main().perform([loader = std::move(loader)] {});
        },
        "CDAsynchBufferLoader");
}

void CDSoundEngine::setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible) {
    Lock lock(lock_);
    if (validGroup(sourceGroupId)) sourceGroups_[sourceGroupId].nonInterruptible = isNonInterruptible;
}

void CDSoundEngine::setSourceGroupEnabled(int sourceGroupId, bool enabled) {
    Lock lock(lock_);
    if (!validGroup(sourceGroupId)) return;
    sourceGroups_[sourceGroupId].silenced = enabled;
    if (enabled) stopSourceGroup(sourceGroupId);
}

bool CDSoundEngine::sourceGroupEnabled(int sourceGroupId) {
    Lock lock(lock_);
    return validGroup(sourceGroupId) && sourceGroups_[sourceGroupId].silenced;
}

platform::Ref<CDSoundSource> CDSoundEngine::soundSourceForSound(int soundId, int sourceGroupId) {
    Lock lock(lock_);
    if (!functioning_ || !validSoundId(soundId) || !validGroup(sourceGroupId)) return nullptr;
    int index = sourceIndexForSourceGroup(sourceGroupId);
    if (index == static_cast<int>(kCDNoSource)) return nullptr;
    auto soundSource = platform::make<CDSoundSource>();
    soundSource->init(sources_[index].sourceId, index, this);
    // The source is locked before attaching, so group playback cannot take it while this object
    // holds it.
    lockSource(index, true);
    // Released here when attaching fails, which unlocks the source again.
    if (!soundSourceAttachToBuffer(soundSource.get(), soundId)) return nullptr;
    // A new sound source starts at neutral settings, whatever an earlier user left on the OpenAL
    // source.
    soundSource->setPitch(1.0f);
    soundSource->setPan(0.0f);
    soundSource->setGain(1.0f);
    soundSource->setLooping(false);
    return soundSource;
}

bool CDSoundEngine::soundSourceAttachToBuffer(CDSoundSource* soundSource, int soundId) {
    Lock lock(lock_);
    if (!validSoundId(soundId)) return false;
    sourceInfo& info = sources_[soundSource->sourceIndex_];
    ALint state = AL_STOPPED;
    alGetSourcei(info.sourceId, AL_SOURCE_STATE, &state);
    // A source taken from a group may still be playing, and it is stopped before the new buffer is
    // bound.
    if (state == AL_PLAYING) alSourceStop(info.sourceId);
    alGetError();
    alSourcei(info.sourceId, AL_BUFFER, static_cast<ALint>(buffers_[soundId].bufferId));
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        lastErrorCode_ = error;
        return false;
    }
    // Recording the binding lets `unloadBuffer` find and detach this source later.
    info.attachedBufferId = buffers_[soundId].bufferId;
    soundSource->soundId_ = soundId;
    return true;
}

void CDSoundEngine::soundSourcePreRelease(CDSoundSource* soundSource) {
    Lock lock(lock_);
    // Unlocking returns the source to its group's round-robin.
    lockSource(soundSource->sourceIndex_, false);
}

float CDSoundEngine::masterGain() {
    Lock lock(lock_);
    // While muted the listener gain is 0, so the remembered pre-mute gain is returned instead.
    if (mute_ || !functioning_) return preMuteGain_;
    float gain = 0;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

void CDSoundEngine::setMasterGain(float gain) {
    Lock lock(lock_);
    if (mute_ || !functioning_) {
        // A gain set while muted or not working is kept and applied on unmuting.
        preMuteGain_ = gain;
        return;
    }
    alListenerf(AL_GAIN, gain);
}

void CDSoundEngine::setMute(bool mute) {
    Lock lock(lock_);
    if (mute == mute_) return;
    if (mute) {
        // The live gain is read before `mute_` is set; in the other order, `masterGain` would
        // return the old stored value.
        preMuteGain_ = masterGain();
        mute_ = true;
        if (functioning_) alListenerf(AL_GAIN, 0.0f);
    } else {
        mute_ = false;
        if (functioning_) alListenerf(AL_GAIN, preMuteGain_);
    }
}

void CDSoundEngine::setEnabled(bool enabled) {
    Lock lock(lock_);
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Disabling stops every source, and `playSound` refuses while disabled.
    if (!enabled) stopAllSounds();
}

int CDSoundEngine::bufferTotal() {
    Lock lock(lock_);
    return bufferTotal_;
}

int CDSoundEngine::bufferState(int soundId) {
    Lock lock(lock_);
    // An id outside the table reads as failed.
    return validSoundId(soundId) ? buffers_[soundId].bufferState : kCDBufferStateFailed;
}

CDSoundEngine::~CDSoundEngine() {
    // An engine whose output never opened made no OpenAL objects.
    if (!output_) return;
    // Clean up in our own context, whatever is current for the application.
    ALCcontext* previous = alcGetThreadContext();
    alcSetThreadContext(context_);
    stopAllSounds();
    sourceGroups_.clear();
    for (int i = 0; i < kCDMaxSources; ++i) {
        if (!sources_[i].usable) continue;
        // Each source is detached before deletion, so the buffers deleted next are no longer
        // attached.
        alSourcei(sources_[i].sourceId, AL_BUFFER, 0);
        alDeleteSources(1, &sources_[i].sourceId);
        lastErrorCode_ = alGetError();
    }
    for (auto& entry : buffers_)
        alDeleteBuffers(1, &entry.bufferId);
    alGetError();
    buffers_.clear();
    // The caller's context is restored, but if it was ours, none is left current, since ours goes
    // with `output_`.
    alcSetThreadContext(previous == context_ ? nullptr : previous);
    output_ = nullptr; // the last holder of the shared output closes the device
}
