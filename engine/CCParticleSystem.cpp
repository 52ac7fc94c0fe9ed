/*
 * Builds emitters, from a particle count or a property-list description, and runs their per-frame
 * simulation. `particleWithFile` leads to `initWithFile`, then `initWithDictionary`, which calls
 * `initWithTotalParticles` for the pool and defaults, overwrites the fields from the description
 * and finishes with `loadTexture`. Each `update` emits new particles through `addParticle` and
 * `initParticle`, then ages and moves every live one. It hands each survivor to
 * `updateQuadWithParticle` and calls `postStep` once at the end; both hooks do nothing here. The
 * pool keeps its `particleCount_` live records packed at the front, and a dead particle's slot is
 * refilled from the last live one.
 */
#include "engine/CCParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/CCFileUtils.h"
#include "engine/CCTextureCache.h"
#include "engine/Support/CGPointExtension.h"
#include "engine/Support/ZipUtils.h"
#include "engine/Support/base64.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Image.h"

using platform::Ref;
using platform::Value;

namespace {

// One draw in [-1, 1): the 31-bit `random()` times 2^-30, minus one.
float randomMinus1To1() {
    // For example, a draw of 0 gives -1 and a draw of 2^30 gives 0.
    return float(random()) * 9.313226e-10f - 1.0f;
}

// Pi over 180, so an angle of 90 degrees becomes about 1.5708 radians.
constexpr float kDegreesToRadians = 0.017453292f;

// Applied to every colour channel after its variance, so 0.9 + 0.3 × 0.5 = 1.05 is stored as 1.
float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// Reads the four named keys as red, green, blue and alpha, in that order.
ccColor4F colorFrom(const Value& d, const char* red, const char* green, const char* blue, const char* alpha) {
    return ccColor4F{d[red].floatValue(), d[green].floatValue(), d[blue].floatValue(), d[alpha].floatValue()};
}

} // namespace

// The result is the base class, whose renderer hooks are empty, so it simulates particles but
// draws none.
Ref<CCParticleSystem> CCParticleSystem::particleWithFile(std::string_view plistFile) {
    auto system = platform::make<CCParticleSystem>();
    if (!system->initWithFile(plistFile)) return nullptr;
    return system;
}

CCParticleSystem::~CCParticleSystem() = default;

bool CCParticleSystem::init() {
    // Callers must go through `initWithTotalParticles`; the preset template's `init` does that
    // with its default count.
    throw platform::Exception("Particle.init",
                              "Particle.init shall not be called. Use initWithTotalParticles instead.");
}

bool CCParticleSystem::initWithTotalParticles(int numberOfParticles) {
    // The node is initialised first, so a node that fails never gets a pool.
    if (!CCNode::init()) return false;
    // The count is checked before any allocation: 0 and 16385 are both rejected here.
    if (numberOfParticles < 1 || numberOfParticles > kCCParticleSystemMaxParticles) {
        platform::log("Particle system: invalid particle count %d", numberOfParticles);
        return false;
    }
    try {
        // `assign` replaces any earlier pool with zeroed records, and a failed allocation is
        // reported as false instead of escaping.
        particles_.assign(size_t(numberOfParticles), sCCParticle{});
    } catch (const std::bad_alloc&) {
        platform::log("Particle system: not enough memory");
        return false;
    }
    // The count is recorded only after the allocation succeeds, so it matches the pool size.
    totalParticles_ = numberOfParticles;
    particleCount_ = 0;
    active_ = true;
    blendFunc_ = ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST};
    positionType_ = kCCPositionTypeFree;
    emitterMode_ = kCCParticleModeGravity;
    autoRemoveOnFinish_ = false;
    // From here on, `update` runs every frame at priority 1.
    scheduleUpdateWithPriority(1);
    return true;
}

bool CCParticleSystem::initWithFile(std::string_view plistFile) {
    // A relative name is resolved against the bundle.
    std::string path = CCFileUtils::fullPathFromRelativePath(plistFile);
    Value dictionary = platform::readPropertyListFile(path);
    // Any non-dictionary result, such as a missing file or an array at the root, is reported as
    // file not found.
    if (!dictionary.isDictionary()) {
        platform::log("Particles: file not found (%s)", path.c_str());
        return false;
    }
    return initWithDictionary(dictionary);
}

bool CCParticleSystem::initWithDictionary(const Value& d) {
    // The pool comes first, so the defaults it sets (blend, position type, mode) are then
    // overwritten by the description; a "maxParticles" of 0 stops here.
    if (!initWithTotalParticles(d["maxParticles"].intValue())) return false;

    angle_ = d["angle"].floatValue();
    angleVar_ = d["angleVariance"].floatValue();
    duration_ = d["duration"].floatValue();
    // The numbers are used directly as GL blend factors, for example 770 and 1 for additive
    // blending.
    blendFunc_.src = GLenum(d["blendFuncSource"].intValue());
    blendFunc_.dst = GLenum(d["blendFuncDestination"].intValue());
    startColor_ = colorFrom(d, "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha");
    startColorVar_ = colorFrom(d, "startColorVarianceRed", "startColorVarianceGreen",
                               "startColorVarianceBlue", "startColorVarianceAlpha");
    endColor_ = colorFrom(d, "finishColorRed", "finishColorGreen", "finishColorBlue", "finishColorAlpha");
    endColorVar_ = colorFrom(d, "finishColorVarianceRed", "finishColorVarianceGreen",
                             "finishColorVarianceBlue", "finishColorVarianceAlpha");
    startSize_ = d["startParticleSize"].floatValue();
    startSizeVar_ = d["startParticleSizeVariance"].floatValue();
    endSize_ = d["finishParticleSize"].floatValue();
    endSizeVar_ = d["finishParticleSizeVariance"].floatValue();
    // Straight into the field, as the description's own position (no setter side effects).
    position_ = CGPointMake(d["sourcePositionx"].floatValue(), d["sourcePositiony"].floatValue());
    posVar_ =
        CGPointMake(d["sourcePositionVariancex"].floatValue(), d["sourcePositionVariancey"].floatValue());

    // The mode is stored before it is checked, and by then the pool already exists.
    emitterMode_ = d["emitterType"].intValue();
    if (emitterMode_ == kCCParticleModeGravity) {
        modeA_.gravity = CGPointMake(d["gravityx"].floatValue(), d["gravityy"].floatValue());
        modeA_.speed = d["speed"].floatValue();
        modeA_.speedVar = d["speedVariance"].floatValue();
        modeA_.radialAccel = d["radialAcceleration"].floatValue();
        modeA_.radialAccelVar = d["radialAccelVariance"].floatValue();
        modeA_.tangentialAccel = d["tangentialAcceleration"].floatValue();
        modeA_.tangentialAccelVar = d["tangentialAccelVariance"].floatValue();
    } else if (emitterMode_ == kCCParticleModeRadius) {
        // "maxRadius" feeds the start radius and "minRadius" the end radius; a description always
        // sets the end radius variance to 0.
        modeB_.startRadius = d["maxRadius"].floatValue();
        modeB_.startRadiusVar = d["maxRadiusVariance"].floatValue();
        modeB_.endRadius = d["minRadius"].floatValue();
        modeB_.endRadiusVar = 0;
        modeB_.rotatePerSecond = d["rotatePerSecond"].floatValue();
        modeB_.rotatePerSecondVar = d["rotatePerSecondVariance"].floatValue();
    } else {
        platform::log("Invalid emitterType in config file (%d)", emitterMode_);
        return false;
    }

    life_ = d["particleLifespan"].floatValue();
    lifeVar_ = d["particleLifespanVariance"].floatValue();
    // A life of 0 gives an infinite rate: the whole pool is emitted and dies in the same step.
    emissionRate_ = float(totalParticles_) / life_;
    // The texture is loaded last, so a description without a usable texture fails as a whole.
    return loadTexture(d);
}

bool CCParticleSystem::loadTexture(const Value& d) {
    // A missing key, a non-string value and an empty name are all rejected before the cache is
    // asked.
    const Value* nameValue = d.asDictionary().find("textureFileName");
    if (!nameValue || !nameValue->isString() || nameValue->asString().empty()) {
        platform::log("CCParticleSystem: the description names no textureFileName");
        return false;
    }
    const std::string& name = nameValue->asString();
    // The cache is tried by name first; the embedded image data is used only when this leaves the
    // emitter without a texture.
    if (auto texture = CCTextureCache::sharedTextureCache()->addImage(name)) setTexture(texture.get());

    const Value* data = d.asDictionary().find("textureImageData");
    if (!texture_ && data && data->isString()) {
        const std::string& text = data->asString();
        unsigned char* decoded = nullptr;
        // The text length is capped to fit the decoder's 32-bit unsigned length.
        unsigned int decodedLength =
            base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                         unsigned(std::min<size_t>(text.size(), UINT32_MAX)), &decoded);
        if (!decoded) {
            platform::log("CCParticleSystem: error decoding textureImageData");
            return false;
        }
        unsigned char* inflated = nullptr;
        // The decoded buffer is freed right after inflation, whether or not it succeeds.
        unsigned int inflatedLength = inflateMemory(decoded, decodedLength, &inflated);
        std::free(decoded);
        if (!inflated) {
            platform::log("CCParticleSystem: error ungzipping textureImageData");
            return false;
        }
        // The inflated bytes are freed once the image has been built from them.
        auto image = platform::Image::imageWithData(inflated, inflatedLength);
        std::free(inflated);
        // Bytes that are no image must never reach the cache, which asserts on a missing image.
        if (image) {
            // The texture is cached under the file name, so a later description naming the same
            // file finds it through `addImage`.
            if (auto texture = CCTextureCache::sharedTextureCache()->addCGImage(image.get(), name))
                setTexture(texture.get());
        }
    }
    // Covers a cache miss with no embedded data, as well as embedded bytes that did not form an
    // image.
    if (!texture_) {
        platform::log("CCParticleSystem: error loading the texture");
        return false;
    }
    return true;
}

bool CCParticleSystem::addParticle() {
    // A full pool is one where `particleCount_` equals `totalParticles_`; otherwise the slot at
    // `particleCount_` is the first free one, because live particles are packed at the front.
    if (isFull()) return false;
    initParticle(&particles_[size_t(particleCount_)]);
    ++particleCount_;
    return true;
}

void CCParticleSystem::initParticle(sCCParticle* p) {
    // The draws happen in this order: life, x, y, start r, g, b, a, end r, g, b, a, start size,
    // end size (skipped when the end size is the sentinel), start spin, end spin, angle. Gravity
    // mode then draws speed, radial and tangential acceleration; radius mode draws start radius,
    // end radius and rotation. A life of 2 with variance 3 and a draw of -1 clamps to 0.
    p->timeToLive = std::max(0.0f, life_ + lifeVar_ * randomMinus1To1());
    // The position is the centre of gravity, offset by up to plus or minus `posVar_` on each axis.
    p->pos.x = centerOfGravity_.x + posVar_.x * randomMinus1To1();
    p->pos.y = centerOfGravity_.y + posVar_.y * randomMinus1To1();

    ccColor4F start{clamp01(startColor_.r + startColorVar_.r * randomMinus1To1()),
                    clamp01(startColor_.g + startColorVar_.g * randomMinus1To1()),
                    clamp01(startColor_.b + startColorVar_.b * randomMinus1To1()),
                    clamp01(startColor_.a + startColorVar_.a * randomMinus1To1())};
    ccColor4F end{clamp01(endColor_.r + endColorVar_.r * randomMinus1To1()),
                  clamp01(endColor_.g + endColorVar_.g * randomMinus1To1()),
                  clamp01(endColor_.b + endColorVar_.b * randomMinus1To1()),
                  clamp01(endColor_.a + endColorVar_.a * randomMinus1To1())};
    p->color = start;
    // The deltas are per second, so the colour reaches its end value at death: alpha from 1 to 0
    // over a 2-second life gives -0.5 per second.
    p->deltaColor = ccColor4F{(end.r - start.r) / p->timeToLive, (end.g - start.g) / p->timeToLive,
                              (end.b - start.b) / p->timeToLive, (end.a - start.a) / p->timeToLive};

    float startSize = std::max(0.0f, startSize_ + startSizeVar_ * randomMinus1To1());
    p->size = startSize;
    // The sentinel -1 is compared exactly, and in that case no draw is taken, which shifts every
    // later draw by one.
    if (endSize_ == kCCParticleStartSizeEqualToEndSize) {
        p->deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, endSize_ + endSizeVar_ * randomMinus1To1());
        p->deltaSize = (endSize - startSize) / p->timeToLive;
    }

    float startSpin = startSpin_ + startSpinVar_ * randomMinus1To1();
    float endSpin = endSpin_ + endSpinVar_ * randomMinus1To1();
    p->rotation = startSpin;
    p->deltaRotation = (endSpin - startSpin) / p->timeToLive;

    // For a grouped emitter, `startPos` keeps whatever the slot held before, and `update` ignores
    // it.
    if (positionType_ == kCCPositionTypeFree) p->startPos = convertToWorldSpace(CGPointZero);

    // For example, 90 degrees with no variance gives pi/2, so a gravity-mode particle starts with
    // velocity (0, s), straight up.
    float a = (angle_ + angleVar_ * randomMinus1To1()) * kDegreesToRadians;
    if (emitterMode_ == kCCParticleModeGravity) {
        float s = modeA_.speed + modeA_.speedVar * randomMinus1To1();
        p->mode.A.dir = CGPointMake(std::cos(a) * s, std::sin(a) * s);
        p->mode.A.radialAccel = modeA_.radialAccel + modeA_.radialAccelVar * randomMinus1To1();
        p->mode.A.tangentialAccel = modeA_.tangentialAccel + modeA_.tangentialAccelVar * randomMinus1To1();
    } else {
        float startRadius = modeB_.startRadius + modeB_.startRadiusVar * randomMinus1To1();
        // The end-radius draw is taken even when the sentinel makes it unused, so the radius mode
        // always takes the same number of draws.
        float endDraw = randomMinus1To1();
        p->mode.B.radius = startRadius;
        p->mode.B.deltaRadius =
            modeB_.endRadius == kCCParticleStartRadiusEqualToEndRadius
                ? 0
                : (modeB_.endRadius + modeB_.endRadiusVar * endDraw - startRadius) / p->timeToLive;
        p->mode.B.angle = a;
        // Although the field is named in degrees, it holds radians per second after this
        // conversion.
        p->mode.B.degreesPerSecond =
            (modeB_.rotatePerSecond + modeB_.rotatePerSecondVar * randomMinus1To1()) * kDegreesToRadians;
    }
}

void CCParticleSystem::stopSystem() {
    active_ = false;
    // Setting `elapsed_` to the duration marks the run as finished, and clearing the counter means
    // a later restart starts with no leftover emission time.
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void CCParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    // A life of 0 fails the `timeToLive > 0` test at the next step whatever `dt` is, so every live
    // particle is removed then.
    for (int i = 0; i < particleCount_; ++i)
        particles_[size_t(i)].timeToLive = 0;
}

void CCParticleSystem::update(ccTime dt) {
    // `rate` is seconds per particle. With 50 per second it is 0.02, so a `dt` of 0.05 from a zero
    // counter emits two particles and leaves 0.01.
    if (active_ && emissionRate_ != 0) {
        float rate = 1.0f / emissionRate_;
        emitCounter_ += dt;
        // While the pool is full, the counter keeps growing, so slots freed later are refilled in
        // a burst.
        while (particleCount_ < totalParticles_ && emitCounter_ > rate) {
            addParticle();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        // A duration of 0.5 stops emission at the first step where `elapsed_` passes 0.5; -1 never
        // stops it.
        if (duration_ != kCCParticleDurationInfinity && duration_ < elapsed_) stopSystem();
    }

    // `particleIdx_` counts the survivors that are written, which is the number the renderer draws
    // after the pass.
    particleIdx_ = 0;
    CGPoint currentPosition = CGPointZero;
    // The emitter's world position is computed once per step and shared by all free particles.
    if (positionType_ == kCCPositionTypeFree) currentPosition = convertToWorldSpace(CGPointZero);

    while (particleIdx_ < particleCount_) {
        sCCParticle* p = &particles_[size_t(particleIdx_)];
        p->timeToLive -= dt;
        if (p->timeToLive > 0) {
            if (emitterMode_ == kCCParticleModeGravity) {
                CGPoint radial = CGPointZero;
                // The radial direction points from the emitter origin to the particle; a particle
                // exactly at the origin gets no radial or tangential push.
                if (p->pos.x != 0 || p->pos.y != 0) radial = ccpNormalize(p->pos);
                // The tangential direction is the radial one turned 90 degrees counter-clockwise.
                CGPoint tangential = ccpMult(CGPointMake(-radial.y, radial.x), p->mode.A.tangentialAccel);
                radial = ccpMult(radial, p->mode.A.radialAccel);
                CGPoint acceleration = ccpAdd(ccpAdd(radial, tangential), modeA_.gravity);
                // The velocity is updated before the position, so this step's acceleration already
                // moves the particle in this step.
                p->mode.A.dir = ccpAdd(p->mode.A.dir, ccpMult(acceleration, dt));
                p->pos = ccpAdd(p->pos, ccpMult(p->mode.A.dir, dt));
            } else {
                p->mode.B.angle += p->mode.B.degreesPerSecond * dt;
                p->mode.B.radius += p->mode.B.deltaRadius * dt;
                // The negated cosine and sine put the particle on the side opposite its angle.
                p->pos = CGPointMake(-std::cos(p->mode.B.angle) * p->mode.B.radius,
                                     -std::sin(p->mode.B.angle) * p->mode.B.radius);
            }
            p->color.r += p->deltaColor.r * dt;
            p->color.g += p->deltaColor.g * dt;
            p->color.b += p->deltaColor.b * dt;
            p->color.a += p->deltaColor.a * dt;
            p->size = std::max(0.0f, p->size + p->deltaSize * dt);
            p->rotation += p->deltaRotation * dt;

            CGPoint newPosition = p->pos;
            if (positionType_ == kCCPositionTypeFree)
                newPosition = ccpSub(p->pos, ccpSub(currentPosition, p->startPos));
            updateQuadWithParticle(p, newPosition);
            ++particleIdx_;
        } else {
            // The last live particle moves into the dead one's slot and the index does not
            // advance, so the moved particle is still processed in this same pass.
            if (particleIdx_ != particleCount_ - 1) *p = particles_[size_t(particleCount_ - 1)];
            --particleCount_;
            // Automatic removal happens only when the pool has emptied and the flag is set.
            if (particleCount_ == 0 && autoRemoveOnFinish_) {
                // The parent's removal may drop the last reference while this step still runs.
                Ref<CCParticleSystem> keep(this);
                // The update is unscheduled before removal, and the early return skips `postStep`.
                unscheduleUpdate();
                if (parent_) parent_->removeChild(this, true);
                return;
            }
        }
    }
    // Runs only after the whole pass, once `particleIdx_` holds the number of particles written.
    postStep();
}

// Both hooks are empty in the base class; the renderer subclasses fill them in.
void CCParticleSystem::updateQuadWithParticle(sCCParticle*, CGPoint) {}

void CCParticleSystem::postStep() {}

// ---- Mode properties.

#define GRAVITY_PROPERTY(getter, setter, type, field)                                                        \
    type CCParticleSystem::getter() const {                                                                  \
        PLATFORM_ASSERT(emitterMode_ == kCCParticleModeGravity, "Particle Mode should be Gravity");          \
        return modeA_.field;                                                                                 \
    }                                                                                                        \
    void CCParticleSystem::setter(type value) {                                                              \
        PLATFORM_ASSERT(emitterMode_ == kCCParticleModeGravity, "Particle Mode should be Gravity");          \
        modeA_.field = value;                                                                                \
    }
#define RADIUS_PROPERTY(getter, setter, field)                                                               \
    float CCParticleSystem::getter() const {                                                                 \
        PLATFORM_ASSERT(emitterMode_ == kCCParticleModeRadius, "Particle Mode should be Radius");            \
        return modeB_.field;                                                                                 \
    }                                                                                                        \
    void CCParticleSystem::setter(float value) {                                                             \
        PLATFORM_ASSERT(emitterMode_ == kCCParticleModeRadius, "Particle Mode should be Radius");            \
        modeB_.field = value;                                                                                \
    }

// Each line expands into a getter and setter pair that asserts the current mode. The rotation
// values are stored in degrees as given and converted to radians only in `initParticle`.
GRAVITY_PROPERTY(gravity, setGravity, CGPoint, gravity)
GRAVITY_PROPERTY(speed, setSpeed, float, speed)
GRAVITY_PROPERTY(speedVar, setSpeedVar, float, speedVar)
GRAVITY_PROPERTY(tangentialAccel, setTangentialAccel, float, tangentialAccel)
GRAVITY_PROPERTY(tangentialAccelVar, setTangentialAccelVar, float, tangentialAccelVar)
GRAVITY_PROPERTY(radialAccel, setRadialAccel, float, radialAccel)
GRAVITY_PROPERTY(radialAccelVar, setRadialAccelVar, float, radialAccelVar)
RADIUS_PROPERTY(startRadius, setStartRadius, startRadius)
RADIUS_PROPERTY(startRadiusVar, setStartRadiusVar, startRadiusVar)
RADIUS_PROPERTY(endRadius, setEndRadius, endRadius)
RADIUS_PROPERTY(endRadiusVar, setEndRadiusVar, endRadiusVar)
RADIUS_PROPERTY(rotatePerSecond, setRotatePerSecond, rotatePerSecond)
RADIUS_PROPERTY(rotatePerSecondVar, setRotatePerSecondVar, rotatePerSecondVar)

#undef GRAVITY_PROPERTY
#undef RADIUS_PROPERTY

// ---- Texture and blending.

void CCParticleSystem::setTexture(CCTexture2D* texture) {
    // The emitter holds a reference to the texture. The blend is switched only if it is still the
    // default, so a blend set by a description or a caller is kept.
    texture_.reset(texture);
    if (texture && !texture->hasPremultipliedAlpha() && blendFunc_.src == CC_BLEND_SRC &&
        blendFunc_.dst == CC_BLEND_DST) {
        blendFunc_ = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    }
}

bool CCParticleSystem::blendAdditive() const {
    // True only for the exact pair (GL_SRC_ALPHA, GL_ONE).
    return blendFunc_.src == GL_SRC_ALPHA && blendFunc_.dst == GL_ONE;
}

void CCParticleSystem::setBlendAdditive(bool additive) {
    // Turning additive blending off chooses the blend by how the current texture stores its alpha;
    // with no texture, the default (1, 771) is used.
    if (additive)
        blendFunc_ = ccBlendFunc{GL_SRC_ALPHA, GL_ONE};
    else if (texture_ && !texture_->hasPremultipliedAlpha())
        blendFunc_ = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    else
        blendFunc_ = ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST};
}
