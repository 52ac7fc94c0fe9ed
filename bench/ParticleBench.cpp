// Particle emitters at full load on the headless GL context: 10,000 live particles, each iteration one
// frame step (every particle aged, moved and written to the renderer's buffer) and one draw, finished by GL.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/CCPointParticleSystem.h"
#include "engine/CCQuadParticleSystem.h"
#include "engine/CCTexture2D.h"
#include "engine/ccMacros.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLES.h"

using platform::Ref;

namespace {

// The surface's size in pixels. The projection in the constructor maps one unit to one pixel over
// it, so configure's centre of (240, 160) with an equal position variance spreads the particles
// over the whole surface.
constexpr int kWidth = 480, kHeight = 320;
constexpr int kParticles = 10000;

// The headless context, drawing into an offscreen framebuffer with the engine's default GL state.
struct Surface {
    Surface() {
        context = platform::GLContext::make();
        // If the context is missing or cannot be made current, the constructor stops here with
        // ready still false, and both benchmarks then skip.
        if (!context || !platform::GLContext::setCurrentContext(context.get())) return;
        glGenFramebuffersOES(1, &framebuffer);
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
        glGenRenderbuffersOES(1, &renderbuffer);
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, renderbuffer);
        glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_RGBA8_OES, kWidth, kHeight);
        glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                     renderbuffer);
        // ready depends only on the framebuffer being complete; the state calls below run either
        // way.
        ready = glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Puts the origin at the bottom left with one unit per pixel and depth from -1024 to 1024.
        glOrthof(0, kWidth, 0, kHeight, -1024, 1024);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(CC_BLEND_SRC, CC_BLEND_DST);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    Ref<platform::GLContext> context;
    GLuint framebuffer = 0, renderbuffer = 0;
    bool ready = false;
};

// Built on the first call and kept for the process, so both benchmarks share one context and one
// framebuffer.
Surface& surface() {
    static Surface s;
    return s;
}

// A 32 x 32 white dot fading out to the edge.
Ref<CCTexture2D> makeDot() {
    std::vector<uint8_t> pixels(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // d2 is the squared distance from the centre. At (16, 16) it is 0 and alpha is 255; at
            // (26, 16) it is 100 and alpha is 155. From 256 on, which is 16 pixels out, alpha is
            // 0, so 255 - d2 never goes below zero.
            int dx = x - 16, dy = y - 16, d2 = dx * dx + dy * dy;
            uint8_t a = d2 >= 256 ? 0 : uint8_t(255 - d2);
            uint8_t* p = &pixels[(size_t(y) * 32 + x) * 4];
            p[0] = p[1] = p[2] = p[3] = a; // premultiplied white
        }
    auto texture = platform::make<CCTexture2D>();
    if (!texture->initWithData(pixels.data(), CCPixelFormatRGBA8888, 32, 32, CGSizeMake(32, 32)))
        return nullptr;
    return texture;
}

// A full pool of long-lived particles spreading from the middle of the surface.
void configure(CCParticleSystem* system, CCTexture2D* texture) {
    system->setTexture(texture);
    // The emitter never ends, and each particle's life lasts far more steps of 1/60 than a run
    // takes. No particle dies, so the pool stays at kParticles through the timed loop.
    system->setDuration(kCCParticleDurationInfinity);
    system->setLife(1000);
    system->setEmissionRate(1e6f);
    system->setPosition(CGPointMake(kWidth / 2.f, kHeight / 2.f));
    system->setPosVar(CGPointMake(kWidth / 2.f, kHeight / 2.f));
    system->setAngleVar(180);
    system->setSpeed(20);
    system->setSpeedVar(10);
    system->setGravity(CGPointMake(0, -5));
    system->setStartColor(ccColor4F{1, 0.5f, 0.2f, 1});
    system->setEndColor(ccColor4F{0.2f, 0.5f, 1, 0.5f});
    system->setStartSize(8);
    system->setStartSizeVar(4);
    system->setEndSize(kCCParticleStartSizeEqualToEndSize);
}

template <class Renderer> void stepAndDraw(benchmark::State& state) {
    if (!surface().ready) {
        state.SkipWithError("no headless OpenGL ES 1.1 context");
        return;
    }
    Ref<CCTexture2D> dot = makeDot();
    // Seeds the C library's random() before the emitter exists, so every run gets the same draws
    // from it.
    srandom(5);
    Ref<Renderer> system = Renderer::particleWithTotalParticles(kParticles);
    if (!system) {
        state.SkipWithError("no emitter");
        return;
    }
    configure(system.get(), dot.get());
    // Kept out of the timed loop so that every timed iteration starts with the pool already full.
    system->update(1.0f / 60); // fills the pool
    for (auto _ : state) {
        system->update(1.0f / 60);
        glClear(GL_COLOR_BUFFER_BIT);
        system->draw();
        // Waits for GL inside the timed loop, so each iteration's time covers the drawing itself
        // and not only its submission.
        glFinish();
    }
    // particleCount is read after the loop, so the items are the iteration count times the live
    // count at the end.
    state.SetItemsProcessed(state.iterations() * system->particleCount());
    state.counters["particles"] = double(system->particleCount());
    system->unscheduleUpdate();
}

void BM_QuadParticles(benchmark::State& state) {
    stepAndDraw<CCQuadParticleSystem>(state);
}
// Uses real time so that work GL does on other threads is counted.
BENCHMARK(BM_QuadParticles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PointParticles(benchmark::State& state) {
    stepAndDraw<CCPointParticleSystem>(state);
}
BENCHMARK(BM_PointParticles)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
