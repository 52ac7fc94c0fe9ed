// An array of textured, coloured quads on one texture, drawn as any run of them from GPU buffers. Callers
// address quads by index; the atlas knows nothing of what a quad belongs to.
//
// Limits: 16-bit indices (GLES 1.1 has no wider type without an extension) address 16,384 quads, so a
// longer run is drawn as several indexed draws, each with the arrays pointed at its first quad and the same
// indices. The capacity is bounded by memory (kMaxCapacity quads, about 100 MB on each side of the bus);
// a larger one is an assertion.
// Errors: bad indices are assertions; an allocation failure makes the initialiser answer false, and a
// resize answer false leaving an empty atlas of capacity 0.
// Threads: main thread (GL), no locks. Blend function, transform and colour state are the caller's.
#pragma once

#include <cstdint>
#include <string>

#include "engine/CCTexture2D.h"
#include "engine/ccTypes.h"
#include "platform/foundation/Object.h"
#include "platform/gl/GLES.h"

class CCTextureAtlas : public platform::Object {
public:
    static constexpr unsigned kMaxCapacity = 1u << 20;
    // Quads one indexed draw addresses with 16-bit indices.
    static constexpr unsigned kMaxQuadsPerDraw = 16384;

    static platform::Ref<CCTextureAtlas> textureAtlasWithTexture(CCTexture2D* texture, unsigned capacity);
    // The texture comes from the shared texture cache; null when it cannot be loaded.
    static platform::Ref<CCTextureAtlas> textureAtlasWithFile(const std::string& file, unsigned capacity);

    CCTextureAtlas() = default;
    ~CCTextureAtlas() override;
    CCTextureAtlas(const CCTextureAtlas&) = delete;
    CCTextureAtlas& operator=(const CCTextureAtlas&) = delete;

    bool initWithTexture(CCTexture2D* texture, unsigned capacity);
    bool initWithFile(const std::string& file, unsigned capacity);

    // Writes slot `index` (below the capacity); the quads in use grow to cover it.
    void updateQuad(const ccV3F_C4B_T2F_Quad& quad, unsigned index);
    // Inserts at `index` (at most totalQuads), moving the later quads up one slot.
    void insertQuad(const ccV3F_C4B_T2F_Quad& quad, unsigned index);
    // Moves quad `from` to `to` (both below totalQuads), shifting those in between.
    void insertQuadFromIndex(unsigned from, unsigned to);
    void removeQuadAtIndex(unsigned index);
    void removeAllQuads() { totalQuads_ = 0; }
    // Drops the quads from `index` (at most totalQuads) to the end.
    void removeQuadsFromIndex(unsigned index);
    // Cuts totalQuads to the new capacity; the GPU buffers are made again at the new size.
    bool resizeCapacity(unsigned capacity);

    void drawQuads() { drawNumberOfQuads(totalQuads_, 0); }
    // Draws `n` quads from `start` (together within the capacity) with the vertex, colour and
    // texture-coordinate client arrays enabled by the caller: one draw per 16,384 quads.
    void drawNumberOfQuads(unsigned n, unsigned start = 0);

    unsigned totalQuads() const { return totalQuads_; }
    unsigned capacity() const { return capacity_; }
    // `capacity` records, owned by the atlas.
    ccV3F_C4B_T2F_Quad* quads() const { return quads_; }
    // Takes over a malloc'ed array of `capacity` records and frees the one it had.
    void setQuads(ccV3F_C4B_T2F_Quad* quads);
    // 6 indices for each of the first min(capacity, kMaxQuadsPerDraw) quads, shared by every draw.
    const GLushort* indices() const { return indices_; }
    CCTexture2D* texture() const { return texture_.get(); }
    void setTexture(CCTexture2D* texture) { texture_.reset(texture); }

    std::string description() const;

private:
    void initIndices();
    unsigned indexedQuads() const { return capacity_ < kMaxQuadsPerDraw ? capacity_ : kMaxQuadsPerDraw; }

    unsigned totalQuads_ = 0;
    unsigned capacity_ = 0;
    ccV3F_C4B_T2F_Quad* quads_ = nullptr;
    GLushort* indices_ = nullptr;
    platform::Ref<CCTexture2D> texture_;
    GLuint buffersVBO_[2] = {0, 0};
};
