// The quad renderer of particle emitters: one textured, coloured, rotatable quad per live particle, kept
// in an array buffer that each frame step refreshes for the live prefix only, drawn as indexed triangles.
//
// Errors: a sprite frame with an offset is an assertion. Without a texture nothing has coordinates yet and
// the draw binds texture 0. Main thread, with the engine's GL context current (creation, steps, drawing and
// destruction all touch the buffer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/CCParticleSystem.h"
#include "engine/CCSpriteFrame.h"

struct ccV2F_C4F_T2F_Quad {
    ccV2F_C4F_T2F bl, br, tl, tr;
};
static_assert(sizeof(ccV2F_C4F_T2F_Quad) == 128 && offsetof(ccV2F_C4F_T2F_Quad, br) == 32 &&
              offsetof(ccV2F_C4F_T2F_Quad, tl) == 64 && offsetof(ccV2F_C4F_T2F_Quad, tr) == 96);

class CCQuadParticleSystem : public CCParticleSystem {
public:
    CCQuadParticleSystem() = default;
    ~CCQuadParticleSystem() override;

    // Null when the description is rejected.
    static platform::Ref<CCQuadParticleSystem> particleWithFile(std::string_view plistFile);
    static platform::Ref<CCQuadParticleSystem> particleWithTotalParticles(int numberOfParticles);

    bool initWithTotalParticles(int numberOfParticles) override;
    // Two triangles per particle: (bl, br, tl) and (tr, tl, br).
    void initIndices();
    // The rectangle in texture pixels, inset by half a texel on every side, on every quad of the pool.
    // Nothing without a texture.
    void initTexCoordsWithRect(CGRect rect);
    // A texture of another GL name replaces the current one; the coordinates follow the rectangle always.
    void setTexture(CCTexture2D* texture, CGRect rect);
    void setTexture(CCTexture2D* texture) override;
    // The frame's whole texture; asserts a frame without offset.
    void setDisplayFrame(CCSpriteFrame* frame);

    void updateQuadWithParticle(sCCParticle* particle, CGPoint newPosition) override;
    void postStep() override;
    void draw() override;

    const ccV2F_C4F_T2F_Quad* quads() const { return quads_.data(); }
    const uint16_t* indices() const { return indices_.data(); }
    GLuint quadsID() const { return quadsID_; }

private:
    std::vector<ccV2F_C4F_T2F_Quad> quads_;
    std::vector<uint16_t> indices_;
    GLuint quadsID_ = 0;
};
