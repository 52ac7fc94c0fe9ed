/*
 * Tests the particle emitter through RecordingEmitter, a subclass that records each quad update
 * and counts post-step calls instead of rendering. The first group steps emitters with chosen
 * times. It checks emission by rate with a carried remainder, the pool limit, duration, reset,
 * auto-removal, motion in both modes, the order of random draws and the blend rules. Teardown
 * reseeds the C generator because several tests seed it. The second group loads property-list
 * descriptions through initWithDictionary or particleWithFile. It checks the keys read, absent
 * keys, embedded textures, rejected inputs and corrupted bytes.
 */
#include "engine/CCParticleSystem.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CCTextureCache.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "tests/support/Assertions.h"
#include "tests/support/engine/DirectorFixture.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TMXFixtures.h"
#include "tests/support/TempSandbox.h"

namespace cc_particle_system_test {

using platform::Ref;
using platform::Value;

// Records what the renderer is handed.
class RecordingEmitter : public CCParticleSystem {
public:
    // One quad update as the renderer would receive it: the slot index, the position handed over
    // and a copy of the particle at that moment.
    struct Write {
        int index;
        CGPoint position;
        sCCParticle particle;
    };
    // Records instead of drawing, so writes lists each live particle's per-step position in call
    // order; particleIdx() gives the slot being written.
    void updateQuadWithParticle(sCCParticle* particle, CGPoint newPosition) override {
        writes.push_back({particleIdx(), newPosition, *particle});
    }
    // Counted so a test can check that one update ends with exactly one post-step call.
    void postStep() override { ++postSteps; }

    std::vector<Write> writes;
    int postSteps = 0;
};

class ParticleSystemTest : public test::DirectorFixture {
protected:
    // Reseeds after each test because several tests call srandom, and later draws would otherwise
    // depend on which test ran before.
    void TearDown() override {
        srandom(1); // the C library's initial seed
        test::DirectorFixture::TearDown();
    }

    // A pool of `count`, every variance 0, particles living `life` seconds, emitted at `rate` per second.
    static Ref<RecordingEmitter> emitter(int count, float life = 10, float rate = 1000) {
        auto made = platform::make<RecordingEmitter>();
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions returning void.
        EXPECT_TRUE(made->initWithTotalParticles(count));
        made->setLife(life);
        made->setEmissionRate(rate);
        // Infinite, so emission never stops unless a test sets a duration itself.
        made->setDuration(kCCParticleDurationInfinity);
        made->setStartColor(ccColor4F{1, 1, 1, 1});
        made->setEndColor(ccColor4F{1, 1, 1, 1});
        return made;
    }

    // Temporary bundle in which the description tests place images and property lists.
    fixtures::TempSandbox sandbox_;
};

// Absolute difference, used with EXPECT_LT for the position checks of the motion test.
float near(float a, float b) {
    return std::fabs(a - b);
}

TEST_F(ParticleSystemTest, EmitsByRateAndCarriesTheRemainder) {
    auto e = emitter(100, 10, 10);
    e->update(0.25f);
    // At 10 per second one period is 0.1 s: 0.25 s pays for two emissions and leaves 0.05 s in the
    // counter.
    EXPECT_EQ(e->particleCount(), 2);
    EXPECT_NEAR(e->emitCounter(), 0.05f, 1e-5f);
    EXPECT_EQ(e->postSteps, 1);
    e->update(0.06f);
    // The carried 0.05 plus 0.06 is 0.11, past one more period.
    EXPECT_EQ(e->particleCount(), 3);

    // Rate 0: nothing, and the time emitted does not advance, so a finite duration never ends.
    auto idle = emitter(10, 10, 0);
    idle->setDuration(0.1f);
    idle->update(1);
    EXPECT_EQ(idle->particleCount(), 0);
    EXPECT_EQ(idle->elapsed(), 0);
    EXPECT_TRUE(idle->active());
}

TEST_F(ParticleSystemTest, AFullPoolAccumulatesThenBursts) {
    auto e = emitter(3, 0.5f, 10);
    e->update(0.35f);
    // 0.35 s would pay for three and a half periods, but the pool holds three.
    EXPECT_EQ(e->particleCount(), 3);
    EXPECT_TRUE(e->isFull());
    e->update(0.2f); // all die; the accumulator kept growing meanwhile
    EXPECT_EQ(e->particleCount(), 0);
    // The first step kept 0.05 after three emissions; the 0.2 s step emitted nothing although all
    // three died in it, and its time was still added, giving 0.25.
    EXPECT_NEAR(e->emitCounter(), 0.25f, 1e-5f);
    e->update(0.01f);
    // The 0.26 s banked covers two periods, so two particles appear in a single step.
    EXPECT_EQ(e->particleCount(), 2);
}

TEST_F(ParticleSystemTest, DurationStopsEmissionUnlessInfinite) {
    auto forever = emitter(1000, 10, 10);
    auto finite = emitter(1000, 10, 10);
    finite->setDuration(0.5f);
    for (int i = 0; i < 20; ++i) {
        forever->update(0.3f);
        finite->update(0.3f);
    }
    EXPECT_TRUE(forever->active());
    EXPECT_FALSE(finite->active());
    // Elapsed is held at the duration itself instead of growing by 0.3 each step, and the counter
    // is cleared once emission stops.
    EXPECT_EQ(finite->elapsed(), 0.5f);
    EXPECT_EQ(finite->emitCounter(), 0);
    int live = finite->particleCount();
    finite->update(0.3f);
    EXPECT_EQ(finite->particleCount(), live) << "stopped: live particles age, none are added";
}

TEST_F(ParticleSystemTest, ResetKillsTheLiveParticlesAtTheNextStep) {
    auto e = emitter(10, 10, 10);
    // At 10 per second 0.55 s emits five.
    e->update(0.55f);
    ASSERT_EQ(e->particleCount(), 5);
    e->stopSystem();
    e->resetSystem();
    EXPECT_TRUE(e->active());
    EXPECT_EQ(e->elapsed(), 0);
    // resetSystem removes nothing at once; the five are still counted until the next step.
    EXPECT_EQ(e->particleCount(), 5);
    e->writes.clear();
    e->update(0.01f);
    EXPECT_EQ(e->particleCount(), 0);
    // That step kills them without a single quad write.
    EXPECT_TRUE(e->writes.empty());
}

TEST_F(ParticleSystemTest, AutoRemovalWhenTheLastParticleDiesInAnUpdate) {
    auto parent = CCNode::node();
    platform::Weak<CCParticleSystem> removed;
    CCParticleSystem* raw = nullptr;
    {
        auto e = emitter(1, 0.1f, 10);
        e->setAutoRemoveOnFinish(true);
        parent->addChild(e.get());
        removed = platform::Weak<CCParticleSystem>(e.get());
        raw = e.get();
    }
    // The parent holds the emitter; its removal inside the step must not free it under the step.
    raw->update(0.2f);
    EXPECT_EQ(parent->children()->count(), 0u);
    // Once the step has returned, the removal lets the emitter be freed.
    EXPECT_EQ(removed.get(), nullptr);

    // Never before any emission.
    auto idle = emitter(1, 0.1f, 0);
    idle->setAutoRemoveOnFinish(true);
    parent->addChild(idle.get());
    // With rate 0 no particle is ever emitted, so the empty pool does not count as finished.
    idle->update(1);
    EXPECT_EQ(idle->parent(), parent.get());
}

TEST_F(ParticleSystemTest, GravityModeMotion) {
    struct Case {
        const char* what;
        CGPoint origin;
        float radial, tangential;
        CGPoint gravity;
        CGPoint expected; // after one 0.5 s step from rest
    } cases[] = {
        {"radial", {10, 0}, 4, 0, {0, 0}, {11, 0}},
        {"tangential", {10, 0}, 0, 4, {0, 0}, {10, 1}},
        {"gravity", {10, 0}, 0, 0, {0, -4}, {10, -1}},
        {"at the origin", {0, 0}, 4, 4, {0, 0}, {0, 0}},
    };
    // Velocity is updated before position, so an acceleration a over one 0.5 s step from rest
    // moves the particle a × 0.5 × 0.5 = a / 4. Radial 4 pushes (10, 0) out to (11, 0), tangential
    // 4 moves it up to (10, 1), and gravity (0, −4) drops it to (10, −1). At the origin neither
    // radial nor tangential acceleration moves it.
    for (const Case& c : cases) {
        auto e = emitter(1);
        e->setPositionType(kCCPositionTypeGrouped);
        e->setCenterOfGravity(c.origin);
        e->setRadialAccel(c.radial);
        e->setTangentialAccel(c.tangential);
        e->setGravity(c.gravity);
        e->update(0.5f);
        ASSERT_EQ(e->writes.size(), 1u) << c.what;
        EXPECT_LT(near(e->writes[0].position.x, c.expected.x), 1e-4f) << c.what;
        EXPECT_LT(near(e->writes[0].position.y, c.expected.y), 1e-4f) << c.what;
    }
}

TEST_F(ParticleSystemTest, RadiusModeAndTheEndSentinels) {
    struct Case {
        float endRadius, endSize;
        float radius, size; // after 0.5 s of a 1 s life
    } cases[] = {{0, 0, 5, 5},
                 {kCCParticleStartRadiusEqualToEndRadius, kCCParticleStartSizeEqualToEndSize, 10, 10}};
    for (const Case& c : cases) {
        auto e = emitter(1, 1);
        e->setEmitterMode(kCCParticleModeRadius);
        e->setPositionType(kCCPositionTypeGrouped);
        e->setStartRadius(10);
        e->setEndRadius(c.endRadius);
        e->setRotatePerSecond(90);
        e->setStartSize(10);
        e->setEndSize(c.endSize);
        e->update(0.5f);
        ASSERT_EQ(e->writes.size(), 1u);
        // 90° per second for 0.5 s is π/4; radius and size move linearly from 10 toward their end
        // values, so an end of 0 gives 5 half-way while the sentinels hold both at 10.
        const float angle = float(M_PI / 4);
        EXPECT_NEAR(e->writes[0].position.x, -std::cos(angle) * c.radius, 1e-3f) << c.endRadius;
        EXPECT_NEAR(e->writes[0].position.y, -std::sin(angle) * c.radius, 1e-3f) << c.endRadius;
        EXPECT_NEAR(e->writes[0].particle.size, c.size, 1e-4f) << c.endSize;
    }
}

TEST_F(ParticleSystemTest, FreeParticlesStayPutWhenTheEmitterMoves) {
    for (int type : {kCCPositionTypeFree, kCCPositionTypeGrouped}) {
        auto e = emitter(1);
        e->setPositionType(type);
        e->setPosition(CGPointMake(100, 50));
        e->update(0.01f);
        e->setPosition(CGPointMake(130, 50));
        e->writes.clear();
        e->update(0.01f);
        ASSERT_EQ(e->writes.size(), 1u);
        // A free particle stays where the emitter was, so relative to the moved emitter it is
        // written 30 to the left; a grouped one moves with the emitter and is written at zero.
        CGPoint expected = type == kCCPositionTypeFree ? CGPointMake(-30, 0) : CGPointZero;
        EXPECT_EQ(e->writes[0].position, expected) << type;
    }
}

TEST_F(ParticleSystemTest, InitParticleDrawsInItsDocumentedOrder) {
    auto e = emitter(1, 2);
    e->setLifeVar(1);
    e->setPosVar(CGPointMake(8, 4));
    e->setStartSize(20);
    e->setStartSizeVar(5);
    e->setEndSize(30);
    e->setStartSpin(10);
    e->setStartSpinVar(6);
    e->setAngleVar(90);
    e->setSpeed(1);
    srandom(42);
    std::vector<float> draws;
    for (int i = 0; i < 20; ++i)
        draws.push_back(float(random()) * 9.313226e-10f - 1.0f);
    srandom(42);
    sCCParticle p;
    e->initParticle(&p);
    // 1 life, 2-3 position, 4-11 colours, 12 start size, 13 end size, 14-15 spin, 16 angle.
    EXPECT_FLOAT_EQ(p.timeToLive, 2 + draws[0]);
    // The list above counts from 1 while draws is zero-based: start size is draws[11], the first
    // spin draw draws[13], the angle draws[15].
    EXPECT_FLOAT_EQ(p.pos.x, 8 * draws[1]);
    EXPECT_FLOAT_EQ(p.pos.y, 4 * draws[2]);
    EXPECT_FLOAT_EQ(p.size, 20 + 5 * draws[11]);
    EXPECT_FLOAT_EQ(p.rotation, 10 + 6 * draws[13]);
    // The angle is in degrees and 0.017453292 converts it to radians; speed 1 makes the direction
    // a unit vector.
    float a = 90 * draws[15] * 0.017453292f;
    EXPECT_FLOAT_EQ(p.mode.A.dir.x, std::cos(a));
    EXPECT_FLOAT_EQ(p.mode.A.dir.y, std::sin(a));
}

TEST_F(ParticleSystemTest, ModePropertiesAssertTheirMode) {
    auto e = emitter(1);
    // Radius-only getters and setters assert while the emitter is in gravity mode, and
    // gravity-only ones assert in radius mode.
    EXPECT_EQ(test::assertionMessage([&] { e->startRadius(); }), "Particle Mode should be Radius");
    EXPECT_EQ(test::assertionMessage([&] { e->setRotatePerSecond(1); }), "Particle Mode should be Radius");
    e->setEmitterMode(kCCParticleModeRadius);
    EXPECT_EQ(test::assertionMessage([&] { e->gravity(); }), "Particle Mode should be Gravity");
    EXPECT_EQ(test::assertionMessage([&] { e->setSpeed(1); }), "Particle Mode should be Gravity");
}

TEST_F(ParticleSystemTest, NeedsACountWithinThePool) {
    auto e = platform::make<RecordingEmitter>();
    try {
        e->init();
        // Reached only if init returns instead of throwing.
        ADD_FAILURE() << "init without a count";
    } catch (const platform::Exception& x) {
        EXPECT_EQ(x.name(), "Particle.init");
        EXPECT_EQ(x.reason(), "Particle.init shall not be called. Use initWithTotalParticles instead.");
    }
    // Zero, a negative count and one above the maximum are refused with a log naming the count;
    // the maximum itself is accepted.
    for (int count : {0, -1, kCCParticleSystemMaxParticles + 1}) {
        platform::LogCapture log;
        EXPECT_FALSE(platform::make<RecordingEmitter>()->initWithTotalParticles(count));
        EXPECT_TRUE(log.contains("Particle system: invalid particle count " + std::to_string(count)));
    }
    auto largest = platform::make<RecordingEmitter>();
    EXPECT_TRUE(largest->initWithTotalParticles(kCCParticleSystemMaxParticles));
    EXPECT_EQ(largest->totalParticles(), kCCParticleSystemMaxParticles);
}

TEST_F(ParticleSystemTest, BlendRules) {
    auto opaque = CCTextureCache::sharedTextureCache()->addCGImage(
        platform::Image::imageWithData(fixtures::makePNG(4, 4, fixtures::solid({255, 255, 255, 255}),
                                                         {.color = fixtures::PngColor::RGB}))
            .get(),
        "opaque");
    auto premultiplied = CCTextureCache::sharedTextureCache()->addCGImage(
        platform::Image::imageWithData(fixtures::makePNG(4, 4, fixtures::solid({255, 255, 255, 128}))).get(),
        "alpha");
    ASSERT_TRUE(opaque && premultiplied);
    ASSERT_FALSE(opaque->hasPremultipliedAlpha());
    ASSERT_TRUE(premultiplied->hasPremultipliedAlpha());
    // The names follow the roles below; other stands for a pair that is none of the three.
    const ccBlendFunc normal{1, 771}, straight{770, 771}, additive{770, 1}, other{774, 772};
    struct Case {
        ccBlendFunc before;
        CCTexture2D* texture;
        ccBlendFunc afterTexture, afterAdditiveOff;
    } cases[] = {
        {normal, opaque.get(), straight, straight},
        {normal, premultiplied.get(), normal, normal},
        {other, opaque.get(), other, straight},
        {normal, nullptr, normal, normal},
    };
    // A texture without premultiplied alpha turns normal into straight but leaves other alone, and
    // a premultiplied or null texture changes nothing. Turning additive on gives the additive pair
    // in every case. Turning it off gives straight for the opaque texture, even when the pair
    // started as other, and normal in the other cases.
    for (const Case& c : cases) {
        auto e = emitter(1);
        e->setBlendFunc(c.before);
        e->setTexture(c.texture);
        EXPECT_EQ(e->blendFunc(), c.afterTexture);
        e->setBlendAdditive(true);
        EXPECT_EQ(e->blendFunc(), additive);
        EXPECT_TRUE(e->blendAdditive());
        e->setBlendAdditive(false);
        EXPECT_EQ(e->blendFunc(), c.afterAdditiveOff);
        EXPECT_FALSE(e->blendAdditive());
    }
}

// ---- The description reader.

Value::Dictionary gravityDescription() {
    // A complete gravity-mode description; each test below changes or removes keys in its own
    // fresh copy.
    return Value::Dictionary{
        {"maxParticles", 50},
        {"angle", 30.5},
        {"angleVariance", "12"}, // numbers may come as strings
        {"duration", -1},
        {"blendFuncSource", 770},
        {"blendFuncDestination", 1},
        {"startColorRed", 0.1},
        {"startColorGreen", 0.2},
        {"startColorBlue", 0.3},
        {"startColorAlpha", 0.4},
        {"startColorVarianceRed", 0.01},
        {"startColorVarianceGreen", 0.02},
        {"startColorVarianceBlue", 0.03},
        {"startColorVarianceAlpha", 0.04},
        {"finishColorRed", 0.5},
        {"finishColorGreen", 0.6},
        {"finishColorBlue", 0.7},
        {"finishColorAlpha", 0.8},
        {"finishColorVarianceRed", 0.05},
        {"finishColorVarianceGreen", 0.06},
        {"finishColorVarianceBlue", 0.07},
        {"finishColorVarianceAlpha", 0.08},
        {"startParticleSize", 32},
        {"startParticleSizeVariance", 4},
        {"finishParticleSize", -1},
        {"finishParticleSizeVariance", 2},
        {"sourcePositionx", 160},
        {"sourcePositiony", 240},
        {"sourcePositionVariancex", 7},
        {"sourcePositionVariancey", 9},
        {"emitterType", 0},
        {"gravityx", 1.5},
        {"gravityy", -98},
        {"speed", 100},
        {"speedVariance", 25},
        {"radialAcceleration", -3},
        {"radialAccelVariance", 1},
        {"tangentialAcceleration", 6},
        {"tangentialAccelVariance", 2},
        {"particleLifespan", 2},
        {"particleLifespanVariance", 0.5},
        {"textureFileName", "dot.png"},
    };
}

TEST_F(ParticleSystemTest, ReadsEveryKeyOfADescription) {
    std::vector<uint8_t> png =
        fixtures::makePNG(8, 8, fixtures::solid({255, 255, 255, 255}), {.color = fixtures::PngColor::RGB});
    sandbox_.addBundleFile("dot.png", std::string(png.begin(), png.end()));
    fixtures::writePropertyListFixture(sandbox_.bundle() + "/fx/gravity.plist", Value(gravityDescription()));
    auto e = CCParticleSystem::particleWithFile("fx/gravity.plist");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->totalParticles(), 50);
    EXPECT_EQ(e->angle(), 30.5f);
    // The string "12" is read as the number 12.
    EXPECT_EQ(e->angleVar(), 12);
    EXPECT_EQ(e->duration(), -1);
    EXPECT_EQ(e->blendFunc(), (ccBlendFunc{770, 1}));
    EXPECT_EQ(e->startColor(), (ccColor4F{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(e->startColorVar(), (ccColor4F{0.01f, 0.02f, 0.03f, 0.04f}));
    EXPECT_EQ(e->endColor(), (ccColor4F{0.5f, 0.6f, 0.7f, 0.8f}));
    EXPECT_EQ(e->endColorVar(), (ccColor4F{0.05f, 0.06f, 0.07f, 0.08f}));
    EXPECT_EQ(e->startSize(), 32);
    EXPECT_EQ(e->startSizeVar(), 4);
    EXPECT_EQ(e->endSize(), -1);
    EXPECT_EQ(e->endSizeVar(), 2);
    EXPECT_EQ(e->position(), CGPointMake(160, 240));
    EXPECT_EQ(e->posVar(), CGPointMake(7, 9));
    EXPECT_EQ(e->emitterMode(), kCCParticleModeGravity);
    EXPECT_EQ(e->gravity(), CGPointMake(1.5f, -98));
    EXPECT_EQ(e->speed(), 100);
    EXPECT_EQ(e->speedVar(), 25);
    EXPECT_EQ(e->radialAccel(), -3);
    EXPECT_EQ(e->radialAccelVar(), 1);
    EXPECT_EQ(e->tangentialAccel(), 6);
    EXPECT_EQ(e->tangentialAccelVar(), 2);
    EXPECT_EQ(e->life(), 2);
    EXPECT_EQ(e->lifeVar(), 0.5f);
    // The rate is not a key: 50 particles over a 2 s lifespan gives 25 per second.
    EXPECT_EQ(e->emissionRate(), 25);
    ASSERT_TRUE(e->texture());
    // The texture is cached under its file name.
    EXPECT_EQ(e->texture(), CCTextureCache::sharedTextureCache()->textureForKey("dot.png").get());
}

TEST_F(ParticleSystemTest, MissingOptionalKeysReadAsZero) {
    std::vector<uint8_t> png = fixtures::makePNG(8, 8, fixtures::solid({255, 255, 255, 255}));
    sandbox_.addBundleFile("dot.png", std::string(png.begin(), png.end()));
    Value::Dictionary gravity = gravityDescription();
    for (const char* key :
         {"radialAcceleration", "radialAccelVariance", "tangentialAcceleration", "tangentialAccelVariance"})
        gravity.remove(key);
    auto plain = platform::make<CCParticleSystem>();
    ASSERT_TRUE(plain->initWithDictionary(Value(gravity)));
    // Absent radial and tangential keys read as 0 instead of failing the load.
    EXPECT_EQ(plain->radialAccel(), 0);
    EXPECT_EQ(plain->tangentialAccelVar(), 0);

    Value::Dictionary radius = gravityDescription();
    radius.set("emitterType", 1);
    radius.set("maxRadius", 80);
    radius.set("maxRadiusVariance", 8);
    radius.set("rotatePerSecond", 45);
    radius.set("rotatePerSecondVariance", 5);
    auto circling = platform::make<CCParticleSystem>();
    ASSERT_TRUE(circling->initWithDictionary(Value(radius)));
    // In radius mode maxRadius feeds the start radius, and rotatePerSecond the rotation.
    EXPECT_EQ(circling->startRadius(), 80);
    EXPECT_EQ(circling->startRadiusVar(), 8);
    EXPECT_EQ(circling->endRadius(), 0) << "no minRadius is 0, not the -1 sentinel";
    EXPECT_EQ(circling->endRadiusVar(), 0);
    EXPECT_EQ(circling->rotatePerSecond(), 45);
    EXPECT_EQ(circling->rotatePerSecondVar(), 5);
}

TEST_F(ParticleSystemTest, EmbeddedTexturesAreCachedUnderTheFileName) {
    std::vector<uint8_t> png = fixtures::makePNG(16, 8, fixtures::solid({255, 0, 0, 255}));
    for (auto [name, packed] :
         {std::pair{"gzip.png", fixtures::gzipBytes(png)}, {"zlib.png", fixtures::zlibBytes(png)}}) {
        Value::Dictionary d = gravityDescription();
        d.set("textureFileName", name);
        d.set("textureImageData", fixtures::base64Encode(packed));
        auto first = platform::make<CCParticleSystem>();
        ASSERT_TRUE(first->initWithDictionary(Value(d))) << name;
        ASSERT_TRUE(first->texture());
        EXPECT_EQ(first->texture()->contentSize(), CGSizeMake(16, 8));
        // The decoded texture is stored in the shared cache under textureFileName, so a second
        // emitter built from the same description gets the same texture object.
        EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey(name).get(), first->texture());
        auto second = platform::make<CCParticleSystem>();
        ASSERT_TRUE(second->initWithDictionary(Value(d))) << name;
        EXPECT_EQ(second->texture(), first->texture()) << name;
    }
}

TEST_F(ParticleSystemTest, RejectedDescriptionsLogAndMakeNoEmitter) {
    auto with = [](std::initializer_list<Value::Dictionary::Entry> changes, const char* removed = nullptr) {
        Value::Dictionary d = gravityDescription();
        // No bundle file has this name, so a case that gets past the other checks fails at the
        // texture.
        d.set("textureFileName", "absent.png");
        for (const auto& [key, value] : changes)
            d.set(key, value);
        if (removed) d.remove(removed);
        return Value(d);
    };
    std::vector<uint8_t> notImage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    struct Case {
        const char* what;
        Value description;
        const char* log;
    } cases[] = {
        {"emitter type", with({{"emitterType", 2}}), "Invalid emitterType in config file"},
        {"no particles", with({{"maxParticles", 0}}), "Particle system: invalid particle count 0"},
        {"too many", with({{"maxParticles", 16385}}), "Particle system: invalid particle count 16385"},
        {"no texture name", with({}, "textureFileName"),
         "CCParticleSystem: the description names no textureFileName"},
        {"no texture", with({}), "CCParticleSystem: error loading the texture"},
        {"bad base64", with({{"textureImageData", "Q==="}}),
         "CCParticleSystem: error decoding textureImageData"},
        {"not compressed", with({{"textureImageData", fixtures::base64Encode(notImage)}}),
         "CCParticleSystem: error ungzipping textureImageData"},
        {"not an image", with({{"textureImageData", fixtures::base64Encode(fixtures::gzipBytes(notImage))}}),
         "CCParticleSystem: error loading the texture"},
    };
    for (const Case& c : cases) {
        platform::LogCapture log;
        // Each rejected description makes init return false and logs its own message.
        EXPECT_FALSE(platform::make<CCParticleSystem>()->initWithDictionary(c.description)) << c.what;
        EXPECT_TRUE(log.contains(c.log)) << c.what;
    }
    platform::LogCapture log;
    // A missing file and a truncated property list both make particleWithFile return null.
    EXPECT_FALSE(CCParticleSystem::particleWithFile("fx/absent.plist"));
    EXPECT_TRUE(log.contains("Particles: file not found"));
    sandbox_.addBundleFile("fx/broken.plist", "<plist><dict><key>a</key>");
    EXPECT_FALSE(CCParticleSystem::particleWithFile("fx/broken.plist"));
}

TEST_F(ParticleSystemTest, ALifeOfZeroEmitsThePoolThatDiesUnseen) {
    std::vector<uint8_t> png = fixtures::makePNG(8, 8, fixtures::solid({255, 255, 255, 255}));
    sandbox_.addBundleFile("dot.png", std::string(png.begin(), png.end()));
    Value::Dictionary d = gravityDescription();
    d.set("particleLifespan", 0);
    d.set("particleLifespanVariance", 0);
    auto e = platform::make<RecordingEmitter>();
    ASSERT_TRUE(e->initWithDictionary(Value(d)));
    // With a zero lifespan the rate is 50 / 0, infinite, yet after one step no particle is live
    // and no quad was written.
    EXPECT_TRUE(std::isinf(e->emissionRate()));
    e->update(1.0f / 60);
    EXPECT_EQ(e->particleCount(), 0);
    EXPECT_TRUE(e->writes.empty());
}

TEST_F(ParticleSystemTest, SurvivesByteFlipsOfADescription) {
    std::vector<uint8_t> png = fixtures::makePNG(8, 8, fixtures::solid({255, 255, 255, 255}));
    Value::Dictionary d = gravityDescription();
    d.set("textureImageData", fixtures::base64Encode(fixtures::gzipBytes(png)));
    platform::Bytes original = platform::writePropertyList(Value(d), platform::PropertyListFormat::XML);
    // The uncorrupted description must load, so rejections inside the loop come from the changes.
    ASSERT_TRUE(platform::make<CCParticleSystem>()->initWithDictionary(platform::readPropertyList(original)));
    std::mt19937 random(31);
    // Every fifth round truncates to a random shorter length, and the others overwrite one to four
    // random bytes; the test only requires that nothing crashes.
    for (int round = 0; round < 500; ++round) {
        platform::Bytes bytes = original;
        if (round % 5 == 4) {
            bytes.resize(random() % bytes.size());
        } else {
            for (int flips = 1 + int(random() % 4); flips > 0; --flips)
                bytes[random() % bytes.size()] = uint8_t(random());
        }
        // Captures the logs of rejected inputs so they stay out of the test output.
        platform::LogCapture quiet;
        Value description = platform::readPropertyList(bytes);
        // Only corrupted bytes that still parse as a dictionary reach the emitter, and only
        // descriptions it accepts are stepped.
        if (!description.isDictionary()) continue;
        auto e = platform::make<RecordingEmitter>();
        if (!e->initWithDictionary(description)) continue;
        e->update(0.1f);
    }
}

} // namespace cc_particle_system_test
