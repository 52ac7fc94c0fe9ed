// Shared by the particle renderer and preset tests: the director's headless view, a fresh bundle, plain
// textures, and one still particle drawn by a renderer.
#pragma once

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/CCParticleSystem.h"
#include "engine/CCScene.h"
#include "engine/CCTextureCache.h"
#include "tests/support/engine/DirectorFixture.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempSandbox.h"

class ParticleRendererTest : public test::DirectorFixture {
protected:
    void TearDown() override {
        srandom(1); // the C library's initial seed
        test::DirectorFixture::TearDown();
    }

    // An opaque texture (no premultiplied alpha) of one colour, cached under `key`.
    static platform::Ref<CCTexture2D> texture(const std::string& key, int width = 4, int height = 4,
                                              fixtures::Rgba8 colour = {255, 255, 255, 255}) {
        auto image = platform::Image::imageWithData(
            fixtures::makePNG(width, height, fixtures::solid(colour), {fixtures::PngColor::RGB, 8, false}));
        return CCTextureCache::sharedTextureCache()->addCGImage(image.get(), key);
    }

    // One red particle of `size` pixels that stays at `position`, emitted at the first step.
    static void stillRedParticle(CCParticleSystem* system, CGPoint position, float size) {
        system->setTexture(texture("white").get());
        system->setLife(100);
        system->setEmissionRate(1000);
        system->setDuration(kCCParticleDurationInfinity);
        system->setStartColor(ccColor4F{1, 0, 0, 1});
        system->setEndColor(ccColor4F{1, 0, 0, 1});
        system->setStartSize(size);
        system->setEndSize(kCCParticleStartSizeEqualToEndSize);
        system->setPosition(position);
    }

    // Runs a scene holding `system` for a few frames and answers the frame.
    platform::PixelBuffer drawn(CCParticleSystem* system) {
        auto scene = CCScene::node();
        scene->addChild(system);
        director->runWithScene(scene.get());
        refreshes(3);
        return pixels();
    }

    // GL y up, pixel rows down.
    static platform::PixelBuffer::RGBA at(const platform::PixelBuffer& frame, int x, int y) {
        return frame.at(x, frame.height - y);
    }

    fixtures::TempSandbox sandbox_;
};
