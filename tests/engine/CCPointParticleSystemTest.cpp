/*
 * Tests the point-sprite particle renderer, which writes one vertex per particle and draws it as a
 * square point sprite. The tests cover setters that refuse sizes outside 0 to 64 or any non-zero
 * spin, the vertex written by updateQuadWithParticle, and the pixels drawn for one still particle.
 * They also check the GL client state that draw leaves behind, and that a system with nothing
 * emitted draws nothing. Each test builds its system through points and uses the
 * ParticleRendererTest helpers stillRedParticle, drawn and at to place a particle and read back
 * the frame.
 */
#include "engine/CCPointParticleSystem.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/engine/ParticleTestSupport.h"
#include "tests/support/Assertions.h"

namespace cc_point_particle_system_test {

using platform::Ref;

class PointParticleSystemTest : public ParticleRendererTest {
protected:
    // EXPECT_TRUE only records a failure, so the system is returned even when creation failed.
    static Ref<CCPointParticleSystem> points(int count) {
        auto system = CCPointParticleSystem::particleWithTotalParticles(count);
        EXPECT_TRUE(system);
        return system;
    }
};

TEST_F(PointParticleSystemTest, SettersRefuseWhatPointsCannotShow) {
    auto system = points(1);
    // The exact text each refused setter reports; the cases compare against it whole.
    const std::string size = "PointParticleSystem only supports 0 <= size <= 64";
    const std::string spin = "PointParticleSystem doesn't support spinning";
    using Setter = void (CCPointParticleSystem::*)(float);
    struct Case {
        const char* what;
        Setter setter;
        float value;
        std::string failure; // "" when accepted
    } cases[] = {
        {"start size 0", &CCPointParticleSystem::setStartSize, 0, ""},
        {"start size 64", &CCPointParticleSystem::setStartSize, 64, ""},
        {"start size -1", &CCPointParticleSystem::setStartSize, -1, size},
        {"start size 65", &CCPointParticleSystem::setStartSize, 65, size},
        {"end size 64", &CCPointParticleSystem::setEndSize, 64, ""},
        {"end size -1", &CCPointParticleSystem::setEndSize, -1, ""},
        {"end size -2", &CCPointParticleSystem::setEndSize, -2, size},
        {"end size 65", &CCPointParticleSystem::setEndSize, 65, size},
        {"start spin", &CCPointParticleSystem::setStartSpin, 1, spin},
        {"start spin var", &CCPointParticleSystem::setStartSpinVar, -1, spin},
        {"end spin", &CCPointParticleSystem::setEndSpin, 90, spin},
        {"end spin var", &CCPointParticleSystem::setEndSpinVar, 0.5f, spin},
        {"no spin", &CCPointParticleSystem::setEndSpin, 0, ""},
    };
    // Every setter runs through its member pointer inside assertionMessage, which returns the
    // assertion text or an empty string. All cases share one system in order, so the last accepted
    // value of each setter is what remains afterwards.
    for (const Case& c : cases)
        EXPECT_EQ(test::assertionMessage([&] { (system.get()->*c.setter)(c.value); }), c.failure) << c.what;
    // End size accepted 64, then -1, and refused -2 and 65, so -1 remains. End size takes -1 where
    // start size refuses it.
    EXPECT_EQ(system->endSize(), -1) << "a refused value is not stored";
    // Start size accepted 0 and then 64; its refused -1 and 65 left 64 in place.
    EXPECT_EQ(system->startSize(), 64);
}

TEST_F(PointParticleSystemTest, WritesOneVertexPerParticle) {
    auto system = points(1);
    sCCParticle p;
    p.size = 12;
    p.rotation = 45; // points do not turn
    p.color = ccColor4F{0.25f, 0.5f, 0.75f, 1};
    system->updateQuadWithParticle(&p, CGPointMake(30, 40));
    // With a total of one particle, the only vertex is index 0.
    const ccPointSprite& v = system->vertices()[0];
    EXPECT_EQ(v.pos.x, 30);
    EXPECT_EQ(v.pos.y, 40);
    EXPECT_EQ(v.size, 12);
    EXPECT_EQ(v.color, p.color);
    // The vertices are backed by a buffer with a non-zero ID.
    EXPECT_NE(system->verticesID(), 0u);
}

TEST_F(PointParticleSystemTest, DrawsEachParticleAsAPointSprite) {
    auto system = points(1);
    stillRedParticle(system.get(), CGPointMake(100, 100), 20);
    platform::PixelBuffer frame = drawn(system.get());
    const platform::PixelBuffer::RGBA red{255, 0, 0, 255}, background = at(frame, 300, 250);
    // The particle has size 20, so its square spans 90 to 110 on each axis.
    EXPECT_EQ(at(frame, 100, 100), red);
    // The point (108, 108) is about 11.3 px from the centre yet still red, so the sprite is drawn
    // as a square, not a disc.
    EXPECT_EQ(at(frame, 108, 108), red);
    // At 12 px right of the centre, this point is outside the 10 px half-width and shows the
    // background.
    EXPECT_EQ(at(frame, 112, 100), background);
    EXPECT_NE(background, red);
    // The draw puts the engine's default state back.
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    system->draw();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_POINT_SIZE_ARRAY_OES));
    EXPECT_FALSE(glIsEnabled(GL_POINT_SPRITE_OES));
}

TEST_F(PointParticleSystemTest, AnEmptySystemDrawsNothing) {
    auto system = points(4);
    stillRedParticle(system.get(), CGPointMake(100, 100), 20);
    // With an emission rate of zero no particle is emitted, so the index stays at 0 and the
    // particle's spot matches the background sample.
    system->setEmissionRate(0);
    platform::PixelBuffer frame = drawn(system.get());
    EXPECT_EQ(system->particleIdx(), 0);
    EXPECT_EQ(at(frame, 100, 100), at(frame, 300, 250));
}

} // namespace cc_point_particle_system_test
