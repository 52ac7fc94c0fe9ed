// One source of the sound engine held for itself, with its own transport and properties.
//
// Ownership: the caller owns it; it holds its engine weakly and, once the engine is gone, does nothing
// (operations answer false and `lastError` is AL_INVALID_OPERATION). While it lives, the engine never
// hands its source to a play request. Main thread.
#pragma once

#include <AL/al.h>

#include "audio/CDAudioInterruptProtocol.h"
#include "audio/CDAudioTransportProtocol.h"
#include "platform/foundation/Object.h"

class CDSoundEngine;

class CDSoundSource : public platform::Object,
                      public CDAudioTransportProtocol,
                      public CDAudioInterruptProtocol {
public:
    CDSoundSource() = default;
    ~CDSoundSource() override;
    bool init(ALuint theSourceId, int index, CDSoundEngine* engine);

    // Each answers true when OpenAL reported no error. `play` does nothing while disabled.
    bool play() override;
    bool pause() override;
    bool stop() override;
    bool rewind() override;

    float gain();
    void setGain(float gain);
    // −1 (left) to 1 (right).
    float pan();
    void setPan(float pan);
    float pitch();
    void setPitch(float pitch);
    bool looping();
    void setLooping(bool looping);
    bool isPlaying();
    int soundId() const { return soundId_; }
    // Attaches that buffer of the engine (stopping the source); unknown ids change nothing.
    void setSoundId(int soundId);

    void setEnabled(bool enabled) override;
    bool enabled() const override { return enabled_; }
    // Muting keeps the gain aside (a gain set meanwhile is kept too) and restores it on unmuting.
    void setMute(bool mute) override;
    bool mute() const override { return mute_; }
    ALenum lastError() const { return lastError_; }

private:
    friend class CDSoundEngine;
    // Runs `body` with the engine's lock held and stores the OpenAL error; false without an engine.
    template <class Body> bool withEngine(Body body);

    ALuint sourceId_ = 0;
    int sourceIndex_ = -1;
    platform::Weak<CDSoundEngine> engine_;
    int soundId_ = -1;
    float preMuteGain_ = 1;
    bool enabled_ = true, mute_ = false;
    ALenum lastError_ = AL_NO_ERROR;
};
