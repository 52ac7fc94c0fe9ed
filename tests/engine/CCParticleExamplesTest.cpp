/*
 * Tests the preset particle systems. Each preset is built through its node factory in a 480×320
 * window, with the fire image written into the sandbox bundle, and its fields are compared with a
 * table. Further tests check that preset sizes are kept as written. They also check how fast the
 * explosion fills its pool under a fixed random seed.
 */
#include "engine/CCParticleExamples.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "tests/engine/ParticleTestSupport.h"
#include "tools/assetgen/images/ParticleImages.h"

namespace cc_particle_examples_test {

using platform::Ref;

class ParticleExamplesTest : public ParticleRendererTest {
protected:
    void SetUp() override {
        ParticleRendererTest::SetUp();
        // Written before any preset is built; each case below then expects a 32×32 texture.
        ASSERT_TRUE(assetgen::writeFireImage(sandbox_.bundle()));
    }
};

// Turns each preset class into a factory returning the base Ref, so every preset fits the one
// std::function field of the table.
template <class T> Ref<CCParticleSystem> make() {
    return T::node();
}

TEST_F(ParticleExamplesTest, PresetValuesAtTheStandardWindow) {
    // The table's positions depend on this window: the centred presets sit at (240, 160), half of
    // 480×320.
    ASSERT_EQ(director->winSize(), CGSizeMake(480, 320));
    struct Case {
        const char* name;
        std::function<Ref<CCParticleSystem>()> make;
        int count;
        float duration;
        CGPoint gravity;
        float speed, rate;
        bool additive;
        CGPoint position, posVar;
    } cases[] = {
        {"fire", make<CCParticleFire>, 250, -1, {0, 0}, 60, 250 / 3.f, true, {240, 60}, {40, 20}},
        {"fireworks",
         make<CCParticleFireworks>,
         1500,
         -1,
         {0, -90},
         180,
         1500 / 3.5f,
         false,
         {240, 160},
         {0, 0}},
        {"sun", make<CCParticleSun>, 350, -1, {0, 0}, 20, 350, true, {240, 160}, {0, 0}},
        {"galaxy", make<CCParticleGalaxy>, 200, -1, {0, 0}, 60, 50, true, {240, 160}, {0, 0}},
        {"flower", make<CCParticleFlower>, 250, -1, {0, 0}, 80, 62.5f, true, {240, 160}, {0, 0}},
        {"meteor", make<CCParticleMeteor>, 150, -1, {-200, 200}, 15, 75, true, {240, 160}, {0, 0}},
        {"spiral", make<CCParticleSpiral>, 500, -1, {0, 0}, 150, 500 / 12.f, false, {240, 160}, {0, 0}},
        {"explosion", make<CCParticleExplosion>, 700, 0.1f, {0, 0}, 70, 7000, false, {240, 160}, {0, 0}},
        {"smoke", make<CCParticleSmoke>, 200, -1, {0, 0}, 25, 50, false, {240, 0}, {20, 0}},
        {"snow", make<CCParticleSnow>, 700, -1, {0, -1}, 5, 10, false, {240, 330}, {240, 0}},
        {"rain", make<CCParticleRain>, 1000, -1, {10, -10}, 130, 20, false, {240, 320}, {240, 0}},
    };
    // Rates are written as a pool over a number of seconds, such as 250 / 3 ≈ 83.33 for fire, and
    // the explosion's 7000 is its 700 over its 0.1 s duration; EXPECT_FLOAT_EQ absorbs the
    // rounding of such quotients.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto system = c.make();
        ASSERT_TRUE(system);
        EXPECT_EQ(system->totalParticles(), c.count);
        EXPECT_EQ(system->duration(), c.duration);
        EXPECT_EQ(system->emitterMode(), kCCParticleModeGravity);
        EXPECT_EQ(system->gravity(), c.gravity);
        EXPECT_EQ(system->speed(), c.speed);
        EXPECT_FLOAT_EQ(system->emissionRate(), c.rate);
        EXPECT_EQ(system->blendAdditive(), c.additive);
        EXPECT_EQ(system->position(), c.position);
        EXPECT_EQ(system->posVar(), c.posVar);
        // Each preset keeps its end size tied to its start size through the sentinel.
        EXPECT_EQ(system->endSize(), kCCParticleStartSizeEqualToEndSize);
        ASSERT_TRUE(system->texture());
        EXPECT_EQ(system->texture()->contentSize(), CGSizeMake(32, 32));
    }
}

TEST_F(ParticleExamplesTest, SizesAboveThePointLimitAreKept) {
    // The presets write their fields directly: 54 ± 10 may draw points up to 64 and more.
    auto fire = CCParticleFire::node();
    ASSERT_TRUE(fire);
    EXPECT_EQ(fire->startSize(), 54);
    EXPECT_EQ(fire->startSizeVar(), 10);
    auto meteor = CCParticleMeteor::node();
    EXPECT_EQ(meteor->startSize(), 60);
}

TEST_F(ParticleExamplesTest, TheExplosionEmitsItsWholePoolWithinItsFirstSteps) {
    auto explosion = CCParticleExplosion::node();
    ASSERT_TRUE(explosion);
    // A fixed seed makes the draws, and so the counts below, repeatable.
    srandom(7);
    // At 7000 per second a 0.1 s step spans exactly 700 periods of 1/7000 s.
    explosion->update(0.1f);
    // Each addition needs strictly more than its period, so the last one waits for the next step.
    EXPECT_EQ(explosion->particleCount(), 699);
    explosion->update(0.05f);
    // The next 0.05 s adds the one left over, filling the pool of 700.
    EXPECT_EQ(explosion->particleCount(), 700);
    EXPECT_FALSE(explosion->active()) << "past its 0.1 s";
    explosion->update(0.5f);
    EXPECT_EQ(explosion->particleCount(), 700) << "none die before 3 s, none are added";
}

} // namespace cc_particle_examples_test
