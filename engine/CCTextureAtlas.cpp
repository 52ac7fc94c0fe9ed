/*
 * Keeps a malloc'ed array of `capacity` quads in CPU memory plus two GL buffers: a dynamic vertex
 * buffer sized for the whole capacity and a static index buffer for at most kMaxQuadsPerDraw
 * quads. The editing methods only move records and change totalQuads_. Nothing reaches the GPU
 * until drawNumberOfQuads copies the requested range into the vertex buffer and issues the indexed
 * draws. initWithTexture, and resizeCapacity when the capacity changes, rebuild the indices and
 * the buffers' storage through initIndices, so capacity_ must already hold the new value when they
 * run.
 */
#include "engine/CCTextureAtlas.h"

#include <algorithm>
#include <cinttypes>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "engine/CCTextureCache.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Strings.h"

using platform::Ref;

// Answers null when the initialiser fails, so callers never get a half-built atlas.
Ref<CCTextureAtlas> CCTextureAtlas::textureAtlasWithTexture(CCTexture2D* texture, unsigned capacity) {
    auto atlas = platform::make<CCTextureAtlas>();
    return atlas->initWithTexture(texture, capacity) ? atlas : nullptr;
}

Ref<CCTextureAtlas> CCTextureAtlas::textureAtlasWithFile(const std::string& file, unsigned capacity) {
    auto atlas = platform::make<CCTextureAtlas>();
    return atlas->initWithFile(file, capacity) ? atlas : nullptr;
}

// The buffer names are deleted only if glGenBuffers ran, which a failed allocation in the
// initialiser skips.
CCTextureAtlas::~CCTextureAtlas() {
    std::free(quads_);
    std::free(indices_);
    if (buffersVBO_[0] || buffersVBO_[1]) glDeleteBuffers(2, buffersVBO_);
}

bool CCTextureAtlas::initWithFile(const std::string& file, unsigned capacity) {
    Ref<CCTexture2D> texture = CCTextureCache::sharedTextureCache()->addImage(file);
    return texture && initWithTexture(texture.get(), capacity);
}

// Can be called again on a live atlas: the previous arrays and buffers are released first, and
// every quad is dropped.
bool CCTextureAtlas::initWithTexture(CCTexture2D* texture, unsigned capacity) {
    PLATFORM_ASSERT(capacity <= kMaxCapacity, "CCTextureAtlas: capacity above %u quads", kMaxCapacity);
    std::free(quads_);
    std::free(indices_);
    if (buffersVBO_[0] || buffersVBO_[1]) glDeleteBuffers(2, buffersVBO_);
    buffersVBO_[0] = buffersVBO_[1] = 0;
    capacity_ = capacity;
    totalQuads_ = 0;
    texture_.reset(texture);
    // calloc(0) may answer null; one record keeps "no memory" distinct from "no quads".
    quads_ =
        static_cast<ccV3F_C4B_T2F_Quad*>(std::calloc(capacity ? capacity : 1, sizeof(ccV3F_C4B_T2F_Quad)));
    // capacity_ must be set before this line because indexedQuads() reads it. Example: capacity
    // 20000 gives 16384 × 6 = 98304 indices.
    indices_ = static_cast<GLushort*>(std::calloc(capacity ? indexedQuads() * 6 : 1, sizeof(GLushort)));
    if (!quads_ || !indices_) {
        std::free(quads_);
        std::free(indices_);
        quads_ = nullptr;
        indices_ = nullptr;
        return false;
    }
    // The names are made before initIndices, which binds and fills both buffers.
    glGenBuffers(2, buffersVBO_);
    initIndices();
    return true;
}

// Quad i owns vertices 4i…4i+3 and is drawn as triangles (4i, 4i+1, 4i+2) and (4i+3, 4i+2, 4i+1).
// Example: i = 2 gives 8, 9, 10, 11, 10, 9. The last indexed quad, 16383, reaches vertex 65535,
// the largest GLushort.
void CCTextureAtlas::initIndices() {
    const unsigned indexed = indexedQuads();
    for (unsigned i = 0; i < indexed; ++i) {
        auto base = GLushort(i * 4);
        GLushort* p = indices_ + i * 6;
        p[0] = base, p[1] = GLushort(base + 1), p[2] = GLushort(base + 2);
        p[3] = GLushort(base + 3), p[4] = GLushort(base + 2), p[5] = GLushort(base + 1);
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffersVBO_[0]);
    // Storage for the whole capacity is allocated here; later draws only overwrite ranges of it.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(ccV3F_C4B_T2F_Quad) * capacity_), quads_,
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffersVBO_[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(sizeof(GLushort) * 6 * indexed), indices_,
                 GL_STATIC_DRAW);
    // Both targets are unbound so later client-array code does not read from these buffers by
    // accident.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Passing the array the atlas already owns is a no-op; otherwise the old one would be freed while
// still in use.
void CCTextureAtlas::setQuads(ccV3F_C4B_T2F_Quad* quads) {
    if (quads == quads_) return;
    std::free(quads_);
    quads_ = quads;
}

// Example: with 3 quads in use, writing index 5 makes totalQuads 6. Slots 3 and 4 keep whatever
// they held before.
void CCTextureAtlas::updateQuad(const ccV3F_C4B_T2F_Quad& quad, unsigned index) {
    PLATFORM_ASSERT(index < capacity_, "updateQuadWithTexture: Invalid index");
    if (index + 1 > totalQuads_) totalQuads_ = index + 1;
    quads_[index] = quad;
}

void CCTextureAtlas::insertQuad(const ccV3F_C4B_T2F_Quad& quad, unsigned index) {
    PLATFORM_ASSERT(index < capacity_, "insertQuadWithTexture: Invalid index");
    // Past the end would leave a gap of stale slots in the run that is drawn.
    PLATFORM_ASSERT(index <= totalQuads_, "insertQuadWithTexture: Invalid index");
    PLATFORM_ASSERT(totalQuads_ + 1 <= capacity_, "invalid totalQuads");
    // Example: totalQuads 4 and index 1 give behind = 3, so quads 1…3 move to 2…4.
    unsigned behind = totalQuads_ - index;
    ++totalQuads_;
    if (behind > 0) std::memmove(&quads_[index + 1], &quads_[index], sizeof(ccV3F_C4B_T2F_Quad) * behind);
    quads_[index] = quad;
}

// totalQuads is unchanged; only the order changes. Example: from = 1, to = 3 moves quads 2 and 3
// down to 1 and 2, and the saved quad lands at 3.
void CCTextureAtlas::insertQuadFromIndex(unsigned from, unsigned to) {
    PLATFORM_ASSERT(to < totalQuads_, "insertQuadFromIndex:atIndex: Invalid index");
    PLATFORM_ASSERT(from < totalQuads_, "insertQuadFromIndex:atIndex: Invalid index");
    if (from == to) return;
    ccV3F_C4B_T2F_Quad saved = quads_[from];
    if (to < from)
        std::memmove(&quads_[to + 1], &quads_[to], sizeof(ccV3F_C4B_T2F_Quad) * (from - to));
    else
        std::memmove(&quads_[from], &quads_[from + 1], sizeof(ccV3F_C4B_T2F_Quad) * (to - from));
    quads_[to] = saved;
}

void CCTextureAtlas::removeQuadAtIndex(unsigned index) {
    PLATFORM_ASSERT(index < totalQuads_, "removeQuadAtIndex: Invalid index");
    // Example: totalQuads 5, index 2: quads 3 and 4 slide down, and the last slot keeps a stale
    // copy outside the run.
    unsigned behind = totalQuads_ - index - 1;
    if (behind > 0) std::memmove(&quads_[index], &quads_[index + 1], sizeof(ccV3F_C4B_T2F_Quad) * behind);
    --totalQuads_;
}

void CCTextureAtlas::removeQuadsFromIndex(unsigned index) {
    PLATFORM_ASSERT(index <= totalQuads_, "removeQuadsFromIndex: Invalid index");
    // Only the count changes; the records past it stay in memory.
    totalQuads_ = index;
}

bool CCTextureAtlas::resizeCapacity(unsigned capacity) {
    // An unchanged capacity returns at once, without remaking the buffers.
    if (capacity == capacity_) return true;
    PLATFORM_ASSERT(capacity <= kMaxCapacity, "CCTextureAtlas: capacity above %u quads", kMaxCapacity);
    unsigned oldCapacity = capacity_;
    totalQuads_ = std::min(totalQuads_, capacity);
    capacity_ = capacity;
    const size_t slots = capacity ? capacity : 1;
    // A failed realloc leaves the old block in place, so quads_ is replaced only on success and
    // both blocks are freed below.
    auto* quads = static_cast<ccV3F_C4B_T2F_Quad*>(std::realloc(quads_, sizeof(ccV3F_C4B_T2F_Quad) * slots));
    if (quads) quads_ = quads;
    auto* indices = static_cast<GLushort*>(
        std::realloc(indices_, sizeof(GLushort) * 6 * (capacity ? indexedQuads() : 1)));
    if (indices) indices_ = indices;
    if (!quads || !indices) {
        std::free(quads_);
        std::free(indices_);
        quads_ = nullptr;
        indices_ = nullptr;
        totalQuads_ = capacity_ = 0;
        return false;
    }
    // New slots start cleared, so a quad written beyond the end never reveals stale memory.
    if (capacity > oldCapacity)
        std::memset(static_cast<void*>(&quads_[oldCapacity]), 0,
                    sizeof(ccV3F_C4B_T2F_Quad) * (capacity - oldCapacity));
    // Rebuilds the indices for the new capacity and reallocates both buffers' storage, which
    // discards their old GPU contents.
    initIndices();
    return true;
}

void CCTextureAtlas::drawNumberOfQuads(unsigned n, unsigned start) {
    // The sum is taken in 64 bits so that a large start plus n cannot wrap around and pass the
    // check.
    PLATFORM_ASSERT(uint64_t(start) + n <= capacity_, "drawNumberOfQuads: more quads than the capacity");
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_->name() : 0);

    constexpr size_t quadSize = sizeof(ccV3F_C4B_T2F_Quad);
    glBindBuffer(GL_ARRAY_BUFFER, buffersVBO_[0]);
    // Only the quads being drawn are uploaded; the rest of the vertex buffer keeps whatever was
    // last sent.
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(quadSize * start), GLsizeiptr(quadSize * n), quads_ + start);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffersVBO_[1]);

    // Every draw reads the same indices 0...65535 from arrays that begin at its own first quad.
    constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
    for (unsigned done = 0; done < n;) {
        const unsigned count = std::min(n - done, kMaxQuadsPerDraw);
        // With an array buffer bound, the gl*Pointer calls take byte offsets into it. Example: n =
        // 20000 from 0 draws 16384 quads at offset 0, then 3616 quads at offset 16384 × quadSize,
        // each draw using the indices from 0.
        const uintptr_t first = quadSize * (size_t(start) + done);
        glVertexPointer(3, GL_FLOAT, stride,
                        reinterpret_cast<const void*>(first + offsetof(ccV3F_C4B_T2F, vertices)));
        glColorPointer(4, GL_UNSIGNED_BYTE, stride,
                       reinterpret_cast<const void*>(first + offsetof(ccV3F_C4B_T2F, colors)));
        glTexCoordPointer(2, GL_FLOAT, stride,
                          reinterpret_cast<const void*>(first + offsetof(ccV3F_C4B_T2F, texCoords)));
        // count never exceeds indexedQuads(), because n is within the capacity, so the indices
        // read always exist.
        glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_SHORT, nullptr);
        done += count;
    }

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

std::string CCTextureAtlas::description() const {
    return platform::format("<%s = %08" PRIXPTR " | totalQuads =  %i>", std::string(className()).c_str(),
                            reinterpret_cast<uintptr_t>(this), int(totalQuads_));
}
