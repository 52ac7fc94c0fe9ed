// A particle emitter: a node that emits, ages, moves and recolours a fixed pool of particles once per
// frame. It draws nothing itself: a renderer subclass (quads or point sprites) writes each live particle
// into its vertex store through `updateQuadWithParticle` and draws them. Emitters are set up in code (the
// presets) or from a particle description: a property list of numbers and strings whose texture is a
// file name or an image embedded as base64 text of gzip or zlib compressed image bytes.
//
// Two modes: gravity (0), where a particle starts with a speed in a direction and is accelerated by the
// gravity plus radial and tangential accelerations about the emitter; and radius (1), where it circles the
// emitter while its radius moves from a start to an end radius. A mode's properties assert the mode.
//
// Errors: a description is never trusted. A missing or unreadable file, a particle count outside
// 1..kCCParticleSystemMaxParticles, a bad "emitterType", no "textureFileName", and an embedded texture that
// does not decode, inflate or load as an image each log one line and make no emitter.
//
// Random numbers: every variance takes one fresh draw of `random()` (seed it with `srandom`), in the order
// `initParticle` documents, so a seeded run is repeatable.
//
// Units: pixels, seconds, degrees (counter-clockwise from +x for the emission angle). Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/CCNode.h"
#include "engine/CCProtocols.h"
#include "engine/CCTexture2D.h"
#include "engine/ccMacros.h"
#include "engine/ccTypes.h"
#include "platform/foundation/Value.h"

// One particle: 21 floats, the pool is one contiguous array of them.
struct sCCParticle {
    CGPoint pos;      // relative to the emitter origin
    CGPoint startPos; // the emitter's world position at birth (free position type only)
    ccColor4F color{};
    ccColor4F deltaColor{}; // per second
    float size = 0;
    float deltaSize = 0;
    float rotation = 0; // degrees
    float deltaRotation = 0;
    float timeToLive = 0; // seconds left
    union Mode {
        Mode() : A{} {}
        // Gravity mode.
        struct {
            CGPoint dir; // velocity, pixels per second
            float radialAccel;
            float tangentialAccel;
        } A;
        // Radius mode.
        struct {
            float angle;            // radians
            float degreesPerSecond; // held in radians per second
            float radius;
            float deltaRadius; // per second
        } B;
    } mode;
};
static_assert(sizeof(sCCParticle) == 84, "particle records are 21 floats");

enum {
    kCCParticleModeGravity = 0,
    kCCParticleModeRadius = 1,
};

// Position types: free particles stay where they are in the world when the emitter moves; grouped ones
// move with it.
enum {
    kCCPositionTypeFree = 0,
    kCCPositionTypeGrouped = 1,
};

// The sentinels, compared exactly: no end size or radius (constant), no end of emission.
inline constexpr float kCCParticleStartSizeEqualToEndSize = -1;
inline constexpr float kCCParticleStartRadiusEqualToEndRadius = -1;
inline constexpr float kCCParticleDurationInfinity = -1;

// The largest pool: the quad renderer numbers its vertices with 16-bit indices.
inline constexpr int kCCParticleSystemMaxParticles = 16384;

class CCParticleSystem : public CCNode, public CCTextureProtocol {
public:
    // Null when the description is rejected.
    static platform::Ref<CCParticleSystem> particleWithFile(std::string_view plistFile);

    CCParticleSystem() = default;
    ~CCParticleSystem() override;

    // Always raises the "Particle.init" exception: an emitter needs a count.
    bool init() override;
    // The pool of `numberOfParticles` zeroed records, emitting, blend (1, 771), free position type, gravity
    // mode, and the per-frame update scheduled at priority 1. False (with a log line) for a count outside
    // 1..kCCParticleSystemMaxParticles. Subclasses extend it.
    virtual bool initWithTotalParticles(int numberOfParticles);
    // `plistFile` relative to the bundle (or absolute).
    bool initWithFile(std::string_view plistFile);
    bool initWithDictionary(const platform::Value& dictionary);

    // False when the pool is full; otherwise initialises the next slot.
    bool addParticle();
    void initParticle(sCCParticle* particle);
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    // Emits again from elapsed 0; the live particles die at the next step.
    void resetSystem();
    bool isFull() const { return particleCount_ == totalParticles_; }

    // The frame step: emission, then every live particle aged, moved and handed to the renderer.
    void update(ccTime dt) override;
    // The renderer's part of the step: write slot `particleIdx_`, then upload after the pass.
    virtual void updateQuadWithParticle(sCCParticle* particle, CGPoint newPosition);
    virtual void postStep();

    // ---- Properties.
    bool active() const { return active_; }
    float duration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    float elapsed() const { return elapsed_; }
    CGPoint centerOfGravity() const { return centerOfGravity_; }
    void setCenterOfGravity(CGPoint point) { centerOfGravity_ = point; }
    CGPoint posVar() const { return posVar_; }
    void setPosVar(CGPoint posVar) { posVar_ = posVar; }
    int particleCount() const { return particleCount_; }
    float life() const { return life_; }
    void setLife(float life) { life_ = life; }
    float lifeVar() const { return lifeVar_; }
    void setLifeVar(float lifeVar) { lifeVar_ = lifeVar; }
    float angle() const { return angle_; }
    void setAngle(float angle) { angle_ = angle; }
    float angleVar() const { return angleVar_; }
    void setAngleVar(float angleVar) { angleVar_ = angleVar; }
    ccColor4F startColor() const { return startColor_; }
    void setStartColor(ccColor4F color) { startColor_ = color; }
    ccColor4F startColorVar() const { return startColorVar_; }
    void setStartColorVar(ccColor4F color) { startColorVar_ = color; }
    ccColor4F endColor() const { return endColor_; }
    void setEndColor(ccColor4F color) { endColor_ = color; }
    ccColor4F endColorVar() const { return endColorVar_; }
    void setEndColorVar(ccColor4F color) { endColorVar_ = color; }
    float startSpin() const { return startSpin_; }
    virtual void setStartSpin(float spin) { startSpin_ = spin; }
    float startSpinVar() const { return startSpinVar_; }
    virtual void setStartSpinVar(float spin) { startSpinVar_ = spin; }
    float endSpin() const { return endSpin_; }
    virtual void setEndSpin(float spin) { endSpin_ = spin; }
    float endSpinVar() const { return endSpinVar_; }
    virtual void setEndSpinVar(float spin) { endSpinVar_ = spin; }
    float emissionRate() const { return emissionRate_; }
    void setEmissionRate(float rate) { emissionRate_ = rate; }
    int totalParticles() const { return totalParticles_; }
    float startSize() const { return startSize_; }
    virtual void setStartSize(float size) { startSize_ = size; }
    float startSizeVar() const { return startSizeVar_; }
    void setStartSizeVar(float size) { startSizeVar_ = size; }
    float endSize() const { return endSize_; }
    virtual void setEndSize(float size) { endSize_ = size; }
    float endSizeVar() const { return endSizeVar_; }
    void setEndSizeVar(float size) { endSizeVar_ = size; }
    ccBlendFunc blendFunc() const override { return blendFunc_; }
    void setBlendFunc(ccBlendFunc blendFunc) override { blendFunc_ = blendFunc; }
    int positionType() const { return positionType_; }
    void setPositionType(int type) { positionType_ = type; }
    bool autoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    int emitterMode() const { return emitterMode_; }
    void setEmitterMode(int mode) { emitterMode_ = mode; }
    // The index of the particle being updated; after a step, the number written to the renderer.
    int particleIdx() const { return particleIdx_; }
    float emitCounter() const { return emitCounter_; }
    // The pool; `totalParticles` records, the live ones first.
    const sCCParticle* particles() const { return particles_.data(); }

    // Gravity mode only.
    CGPoint gravity() const;
    void setGravity(CGPoint gravity);
    float speed() const;
    void setSpeed(float speed);
    float speedVar() const;
    void setSpeedVar(float speedVar);
    float tangentialAccel() const;
    void setTangentialAccel(float accel);
    float tangentialAccelVar() const;
    void setTangentialAccelVar(float accel);
    float radialAccel() const;
    void setRadialAccel(float accel);
    float radialAccelVar() const;
    void setRadialAccelVar(float accel);
    // Radius mode only.
    float startRadius() const;
    void setStartRadius(float radius);
    float startRadiusVar() const;
    void setStartRadiusVar(float radius);
    float endRadius() const;
    void setEndRadius(float radius);
    float endRadiusVar() const;
    void setEndRadiusVar(float radius);
    // Degrees per second.
    float rotatePerSecond() const;
    void setRotatePerSecond(float degrees);
    float rotatePerSecondVar() const;
    void setRotatePerSecondVar(float degrees);

    // Keeps the texture; one without premultiplied alpha turns the default blend (1, 771) into (770, 771).
    CCTexture2D* texture() const override { return texture_.get(); }
    void setTexture(CCTexture2D* texture) override;
    // (770, 1).
    bool blendAdditive() const;
    // Off: (770, 771) for a texture without premultiplied alpha, else (1, 771).
    void setBlendAdditive(bool additive);

protected:
    bool active_ = true;
    float duration_ = 0;
    float elapsed_ = 0;
    CGPoint centerOfGravity_;
    CGPoint posVar_;
    float angle_ = 0, angleVar_ = 0;
    int emitterMode_ = kCCParticleModeGravity;
    struct {
        CGPoint gravity;
        float speed = 0, speedVar = 0;
        float tangentialAccel = 0, tangentialAccelVar = 0;
        float radialAccel = 0, radialAccelVar = 0;
    } modeA_;
    struct {
        float startRadius = 0, startRadiusVar = 0;
        float endRadius = 0, endRadiusVar = 0;
        float rotatePerSecond = 0, rotatePerSecondVar = 0;
    } modeB_;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    float life_ = 0, lifeVar_ = 0;
    ccColor4F startColor_{}, startColorVar_{}, endColor_{}, endColorVar_{};
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    std::vector<sCCParticle> particles_;
    int totalParticles_ = 0;
    int particleCount_ = 0;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    platform::Ref<CCTexture2D> texture_;
    ccBlendFunc blendFunc_{CC_BLEND_SRC, CC_BLEND_DST};
    int positionType_ = kCCPositionTypeFree;
    bool autoRemoveOnFinish_ = false;
    int particleIdx_ = 0;

private:
    bool loadTexture(const platform::Value& dictionary);
};
