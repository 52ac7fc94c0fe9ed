// The sprite frame that the benchmarks draw, and the same frame drawn by hand-written GLES 1.1, so that a
// test can check both draw the same pixels and a benchmark can set them side by side in one run.
//
// The frame: `count` sprites of 32 x 32 pixels from one premultiplied 256 x 256 sheet of 64 frames, at
// seeded positions in a 1280 x 720 target, all moved by the same offset each frame. The engine draws it
// batched (one batch node, one indexed draw per 16,384 quads) or self-rendered (one draw per sprite); the
// hand loops draw it with one indexed draw per chunk of the same size, or one draw per sprite.
//
// Everything here needs a current GL context and runs on its thread.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/CCNode.h"
#include "engine/CCSprite.h"
#include "engine/CCTexture2D.h"
#include "platform/gl/GLES.h"

namespace test {

inline constexpr int kSpriteFrameWidth = 1280, kSpriteFrameHeight = 720;
inline constexpr int kSpriteSize = 32;

// Where each sprite rests and which sheet frame it shows.
struct SpriteField {
    std::vector<CGPoint> homes;
    std::vector<int> frames;
};
SpriteField makeSpriteField(int count, uint32_t seed = 12345);
// The offset every sprite moves by in frame `frame`.
CGPoint spriteFrameOffset(int frame);
// The sheet's texture rectangle (pixels) of frame `frame`.
CGRect spriteSheetRect(int frame);

// The 256 x 256 sheet: 64 discs, each its own colour, with soft edges, premultiplied.
platform::Ref<CCTexture2D> makeSpriteSheet();

// The GL state the engine draws in (texturing, premultiplied blending, the three client arrays) with a
// pixel projection of the frame and identity model-view.
void setSpriteFrameState();

// ---- The engine's frame.
struct EngineSprites {
    platform::Ref<CCNode> root;
    std::vector<CCSprite*> sprites; // held by the tree
};
EngineSprites buildEngineSprites(CCTexture2D* sheet, const SpriteField& field, bool batched);
// Moves every sprite to its home plus the frame's offset.
void moveEngineSprites(const EngineSprites& scene, const SpriteField& field, int frame);

// ---- The hand-written frames.
// Quads in client memory with their colours and texture coordinates made once; each frame moves their
// corners. `draw` uploads them and draws one indexed draw per chunk of at most what 16-bit indices address,
// as the batched engine frame does; `drawPerSprite` draws each quad as a triangle strip
// from client memory, one draw per sprite.
class HandBatch {
public:
    HandBatch(const CCTexture2D* sheet, const SpriteField& field);
    ~HandBatch();
    HandBatch(const HandBatch&) = delete;
    HandBatch& operator=(const HandBatch&) = delete;
    void draw(const SpriteField& field, int frame);
    void drawPerSprite(const SpriteField& field, int frame);

    struct Vertex {
        float x, y, z;
        uint8_t rgba[4];
        float u, v;
    };

private:
    void moveVertices(const SpriteField& field, int frame);

    GLuint texture_;
    std::vector<Vertex> vertices_; // 4 per sprite: top-left, bottom-left, top-right, bottom-right
    std::vector<GLuint> buffers_;  // one vertex buffer per chunk
    GLuint indices_ = 0;
};

} // namespace test
