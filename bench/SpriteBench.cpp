// Drawing many moving 32 px sprites from one premultiplied sheet into a 1280 x 720 frame on the headless
// GL context, by the engine and by hand-written GLES 1.1 doing the same GL work, in the same run so that
// their ratio is read off one output. One iteration is one frame: every sprite moves, the frame is drawn,
// and GL finishes it. A test (SpriteBenchFrameTest) checks that both draw the same pixels.
//
// The rasteriser's thread count is the driver's (LP_NUM_THREADS for llvmpipe), set for the whole run.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/CCSpriteBatchNode.h"
#include "engine/Support/ccGLMatrix.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLES.h"
#include "tests/support/engine/SpriteFrames.h"

using platform::Ref;

namespace {

// The headless context with the frame's framebuffer bound, the engine's GL state and its matrix calls
// going to GL.
struct Surface {
    Surface() {
        context = platform::GLContext::make();
        if (!context || !platform::GLContext::setCurrentContext(context.get())) return;
        glGenFramebuffersOES(1, &framebuffer);
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
        glGenRenderbuffersOES(1, &renderbuffer);
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, renderbuffer);
        glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_RGBA8_OES, test::kSpriteFrameWidth,
                                 test::kSpriteFrameHeight);
        glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                     renderbuffer);
        ready = glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
        test::setSpriteFrameState();
        ccGLSetMatrixBackend(ccGLMatrixBackendGL());
        sheet = test::makeSpriteSheet();
        ready = ready && sheet;
    }
    Ref<platform::GLContext> context;
    GLuint framebuffer = 0, renderbuffer = 0;
    Ref<CCTexture2D> sheet;
    bool ready = false;
};

Surface* surface(benchmark::State& state) {
    static Surface s;
    if (!s.ready) {
        state.SkipWithError("no headless OpenGL ES 1.1 context");
        return nullptr;
    }
    return &s;
}

template <class Draw> void frames(benchmark::State& state, Draw draw) {
    int frame = 0;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        draw(frame++);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void engineFrames(benchmark::State& state, bool batched) {
    Surface* s = surface(state);
    if (!s) return;
    test::SpriteField field = test::makeSpriteField(int(state.range(0)));
    test::EngineSprites scene = test::buildEngineSprites(s->sheet.get(), field, batched);
    frames(state, [&](int frame) {
        test::moveEngineSprites(scene, field, frame);
        scene.root->visit();
    });
}

void handFrames(benchmark::State& state, bool batched) {
    Surface* s = surface(state);
    if (!s) return;
    test::SpriteField field = test::makeSpriteField(int(state.range(0)));
    test::HandBatch hand(s->sheet.get(), field);
    frames(state, [&](int frame) {
        if (batched)
            hand.draw(field, frame);
        else
            hand.drawPerSprite(field, frame);
    });
}

void BM_SpritesBatched(benchmark::State& state) {
    engineFrames(state, true);
}
void BM_SpritesBatchedHandWritten(benchmark::State& state) {
    handFrames(state, true);
}
void BM_SpritesSelfRendered(benchmark::State& state) {
    engineFrames(state, false);
}
void BM_SpritesSelfRenderedHandWritten(benchmark::State& state) {
    handFrames(state, false);
}

// The engine's own CPU per frame of moving batched sprites, with GL taken out: every sprite moves and each
// batch node recomputes its dirty quads, as its draw does before handing the quads to GL.
void BM_SpritesBatchedEngineCPU(benchmark::State& state) {
    Surface* s = surface(state);
    if (!s) return;
    test::SpriteField field = test::makeSpriteField(int(state.range(0)));
    test::EngineSprites scene = test::buildEngineSprites(s->sheet.get(), field, true);
    int frame = 0;
    for (auto _ : state) {
        test::moveEngineSprites(scene, field, frame++);
        for (CCNode* batch : scene.root->children()->as<CCNode>())
            static_cast<CCSpriteBatchNode*>(batch)->updateDirtyQuads();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["spriteBytes"] = double(sizeof(CCSprite));
}

// Times are the process's CPU time, the rasteriser's threads included (with LP_NUM_THREADS=0 llvmpipe
// rasterises on the main thread): the whole frame's work, with the load of other processes left out.
#define SPRITE_FRAME_BENCHMARK(name)                                                                         \
    BENCHMARK(name)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()

SPRITE_FRAME_BENCHMARK(BM_SpritesBatched);
SPRITE_FRAME_BENCHMARK(BM_SpritesBatchedHandWritten);
SPRITE_FRAME_BENCHMARK(BM_SpritesSelfRendered);
SPRITE_FRAME_BENCHMARK(BM_SpritesSelfRenderedHandWritten);
BENCHMARK(BM_SpritesBatchedEngineCPU)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

} // namespace
