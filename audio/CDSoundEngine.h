// Plays short sounds through OpenAL: a fixed set of sources divided into groups, and a growable table of
// buffers addressed by small integer sound ids.
//
// Ownership: the engine shares the process's audio output (music plays through the same device) and uses
// its first context, whose listener gain is the engine's master gain; it owns its sources and buffers. Sound
// sources it hands out belong to the caller and may outlive it. Threads: the main thread, except that buffers
// may be loaded on other threads (the asynchronous loader does); one lock guards the tables and the OpenAL
// calls. Errors: OpenAL errors are never raised; operations store the code in `lastErrorCode` and answer
// false, null or a sentinel. Unknown sound or group ids are refused the same way.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "audio/CDAudioInterruptProtocol.h"
#include "platform/foundation/Object.h"
#include "platform/audio/AudioOutput.h"
#include "platform/foundation/Value.h"

class CDSoundSource;
class CDBufferLoadRequest;

inline constexpr int kCDMaxSources = 32;
inline constexpr int kCDInitialBufferTotal = 64;
inline constexpr int kCDBufferGrowthStep = 16;
// Play requests the engine refuses: disabled or not working, buffer not ready, group silenced, unknown id.
inline constexpr ALuint kCDSoundMuted = 0xFEEDBAB;
// No source of the group could be taken, or OpenAL would not start the one chosen.
inline constexpr ALuint kCDNoSource = 0xFEEDFAC;

enum : int {
    kCDBufferStateEmpty = 0,  // a buffer name exists, no data
    kCDBufferStateReady = 1,  // data uploaded; only this state plays
    kCDBufferStateFailed = 2, // generating, uploading or unloading failed
};

struct bufferInfo {
    ALuint bufferId;
    int bufferState;
    void* bufferData; // always null: the PCM is not kept after upload
};

struct sourceInfo {
    bool usable;
    ALuint sourceId;
    ALuint attachedBufferId; // last buffer the engine bound to the source (0: none)
};

struct sourceGroup {
    int nextIndex; // where the next search starts
    int scanIndex; // cursor of the search under way
    int totalSources;
    bool silenced;         // plays answer kCDSoundMuted
    bool nonInterruptible; // playing sources are skipped
    // (source index << 1) | locked
    std::vector<int> sourceStatuses;
};

class CDSoundEngine : public platform::Object, public CDAudioInterruptProtocol {
public:
    CDSoundEngine() = default;
    ~CDSoundEngine() override;

    // Takes the shared output (see platform::AudioOutput for the device used) and makes its first context
    // current.
    // Always succeeds: without a device the engine exists but is not functioning, and refuses everything.
    bool init();

    // The mixer rate for engines set up from now on (default 44100 Hz).
    static void setMixerSampleRate(float sampleRate);

    // Decodes the file (path resolved by CDUtilities) into the buffer.
    bool loadBuffer(int soundId, const std::string& filePath);
    // Uploads PCM (copied by OpenAL; the caller keeps `soundData`). Ids past the table grow it.
    bool loadBufferFromData(int soundId, const void* soundData, ALenum format, ALsizei size, ALsizei freq);
    // Returns at once; the loads run on a thread of their own and update `asynchLoadProgress`.
    void loadBuffersAsynchronously(const std::vector<platform::Ref<CDBufferLoadRequest>>& loadRequests);
    bool unloadBuffer(int soundId);

    // The OpenAL source name that plays (the handle for `stopSound`), kCDSoundMuted or kCDNoSource.
    // `pan` runs from −1 (left) to 1 (right).
    ALuint playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop);
    void stopSound(ALuint sourceId);
    void stopSourceGroup(int sourceGroupId);
    void stopAllSounds();

    // Redefines the groups (stopping every sound); sources are handed out in order. Refused, keeping the
    // current groups, when a size is negative or the sizes add up to more than `sourceTotal`.
    void defineSourceGroups(const int* sourceGroupDefinitions, int total);
    // Entries that are not numbers count as 0.
    void defineSourceGroups(const platform::Value::Array& sourceGroupDefinitions);
    void setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible);
    // true silences the group (and stops it), false makes it playable again.
    void setSourceGroupEnabled(int sourceGroupId, bool enabled);
    // true while the group is silenced.
    bool sourceGroupEnabled(int sourceGroupId);

    // A sound source holding one source of the group for itself until it is released; null when none is
    // free or the id is unknown.
    platform::Ref<CDSoundSource> soundSourceForSound(int soundId, int sourceGroupId);

    // The listener gain, 0..1. While muted, a new gain waits for unmuting.
    float masterGain();
    void setMasterGain(float gain);
    // A muted engine still plays, at listener gain 0.
    void setMute(bool mute) override;
    bool mute() const override { return mute_; }
    // A disabled engine stops everything and refuses to play.
    void setEnabled(bool enabled) override;
    bool enabled() const override { return enabled_; }

    int sourceTotal() const { return sourceTotal_; }
    int sourceGroupTotal() const { return sourceGroupTotal_; }
    bool functioning() const { return functioning_; }
    ALenum lastErrorCode() const { return lastErrorCode_; }
    bool getGainWorks() const { return getGainWorks_; }
    // 0..1; written by the asynchronous loader, readable from any thread.
    float asynchLoadProgress() const { return asynchLoadProgress_.load(); }
    void setAsynchLoadProgress(float progress) { asynchLoadProgress_.store(progress); }
    ALCcontext* openALContext() const { return context_; }

    // Inspection (tests and tools).
    int bufferTotal();
    // The state of a buffer-table entry; kCDBufferStateFailed for ids outside the table.
    int bufferState(int soundId);
    // The output the engine plays through (render it in tests when it is a loopback output).
    platform::AudioOutput* audioOutput() const { return output_.get(); }

private:
    friend class CDSoundSource;

    bool initOpenAL();
    void generateBuffers(int startIndex, int endIndex);
    void generateSources();
    void testGetGain();
    bool resizeBuffers(int newTotal);
    void setUpSourceGroups(const int* definitions, int total);
    bool validSoundId(int soundId) const { return soundId >= 0 && soundId < bufferTotal_; }
    bool validGroup(int sourceGroupId) const {
        return sourceGroupId >= 0 && sourceGroupId < sourceGroupTotal_;
    }
    int sourceIndexForSourceGroup(int sourceGroupId);
    void lockSource(int sourceIndex, bool lock);
    bool soundSourceAttachToBuffer(CDSoundSource* soundSource, int soundId);
    void soundSourcePreRelease(CDSoundSource* soundSource);

    std::recursive_mutex lock_;
    std::mutex asynchLock_;
    std::vector<bufferInfo> buffers_;
    int bufferTotal_ = 0;
    sourceInfo sources_[kCDMaxSources] = {};
    // Locks live apart from the groups so that a redefinition keeps sources held by sound sources.
    bool sourceLocked_[kCDMaxSources] = {};
    int sourceTotal_ = 0;
    std::vector<sourceGroup> sourceGroups_;
    int sourceGroupTotal_ = 0;
    platform::Ref<platform::AudioOutput> output_;
    ALCcontext* context_ = nullptr;
    bool mute_ = false, enabled_ = false;
    float preMuteGain_ = 1;
    ALenum lastErrorCode_ = AL_NO_ERROR;
    bool functioning_ = false;
    std::atomic<float> asynchLoadProgress_{0};
    bool getGainWorks_ = false;
};
