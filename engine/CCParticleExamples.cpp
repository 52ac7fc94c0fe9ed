/*
 * Configures the example particle systems from one preset table indexed by CCParticlePresetKind.
 * initPreset runs the point particle system's initialiser with the particle count. It then copies
 * the row's gravity-mode settings and places the emitter and its position variance relative to the
 * window size. It also derives the emission rate, sets the colours and blending, and loads
 * fire.png as the texture for every preset. The explicit instantiations build one class per kind
 * from this shared code.
 */
#include "engine/CCParticleExamples.h"

#include <optional>

#include "engine/CCDirector.h"
#include "engine/CCTextureCache.h"

namespace {

// A coordinate as a fraction of the window's side plus pixels.
struct Place {
    // Place{0.5, 0, 0, 60} in a 480 x 320 window is (240, 60).
    float ofWidth = 0, x = 0, ofHeight = 0, y = 0;
    CGPoint at(CGSize win) const { return CGPointMake(win.width * ofWidth + x, win.height * ofHeight + y); }
};

// PerLife gives count / life, keeping about count particles alive at once. PerDuration gives count
// / duration, emitting them all within the duration. Fixed uses fixedRate per second.
enum class Rate { PerLife, PerDuration, Fixed };

struct Preset {
    int count;
    float duration;
    CGPoint gravity;
    float speed, speedVar;
    float radialAccel, radialAccelVar;
    // When absent, the system keeps whatever tangential acceleration its initialiser left.
    std::optional<CGPoint> tangentialAccel; // (value, variance); none when the preset leaves it
    float angle, angleVar;
    Place position;
    // When absent, the initialiser's position variance stays.
    std::optional<Place> posVar;
    float life, lifeVar;
    float startSize, startSizeVar;
    float endSize;
    Rate rate;
    // Read only when rate is Rate::Fixed.
    float fixedRate;
    ccColor4F startColor, startColorVar, endColor, endColorVar;
    bool additive;
};

constexpr Place kCentre{0.5f, 0, 0.5f, 0};
constexpr Place kZero{};
constexpr ccColor4F kClear{0, 0, 0, 0};
constexpr ccColor4F kBlack{0, 0, 0, 1};

// Indexed by CCParticlePresetKind.
const Preset kPresets[] = {
    // Fire
    {250,
     -1,
     {0, 0},
     60,
     20,
     0,
     0,
     std::nullopt,
     90,
     10,
     {0.5f, 0, 0, 60},
     Place{0, 40, 0, 20},
     3,
     0.25f,
     54,
     10,
     -1,
     Rate::PerLife,
     0,
     {0.76f, 0.25f, 0.12f, 1},
     kClear,
     kBlack,
     kClear,
     true},
    // Fireworks
    {1500,
     -1,
     {0, -90},
     180,
     50,
     0,
     0,
     std::nullopt,
     90,
     20,
     kCentre,
     std::nullopt,
     3.5f,
     1,
     8,
     2,
     -1,
     Rate::PerLife,
     0,
     {0.5f, 0.5f, 0.5f, 1},
     {0.5f, 0.5f, 0.5f, 0.1f},
     {0.1f, 0.1f, 0.1f, 0.2f},
     {0.1f, 0.1f, 0.1f, 0.2f},
     false},
    // Sun
    {350,     -1,     {0, 0}, 20,   5,  0,  0,  std::nullopt,  90, 360,
     kCentre, kZero,  1,      0.5f, 30, 10, -1, Rate::PerLife, 0,  {0.76f, 0.25f, 0.12f, 1},
     kClear,  kBlack, kClear, true},
    // Galaxy
    {200, -1, {0, 0}, 60, 10, -80,           0, CGPoint{80, 0},           90,     360,    kCentre, kZero,
     4,   1,  37,     10, -1, Rate::PerLife, 0, {0.12f, 0.25f, 0.76f, 1}, kClear, kBlack, kClear,  true},
    // Flower
    {250,
     -1,
     {0, 0},
     80,
     10,
     -60,
     0,
     CGPoint{15, 0},
     90,
     360,
     kCentre,
     kZero,
     4,
     1,
     30,
     10,
     -1,
     Rate::PerLife,
     0,
     {0.5f, 0.5f, 0.5f, 1},
     {0.5f, 0.5f, 0.5f, 0.5f},
     kBlack,
     kClear,
     true},
    // Meteor
    {150,
     -1,
     {-200, 200},
     15,
     5,
     0,
     0,
     CGPoint{0, 0},
     90,
     360,
     kCentre,
     kZero,
     2,
     1,
     60,
     10,
     -1,
     Rate::PerLife,
     0,
     {0.2f, 0.4f, 0.7f, 1},
     {0, 0, 0.2f, 0.1f},
     kBlack,
     kClear,
     true},
    // Spiral
    {500,
     -1,
     {0, 0},
     150,
     0,
     -380,
     0,
     CGPoint{45, 0},
     90,
     0,
     kCentre,
     kZero,
     12,
     0,
     20,
     0,
     -1,
     Rate::PerLife,
     0,
     {0.5f, 0.5f, 0.5f, 1},
     {0.5f, 0.5f, 0.5f, 0},
     {0.5f, 0.5f, 0.5f, 1},
     {0.5f, 0.5f, 0.5f, 0},
     false},
    // Explosion
    {700,
     0.1f,
     {0, 0},
     70,
     40,
     0,
     0,
     CGPoint{0, 0},
     90,
     360,
     kCentre,
     kZero,
     5,
     2,
     15,
     10,
     -1,
     Rate::PerDuration,
     0,
     {0.7f, 0.1f, 0.2f, 1},
     {0.5f, 0.5f, 0.5f, 0},
     {0.5f, 0.5f, 0.5f, 0},
     {0.5f, 0.5f, 0.5f, 0},
     false},
    // Smoke
    {200,
     -1,
     {0, 0},
     25,
     10,
     0,
     0,
     std::nullopt,
     90,
     5,
     {0.5f, 0, 0, 0},
     Place{0, 20, 0, 0},
     4,
     1,
     60,
     10,
     -1,
     Rate::PerLife,
     0,
     {0.8f, 0.8f, 0.8f, 1},
     {0.02f, 0.02f, 0.02f, 0},
     kBlack,
     kClear,
     false},
    // Snow
    {700,
     -1,
     {0, -1},
     5,
     1,
     0,
     1,
     CGPoint{0, 1},
     -90,
     5,
     {0.5f, 0, 1, 10},
     Place{0.5f, 0, 0, 0},
     45,
     15,
     10,
     5,
     -1,
     Rate::Fixed,
     10,
     {1, 1, 1, 1},
     kClear,
     {1, 1, 1, 0},
     kClear,
     false},
    // Rain
    {1000,
     -1,
     {10, -10},
     130,
     30,
     0,
     1,
     CGPoint{0, 1},
     -90,
     5,
     {0.5f, 0, 1, 0},
     Place{0.5f, 0, 0, 0},
     4.5f,
     0,
     4,
     2,
     -1,
     Rate::Fixed,
     20,
     {0.7f, 0.8f, 1, 1},
     kClear,
     {0.7f, 0.8f, 1, 0.5f},
     kClear,
     false},
};
// Only the count is checked: the rows must also follow the enum's order, or a kind would read
// another kind's row.
static_assert(sizeof(kPresets) / sizeof(kPresets[0]) == size_t(CCParticlePresetKind::Rain) + 1);

} // namespace

int CCParticlePresetBase::defaultTotalParticles(CCParticlePresetKind kind) {
    return kPresets[size_t(kind)].count;
}

bool CCParticlePresetBase::initPreset(CCParticlePresetKind kind, int numberOfParticles) {
    // The base initialiser runs first; the rate below divides totalParticles_, not the row's
    // count.
    if (!CCPointParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    const Preset& p = kPresets[size_t(kind)];
    // Read once, so positions are fixed at init and do not follow later changes of the window
    // size.
    const CGSize win = CCDirector::sharedDirector()->winSize();

    duration_ = p.duration;
    // The mode is set before the gravity-mode setters that follow.
    setEmitterMode(kCCParticleModeGravity);
    setGravity(p.gravity);
    setSpeed(p.speed);
    setSpeedVar(p.speedVar);
    setRadialAccel(p.radialAccel);
    setRadialAccelVar(p.radialAccelVar);
    if (p.tangentialAccel) {
        setTangentialAccel(p.tangentialAccel->x);
        setTangentialAccelVar(p.tangentialAccel->y);
    }
    angle_ = p.angle;
    angleVar_ = p.angleVar;
    // The emitter goes through setPosition, while the variance is written straight into posVar_.
    setPosition(p.position.at(win));
    if (p.posVar) posVar_ = p.posVar->at(win);
    life_ = p.life;
    lifeVar_ = p.lifeVar;
    startSize_ = p.startSize;
    startSizeVar_ = p.startSizeVar;
    endSize_ = p.endSize;
    switch (p.rate) {
    case Rate::PerLife:
        // With Fire's 250 particles and life 3, the rate is 250 / 3 ≈ 83.3 per second.
        emissionRate_ = float(totalParticles_) / life_;
        break;
    case Rate::PerDuration:
        // With Explosion's 700 particles and duration 0.1, the rate is 7000 per second, so all 700
        // come out in the first tenth of a second.
        emissionRate_ = float(totalParticles_) / duration_;
        break;
    case Rate::Fixed:
        // Snow emits 10 particles per second and Rain 20, whatever the particle count.
        emissionRate_ = p.fixedRate;
        break;
    }
    startColor_ = p.startColor;
    startColorVar_ = p.startColorVar;
    endColor_ = p.endColor;
    endColorVar_ = p.endColorVar;

    // Every preset uses this texture, fetched through the shared cache.
    setTexture(CCTextureCache::sharedTextureCache()->addImage("fire.png").get());
    setBlendAdditive(p.additive);
    return true;
}

// Emits each kind's class here so the preset code is compiled once, in this file.
template class CCParticlePreset<CCParticlePresetKind::Fire>;
template class CCParticlePreset<CCParticlePresetKind::Fireworks>;
template class CCParticlePreset<CCParticlePresetKind::Sun>;
template class CCParticlePreset<CCParticlePresetKind::Galaxy>;
template class CCParticlePreset<CCParticlePresetKind::Flower>;
template class CCParticlePreset<CCParticlePresetKind::Meteor>;
template class CCParticlePreset<CCParticlePresetKind::Spiral>;
template class CCParticlePreset<CCParticlePresetKind::Explosion>;
template class CCParticlePreset<CCParticlePresetKind::Smoke>;
template class CCParticlePreset<CCParticlePresetKind::Snow>;
template class CCParticlePreset<CCParticlePresetKind::Rain>;
