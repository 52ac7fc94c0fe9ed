// The preset emitters: point-sprite emitters in gravity mode that fill their fields from one table and
// draw with "fire.png" from the texture cache (no texture, and so nothing drawn, when the bundle lacks it).
// Positions follow the director's window size at creation.
//
// Main thread, with the engine's GL context current.
#pragma once

#include "engine/CCPointParticleSystem.h"

enum class CCParticlePresetKind {
    Fire,
    Fireworks,
    Sun,
    Galaxy,
    Flower,
    Meteor,
    Spiral,
    Explosion,
    Smoke,
    Snow,
    Rain
};

class CCParticlePresetBase : public CCPointParticleSystem {
public:
    // The preset's default pool size.
    static int defaultTotalParticles(CCParticlePresetKind kind);

protected:
    // The point renderer's initialiser, then the preset's values straight into the fields (so the point
    // renderer's size and spin checks do not apply), the texture and the blending.
    bool initPreset(CCParticlePresetKind kind, int numberOfParticles);
};

template <CCParticlePresetKind Kind> class CCParticlePreset : public CCParticlePresetBase {
public:
    // Null when the GL buffer or pool cannot be made.
    static platform::Ref<CCParticlePreset> node() {
        auto preset = platform::make<CCParticlePreset>();
        if (!preset->init()) return nullptr;
        return preset;
    }
    // With the default count.
    bool init() override { return initWithTotalParticles(defaultTotalParticles(Kind)); }
    bool initWithTotalParticles(int numberOfParticles) override {
        return initPreset(Kind, numberOfParticles);
    }
};

using CCParticleFire = CCParticlePreset<CCParticlePresetKind::Fire>;
using CCParticleFireworks = CCParticlePreset<CCParticlePresetKind::Fireworks>;
using CCParticleSun = CCParticlePreset<CCParticlePresetKind::Sun>;
using CCParticleGalaxy = CCParticlePreset<CCParticlePresetKind::Galaxy>;
using CCParticleFlower = CCParticlePreset<CCParticlePresetKind::Flower>;
using CCParticleMeteor = CCParticlePreset<CCParticlePresetKind::Meteor>;
using CCParticleSpiral = CCParticlePreset<CCParticlePresetKind::Spiral>;
using CCParticleExplosion = CCParticlePreset<CCParticlePresetKind::Explosion>;
using CCParticleSmoke = CCParticlePreset<CCParticlePresetKind::Smoke>;
using CCParticleSnow = CCParticlePreset<CCParticlePresetKind::Snow>;
using CCParticleRain = CCParticlePreset<CCParticlePresetKind::Rain>;
