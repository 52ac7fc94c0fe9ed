/*
 * Draws a particle system as GL point sprites, one ccPointSprite per particle slot. The base step
 * calls updateQuadWithParticle for each live particle at slot particleIdx_, then postStep copies
 * the first particleCount_ slots into the array buffer, and draw issues one point per written
 * slot. vertices_ and the buffer verticesID_ are both sized to totalParticles_ in
 * initWithTotalParticles, which must succeed before any step or draw. The spin and size setters
 * only add asserts and then defer to CCParticleSystem.
 */
#include "engine/CCPointParticleSystem.h"

#include <new>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"

using platform::Ref;

// A zero name means the buffer was never generated, so nothing is handed back to GL.
CCPointParticleSystem::~CCPointParticleSystem() {
    if (verticesID_) glDeleteBuffers(1, &verticesID_);
}

// The system is made first and initWithFile decides the outcome; a failed init gives null, not a
// half-built system.
Ref<CCPointParticleSystem> CCPointParticleSystem::particleWithFile(std::string_view plistFile) {
    auto system = platform::make<CCPointParticleSystem>();
    if (!system->initWithFile(plistFile)) return nullptr;
    return system;
}

Ref<CCPointParticleSystem> CCPointParticleSystem::particleWithTotalParticles(int numberOfParticles) {
    auto system = platform::make<CCPointParticleSystem>();
    if (!system->initWithTotalParticles(numberOfParticles)) return nullptr;
    return system;
}

// The base init runs first because it sets totalParticles_, which sizes the vertex array; a vector
// that cannot grow is reported as failure instead of escaping as std::bad_alloc.
bool CCPointParticleSystem::initWithTotalParticles(int numberOfParticles) {
    if (!CCParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    try {
        vertices_.assign(size_t(totalParticles_), ccPointSprite{});
    } catch (const std::bad_alloc&) {
        platform::log("engine: Particle system: not enough memory");
        return false;
    }
    // A second init reuses the existing buffer name; glBufferData then reallocates it to the full
    // capacity, so postStep's partial uploads always fit.
    if (!verticesID_) glGenBuffers(1, &verticesID_);
    glBindBuffer(GL_ARRAY_BUFFER, verticesID_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(ccPointSprite)), vertices_.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

// particleIdx_ is the slot the base step is filling, so live particles end up packed at the front
// of vertices_.
void CCPointParticleSystem::updateQuadWithParticle(sCCParticle* p, CGPoint newPosition) {
    ccPointSprite& vertex = vertices_[size_t(particleIdx_)];
    vertex.pos = ccVertex2F{newPosition.x, newPosition.y};
    vertex.size = p->size;
    vertex.color = p->color;
}

// Only the live prefix is uploaded; for example, 12 of 200 particles send 12 * 28 = 336 bytes.
void CCPointParticleSystem::postStep() {
    glBindBuffer(GL_ARRAY_BUFFER, verticesID_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(size_t(particleCount_) * sizeof(ccPointSprite)),
                    vertices_.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void CCPointParticleSystem::draw() {
    // particleIdx_ counts the slots written in the last step, and drawing zero points is skipped
    // altogether.
    if (particleIdx_ == 0) return;
    // Point sprites make their own texture coordinates.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // A null texture binds 0 so no earlier texture leaks into the points.
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_->name() : 0);
    glEnable(GL_POINT_SPRITE_OES);
    glTexEnvi(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, GL_TRUE);

    glBindBuffer(GL_ARRAY_BUFFER, verticesID_);
    constexpr GLsizei stride = sizeof(ccPointSprite);
    glVertexPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(ccPointSprite, pos)));
    glColorPointer(4, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(ccPointSprite, color)));
    glEnableClientState(GL_POINT_SIZE_ARRAY_OES);
    glPointSizePointerOES(GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(ccPointSprite, size)));

    // The blend function is changed only when it differs from the engine default and is restored
    // right after the draw, so later nodes see the default.
    const bool newBlend = blendFunc_.src != CC_BLEND_SRC || blendFunc_.dst != CC_BLEND_DST;
    if (newBlend) glBlendFunc(blendFunc_.src, blendFunc_.dst);
    glDrawArrays(GL_POINTS, 0, particleIdx_);
    if (newBlend) glBlendFunc(CC_BLEND_SRC, CC_BLEND_DST);

    // Unbinding the buffer and restoring the texture-coordinate array returns GL to the state the
    // other nodes' draw calls expect.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableClientState(GL_POINT_SIZE_ARRAY_OES);
    glDisable(GL_POINT_SPRITE_OES);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

// Each spin setter asserts zero before forwarding, because points cannot be rotated.
void CCPointParticleSystem::setStartSpin(float spin) {
    PLATFORM_ASSERT(spin == 0, "PointParticleSystem doesn't support spinning");
    CCParticleSystem::setStartSpin(spin);
}

void CCPointParticleSystem::setStartSpinVar(float spin) {
    PLATFORM_ASSERT(spin == 0, "PointParticleSystem doesn't support spinning");
    CCParticleSystem::setStartSpinVar(spin);
}

void CCPointParticleSystem::setEndSpin(float spin) {
    PLATFORM_ASSERT(spin == 0, "PointParticleSystem doesn't support spinning");
    CCParticleSystem::setEndSpin(spin);
}

void CCPointParticleSystem::setEndSpinVar(float spin) {
    PLATFORM_ASSERT(spin == 0, "PointParticleSystem doesn't support spinning");
    CCParticleSystem::setEndSpinVar(spin);
}

void CCPointParticleSystem::setStartSize(float size) {
    // Start sizes outside 0 ... 64 are rejected by assert.
    PLATFORM_ASSERT(size >= 0 && size <= 64, "PointParticleSystem only supports 0 <= size <= 64");
    CCParticleSystem::setStartSize(size);
}

void CCPointParticleSystem::setEndSize(float size) {
    // The end size also accepts the marker meaning "same as the start size", which lies outside
    // the 0 ... 64 range.
    PLATFORM_ASSERT(size == kCCParticleStartSizeEqualToEndSize || (size >= 0 && size <= 64),
                    "PointParticleSystem only supports 0 <= size <= 64");
    CCParticleSystem::setEndSize(size);
}
