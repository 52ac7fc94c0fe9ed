/*
 * Builds one field of sprites and draws it in three ways for comparison. makeSpriteField seeds
 * random homes and sheet frames. buildEngineSprites and moveEngineSprites drive the engine's
 * sprites, optionally batched. HandBatch draws the same quads directly through GL, either in
 * buffer chunks or one sprite per call. Every path shifts every sprite by
 * spriteFrameOffset(frame), and setSpriteFrameState must be applied before the hand-written draws.
 */
#include "tests/support/engine/SpriteFrames.h"

#include <algorithm>
#include <cmath>

#include "engine/CCSpriteBatchNode.h"
#include "engine/CCTextureAtlas.h"
#include "engine/Support/CGPointExtension.h"
#include "platform/ui/Image.h"

namespace test {

namespace {

constexpr int kSheetSide = 256;
constexpr int kFramesPerRow = kSheetSide / kSpriteSize;
// The hand-written batch splits its quads into chunks of the atlas's per-draw limit. Indices are
// 16-bit, so kChunk × 4 must fit in a GLushort.
constexpr unsigned kChunk = CCTextureAtlas::kMaxQuadsPerDraw;

// The texture coordinates the engine gives an unrotated, unflipped rectangle: inset by half a texel.
struct TexRect {
    float left, right, top, bottom;
};
TexRect texRect(CGRect r, float width, float height) {
    TexRect t;
    // Each edge moves half a texel inward. For example, x = 32 and width 32 on a 256-texel sheet
    // give left = 65/512 and right = 127/512, instead of 64/512 and 128/512.
    t.left = (2 * r.origin.x + 1) / (2 * width);
    t.right = t.left + (2 * r.size.width - 2) / (2 * width);
    t.top = (2 * r.origin.y + 1) / (2 * height);
    t.bottom = t.top + (2 * r.size.height - 2) / (2 * height);
    return t;
}

} // namespace

SpriteField makeSpriteField(int count, uint32_t seed) {
    SpriteField field;
    field.homes.reserve(size_t(count));
    field.frames.reserve(size_t(count));
    // A linear congruential step on the 32-bit seed that drops the low 8 bits, which are the least
    // varied. The same seed always gives the same field.
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int i = 0; i < count; ++i) {
        float x = float(next() % kSpriteFrameWidth), y = float(next() % kSpriteFrameHeight);
        field.homes.push_back(ccp(x, y));
        // Frames are drawn from every cell of the square sheet.
        field.frames.push_back(int(next() % (kFramesPerRow * kFramesPerRow)));
    }
    return field;
}

CGPoint spriteFrameOffset(int frame) {
    // For example, frame 11 gives (11, 33 mod 32) = (11, 1). The offset repeats every 32 frames.
    return ccp(float(frame % 32), float((frame * 3) % 32));
}

// Frame f sits at column f mod kFramesPerRow and row f / kFramesPerRow, counted in whole sprite
// cells.
CGRect spriteSheetRect(int frame) {
    return CGRectMake(float(frame % kFramesPerRow * kSpriteSize), float(frame / kFramesPerRow * kSpriteSize),
                      kSpriteSize, kSpriteSize);
}

platform::Ref<CCTexture2D> makeSpriteSheet() {
    std::vector<uint8_t> pixels(size_t(kSheetSide) * kSheetSide * 4);
    for (int y = 0; y < kSheetSide; ++y)
        for (int x = 0; x < kSheetSide; ++x) {
            int frame = (y / kSpriteSize) * kFramesPerRow + x / kSpriteSize;
            // Distances are measured from pixel centres to the cell centre. edge is the distance
            // inside the disc's rim, and alpha fades from 0 at the rim to 1 three pixels in.
            float dx = float(x % kSpriteSize) + 0.5f - kSpriteSize / 2.f;
            float dy = float(y % kSpriteSize) + 0.5f - kSpriteSize / 2.f;
            float edge = kSpriteSize / 2.f - std::sqrt(dx * dx + dy * dy);
            float alpha = std::clamp(edge / 3, 0.f, 1.f);
            uint8_t* p = &pixels[(size_t(y) * kSheetSide + x) * 4];
            // The colour depends only on the frame, and the uint8_t casts wrap modulo 256, so
            // distant frames can share colours.
            p[0] = uint8_t(64 + frame * 3), p[1] = uint8_t(255 - frame * 2),
            p[2] = uint8_t((frame * 37) % 256);
            p[3] = uint8_t(alpha * 255 + 0.5f);
        }
    auto image = platform::Image::imageWithPixels(std::move(pixels), kSheetSide, kSheetSide,
                                                  platform::ImagePixelFormat::RGBA8);
    auto sheet = platform::make<CCTexture2D>();
    // A null image or a failed texture init returns nullptr instead of an empty texture.
    if (!image || !sheet->initWithImage(image.get())) return nullptr;
    return sheet;
}

void setSpriteFrameState() {
    glViewport(0, 0, kSpriteFrameWidth, kSpriteFrameHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One GL unit maps to one pixel of the frame, with the origin at the bottom left.
    glOrthof(0, kSpriteFrameWidth, 0, kSpriteFrameHeight, -1024, 1024);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // The source factor is GL_ONE, so source colours are expected to be already multiplied by
    // alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

// ---- The engine's frame

EngineSprites buildEngineSprites(CCTexture2D* sheet, const SpriteField& field, bool batched) {
    EngineSprites scene;
    scene.root = CCNode::node();
    const int count = int(field.homes.size());
    CCNode* parent = scene.root.get();
    if (batched) {
        // The batch capacity is at least 1, so an empty field still creates a valid batch node.
        auto batch = CCSpriteBatchNode::batchNodeWithTexture(sheet, unsigned(std::max(count, 1)));
        scene.root->addChild(batch.get());
        parent = batch.get();
    }
    scene.sprites.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto sprite = CCSprite::spriteWithTexture(sheet, spriteSheetRect(field.frames[size_t(i)]));
        sprite->setPosition(field.homes[size_t(i)]);
        parent->addChild(sprite.get());
        // Index i here matches index i of field.homes, which moveEngineSprites depends on.
        scene.sprites.push_back(sprite.get());
    }
    return scene;
}

void moveEngineSprites(const EngineSprites& scene, const SpriteField& field, int frame) {
    const CGPoint offset = spriteFrameOffset(frame);
    for (size_t i = 0; i < scene.sprites.size(); ++i)
        scene.sprites[i]->setPosition(ccpAdd(field.homes[i], offset));
}

// ---- The hand-written frames

HandBatch::HandBatch(const CCTexture2D* sheet, const SpriteField& field) : texture_(sheet->name()) {
    // Fills every quad's colour (opaque white) and texture corners once. Positions stay at zero
    // until moveVertices. GL buffers are allocated per chunk but not filled until draw.
    const size_t count = field.homes.size();
    vertices_.resize(count * 4);
    const float w = float(sheet->pixelsWide()), h = float(sheet->pixelsHigh());
    for (size_t i = 0; i < count; ++i) {
        TexRect t = texRect(spriteSheetRect(field.frames[i]), w, h);
        Vertex* q = &vertices_[i * 4];
        const float uv[4][2] = {{t.left, t.top}, {t.left, t.bottom}, {t.right, t.top}, {t.right, t.bottom}};
        for (int c = 0; c < 4; ++c) {
            q[c] = Vertex{0, 0, 0, {255, 255, 255, 255}, uv[c][0], uv[c][1]};
        }
    }
    // Rounds up. For example, kChunk + 1 quads give 2 chunks, and the second holds one quad.
    const size_t chunks = (count + kChunk - 1) / kChunk;
    buffers_.resize(chunks);
    glGenBuffers(GLsizei(chunks), buffers_.data());
    for (size_t c = 0; c < chunks; ++c) {
        size_t quads = std::min<size_t>(kChunk, count - c * kChunk);
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[c]);
        // Storage is reserved empty and sized to this chunk's own quad count, so the last chunk
        // can be smaller.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads * 4 * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
    }
    // One index buffer serves every chunk, because each chunk's vertex buffer starts again at
    // vertex 0.
    std::vector<GLushort> indices(size_t(kChunk) * 6);
    for (unsigned i = 0; i < kChunk; ++i) {
        auto base = GLushort(i * 4);
        GLushort* p = &indices[size_t(i) * 6];
        p[0] = base, p[1] = GLushort(base + 1), p[2] = GLushort(base + 2);
        // Quad corners are 0 top-left, 1 bottom-left, 2 top-right and 3 bottom-right, giving
        // triangles 0-1-2 and 3-2-1.
        p[3] = GLushort(base + 3), p[4] = GLushort(base + 2), p[5] = GLushort(base + 1);
    }
    glGenBuffers(1, &indices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    // Both targets are unbound, so drawPerSprite's client-memory pointers are not read as buffer
    // offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

HandBatch::~HandBatch() {
    if (!buffers_.empty()) glDeleteBuffers(GLsizei(buffers_.size()), buffers_.data());
    // A zero name means no index buffer was ever generated.
    if (indices_) glDeleteBuffers(1, &indices_);
}

void HandBatch::moveVertices(const SpriteField& field, int frame) {
    const CGPoint offset = spriteFrameOffset(frame);
    const float half = kSpriteSize / 2.f;
    // field must have the same size it had at construction, because vertices_ was sized then.
    const size_t count = field.homes.size();
    for (size_t i = 0; i < count; ++i) {
        float x1 = field.homes[i].x + offset.x - half, y1 = field.homes[i].y + offset.y - half;
        float x2 = x1 + kSpriteSize, y2 = y1 + kSpriteSize;
        Vertex* q = &vertices_[i * 4];
        // y2 is the top edge under the bottom-left-origin projection. Each quad is centred on home
        // + offset and spans one sprite size on each side.
        q[0].x = x1, q[0].y = y2;
        q[1].x = x1, q[1].y = y1;
        q[2].x = x2, q[2].y = y2;
        q[3].x = x2, q[3].y = y1;
    }
}

void HandBatch::draw(const SpriteField& field, int frame) {
    moveVertices(field, frame);
    const size_t count = field.homes.size();
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    constexpr GLsizei stride = sizeof(Vertex);
    for (size_t c = 0; c < buffers_.size(); ++c) {
        size_t quads = std::min<size_t>(kChunk, count - c * kChunk);
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[c]);
        // Chunk c uploads its own slice of vertices_, starting at quad c × kChunk, into offset 0
        // of its buffer. The pointers below are then offsets into that buffer.
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(quads * 4 * sizeof(Vertex)),
                        &vertices_[c * kChunk * 4]);
        glVertexPointer(3, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, reinterpret_cast<const void*>(offsetof(Vertex, rgba)));
        glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
        glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_SHORT, nullptr);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void HandBatch::drawPerSprite(const SpriteField& field, int frame) {
    // The same corner order drawn as a strip gives triangles 0-1-2 and 2-1-3, covering the same
    // quad with one draw call per sprite.
    moveVertices(field, frame);
    glBindTexture(GL_TEXTURE_2D, texture_);
    constexpr GLsizei stride = sizeof(Vertex);
    for (size_t i = 0; i < field.homes.size(); ++i) {
        const Vertex* q = &vertices_[i * 4];
        // These pointers read client memory, which only works while no array buffer is bound.
        glVertexPointer(3, GL_FLOAT, stride, &q->x);
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, q->rgba);
        glTexCoordPointer(2, GL_FLOAT, stride, &q->u);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
}

} // namespace test
