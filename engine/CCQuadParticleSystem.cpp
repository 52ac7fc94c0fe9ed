/*
 * Draws a particle system as textured quads, four vertices and six indices per particle slot.
 * initWithTotalParticles sizes quads_ and indices_ to totalParticles_, fills the fixed index
 * pattern and the texture coordinates, and allocates a full-size array buffer. The base step then
 * calls updateQuadWithParticle for each live particle at slot particleIdx_, postStep uploads the
 * live prefix, and draw issues glDrawElements with the buffer as vertex source and indices_ read
 * from client memory. Texture changes go through setTexture, which recomputes every quad's
 * coordinates.
 */
#include "engine/CCQuadParticleSystem.h"

#include <cmath>
#include <new>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"

using platform::Ref;

CCQuadParticleSystem::~CCQuadParticleSystem() {
    if (quadsID_) glDeleteBuffers(1, &quadsID_);
}

Ref<CCQuadParticleSystem> CCQuadParticleSystem::particleWithFile(std::string_view plistFile) {
    auto system = platform::make<CCQuadParticleSystem>();
    if (!system->initWithFile(plistFile)) return nullptr;
    return system;
}

Ref<CCQuadParticleSystem> CCQuadParticleSystem::particleWithTotalParticles(int numberOfParticles) {
    auto system = platform::make<CCQuadParticleSystem>();
    if (!system->initWithTotalParticles(numberOfParticles)) return nullptr;
    return system;
}

bool CCQuadParticleSystem::initWithTotalParticles(int numberOfParticles) {
    if (!CCParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    try {
        // The base init has already set totalParticles_; on failure both vectors are emptied so no
        // partly sized arrays remain.
        quads_.assign(size_t(totalParticles_), ccV2F_C4F_T2F_Quad{});
        indices_.assign(size_t(totalParticles_) * 6, 0);
    } catch (const std::bad_alloc&) {
        quads_ = {};
        indices_ = {};
        platform::log("engine: Particle system: not enough memory");
        return false;
    }
    // No texture yet: the coordinates come with the first one.
    initTexCoordsWithRect(texture_
                              ? CGRectMake(0, 0, float(texture_->pixelsWide()), float(texture_->pixelsHigh()))
                              : CGRectZero);
    initIndices();

    // The buffer is generated once and reallocated to full capacity on each init, so the partial
    // uploads in postStep fit.
    if (!quadsID_) glGenBuffers(1, &quadsID_);
    glBindBuffer(GL_ARRAY_BUFFER, quadsID_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads_.size() * sizeof(ccV2F_C4F_T2F_Quad)), quads_.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

// Each quad gets the triangles (0, 1, 2) and (3, 2, 1) of its own four vertices. The indices are
// 16-bit to match GL_UNSIGNED_SHORT in draw, so they stay distinct only up to 16384 particles.
void CCQuadParticleSystem::initIndices() {
    for (int i = 0; i < totalParticles_; ++i) {
        const size_t i6 = size_t(i) * 6;
        const uint16_t i4 = uint16_t(i * 4);
        indices_[i6 + 0] = i4 + 0;
        indices_[i6 + 1] = i4 + 1;
        indices_[i6 + 2] = i4 + 2;
        indices_[i6 + 3] = i4 + 3;
        indices_[i6 + 4] = i4 + 2;
        indices_[i6 + 5] = i4 + 1;
    }
}

void CCQuadParticleSystem::initTexCoordsWithRect(CGRect rect) {
    // Coordinates need the texture's stored size; without one they would divide by zero.
    if (!texture_ || texture_->pixelsWide() == 0 || texture_->pixelsHigh() == 0) return;
    const float wide = float(texture_->pixelsWide()), high = float(texture_->pixelsHigh());
    // Insets by half a texel on each side so sampling stays inside the rectangle: a 64-pixel-wide
    // rect at x 0 on a 64-wide texture gives left 0.5/64 and right 63.5/64.
    const float left = (rect.origin.x * 2 + 1) / (wide * 2);
    const float right = left + (rect.size.width * 2 - 2) / (wide * 2);
    // Texture row 0 is the top of the image.
    const float top = (rect.origin.y * 2 + 1) / (high * 2);
    const float bottom = top + (rect.size.height * 2 - 2) / (high * 2);
    // The same coordinates go to every quad slot, live or not.
    for (ccV2F_C4F_T2F_Quad& quad : quads_) {
        quad.bl.texCoords = ccTex2F{left, bottom};
        quad.br.texCoords = ccTex2F{right, bottom};
        quad.tl.texCoords = ccTex2F{left, top};
        quad.tr.texCoords = ccTex2F{right, top};
    }
}

// The base texture is replaced only when the GL name differs, but the coordinates are always
// recomputed for the new rect.
void CCQuadParticleSystem::setTexture(CCTexture2D* texture, CGRect rect) {
    GLuint current = texture_ ? texture_->name() : 0;
    GLuint next = texture ? texture->name() : 0;
    if (next != current) CCParticleSystem::setTexture(texture);
    initTexCoordsWithRect(rect);
}

void CCQuadParticleSystem::setTexture(CCTexture2D* texture) {
    // A null texture passes an empty rect, which initTexCoordsWithRect ignores because there is no
    // texture.
    CGRect whole =
        texture ? CGRectMake(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh())) : CGRectZero;
    setTexture(texture, whole);
}

void CCQuadParticleSystem::setDisplayFrame(CCSpriteFrame* frame) {
    // Frames with an offset are rejected by assert.
    PLATFORM_ASSERT(frame->offset() == CGPointZero,
                    "QuadParticle only supports SpriteFrames with no offsets");
    CCTexture2D* texture = frame->texture();
    GLuint current = texture_ ? texture_->name() : 0;
    // The texture is changed only when the frame has none or its GL name differs from the current
    // one.
    if (!texture || texture->name() != current) setTexture(texture);
}

void CCQuadParticleSystem::updateQuadWithParticle(sCCParticle* p, CGPoint newPosition) {
    ccV2F_C4F_T2F_Quad& quad = quads_[size_t(particleIdx_)];
    // All four corners share the particle's colour.
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = p->color;

    const float h = p->size / 2;
    const float x = newPosition.x, y = newPosition.y;
    if (p->rotation != 0) {
        // Degrees clockwise to radians counter-clockwise.
        const float r = p->rotation * -0.017453292f;
        const float cr = std::cos(r), sr = std::sin(r);
        auto corner = [&](float dx, float dy) {
            return ccVertex2F{x + dx * cr - dy * sr, y + dx * sr + dy * cr};
        };
        quad.bl.vertices = corner(-h, -h);
        quad.br.vertices = corner(h, -h);
        quad.tl.vertices = corner(-h, h);
        quad.tr.vertices = corner(h, h);
    } else {
        quad.bl.vertices = ccVertex2F{x - h, y - h};
        quad.br.vertices = ccVertex2F{x + h, y - h};
        quad.tl.vertices = ccVertex2F{x - h, y + h};
        quad.tr.vertices = ccVertex2F{x + h, y + h};
    }
}

void CCQuadParticleSystem::postStep() {
    glBindBuffer(GL_ARRAY_BUFFER, quadsID_);
    // Only the live prefix is sent, e.g. 10 quads of 4 vertices each.
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(size_t(particleCount_) * sizeof(ccV2F_C4F_T2F_Quad)),
                    quads_.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void CCQuadParticleSystem::draw() {
    // The engine's default state: vertex, colour and texture-coordinate arrays and GL_TEXTURE_2D enabled.
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_->name() : 0);
    glBindBuffer(GL_ARRAY_BUFFER, quadsID_);
    constexpr GLsizei stride = sizeof(ccV2F_C4F_T2F);
    glVertexPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(ccV2F_C4F_T2F, vertices)));
    glColorPointer(4, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(ccV2F_C4F_T2F, colors)));
    glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(ccV2F_C4F_T2F, texCoords)));

    const bool newBlend = blendFunc_.src != CC_BLEND_SRC || blendFunc_.dst != CC_BLEND_DST;
    if (newBlend) glBlendFunc(blendFunc_.src, blendFunc_.dst);
    // After an auto-removal the step ended early and fewer quads were written than live.
    if (particleIdx_ != particleCount_) platform::log("pd:%d, pc:%d", particleIdx_, particleCount_);
    // Six indices per quad written in the last step; the indices come from client memory while the
    // vertices come from the bound buffer.
    glDrawElements(GL_TRIANGLES, GLsizei(particleIdx_) * 6, GL_UNSIGNED_SHORT, indices_.data());
    if (newBlend) glBlendFunc(CC_BLEND_SRC, CC_BLEND_DST);
    // The blend is restored and the buffer unbound so later nodes draw from client memory with the
    // default blend.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
