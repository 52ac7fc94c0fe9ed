/*
 * Gives a caller one engine source of its own, with every OpenAL call made through withEngine,
 * which holds the engine's lock and records the call's error in lastError_. Mute lives here rather
 * than in OpenAL: muting saves the current gain and sets the source to 0, and while muted, gain
 * reads and writes use only the saved value. Enabling gates play alone. On destruction, if the
 * engine still exists, the source goes back to it through soundSourcePreRelease.
 */
#include "audio/CDSoundSource.h"

#include "audio/CDSoundEngine.h"

template <class Body> bool CDSoundSource::withEngine(Body body) {
    // The engine is held weakly; once it is gone the lock yields null and nothing reaches OpenAL.
    auto engine = engine_.lock();
    if (!engine) {
        lastError_ = AL_INVALID_OPERATION;
        return false;
    }
    // The engine's lock keeps these calls apart from the engine's own OpenAL work, including
    // buffer loads on other threads.
    std::lock_guard<std::recursive_mutex> lock(engine->lock_);
    // Clears any pending error so the code stored below belongs to this body alone.
    alGetError();
    body();
    lastError_ = alGetError();
    return lastError_ == AL_NO_ERROR;
}

bool CDSoundSource::init(ALuint theSourceId, int index, CDSoundEngine* engine) {
    sourceId_ = theSourceId;
    sourceIndex_ = index;
    engine_ = engine;
    enabled_ = true;
    mute_ = false;
    // The starting gain becomes the saved gain; the answer is true even if that read failed.
    withEngine([&] { alGetSourcef(sourceId_, AL_GAIN, &preMuteGain_); });
    return true;
}

CDSoundSource::~CDSoundSource() {
    if (auto engine = engine_.lock()) engine->soundSourcePreRelease(this);
}

bool CDSoundSource::play() {
    // A disabled source answers false without calling OpenAL, and lastError_ keeps its old value.
    if (!enabled_) return false;
    return withEngine([&] { alSourcePlay(sourceId_); });
}

bool CDSoundSource::pause() {
    return withEngine([&] { alSourcePause(sourceId_); });
}

bool CDSoundSource::stop() {
    return withEngine([&] { alSourceStop(sourceId_); });
}

bool CDSoundSource::rewind() {
    return withEngine([&] { alSourceRewind(sourceId_); });
}

float CDSoundSource::gain() {
    // While muted, OpenAL holds 0, so the saved gain is answered: muted at 0.8, this gives 0.8.
    if (mute_) return preMuteGain_;
    float gain = 0;
    withEngine([&] { alGetSourcef(sourceId_, AL_GAIN, &gain); });
    return gain;
}

void CDSoundSource::setGain(float gain) {
    if (mute_) {
        // Kept for unmuting only; the source stays silent until then.
        preMuteGain_ = gain;
        return;
    }
    withEngine([&] { alSourcef(sourceId_, AL_GAIN, gain); });
}

float CDSoundSource::pan() {
    float x = 0, y = 0, z = 0;
    withEngine([&] { alGetSource3f(sourceId_, AL_POSITION, &x, &y, &z); });
    // Only x is used as pan; setPan writes (pan, 0, 0).
    return x;
}

void CDSoundSource::setPan(float pan) {
    withEngine([&] { alSource3f(sourceId_, AL_POSITION, pan, 0.0f, 0.0f); });
}

float CDSoundSource::pitch() {
    float pitch = 0;
    withEngine([&] { alGetSourcef(sourceId_, AL_PITCH, &pitch); });
    return pitch;
}

void CDSoundSource::setPitch(float pitch) {
    withEngine([&] { alSourcef(sourceId_, AL_PITCH, pitch); });
}

bool CDSoundSource::looping() {
    float looping = 0;
    withEngine([&] { alGetSourcef(sourceId_, AL_LOOPING, &looping); });
    return static_cast<int>(looping) != 0;
}

void CDSoundSource::setLooping(bool looping) {
    withEngine([&] { alSourcei(sourceId_, AL_LOOPING, looping ? AL_TRUE : AL_FALSE); });
}

bool CDSoundSource::isPlaying() {
    // Starts as stopped, so a failed query reads as not playing.
    ALint state = AL_STOPPED;
    withEngine([&] { alGetSourcei(sourceId_, AL_SOURCE_STATE, &state); });
    return state == AL_PLAYING;
}

void CDSoundSource::setSoundId(int soundId) {
    if (auto engine = engine_.lock()) {
        // Attachment runs in the engine, not through withEngine; a refused id becomes
        // AL_INVALID_VALUE.
        if (!engine->soundSourceAttachToBuffer(this, soundId))
            lastError_ = AL_INVALID_VALUE;
        else
            lastError_ = AL_NO_ERROR;
    } else {
        lastError_ = AL_INVALID_OPERATION;
    }
}

void CDSoundSource::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Disabling stops the source; enabling again does not restart it.
    if (!enabled) stop();
}

void CDSoundSource::setMute(bool mute) {
    if (mute == mute_) return;
    if (mute) {
        // The gain is saved and zeroed before mute_ is set, so both calls still reach OpenAL
        // rather than the saved value.
        preMuteGain_ = gain();
        setGain(0.0f);
        mute_ = true;
    } else {
        // Cleared first so the setGain below reaches OpenAL instead of only storing the value.
        mute_ = false;
        setGain(preMuteGain_);
    }
}
