// The point-sprite renderer of particle emitters: one point per live particle with its own size, kept in
// an array buffer that each frame step refreshes for the live prefix only. Cheaper than quads, but points
// neither turn nor grow past 64 pixels: the setters that would ask for that assert.
//
// Main thread, with the engine's GL context current (creation, steps, drawing and destruction all touch
// the buffer).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/CCParticleSystem.h"

struct ccPointSprite {
    ccVertex2F pos;
    ccColor4F color;
    float size; // pixels
};
static_assert(sizeof(ccPointSprite) == 28 && offsetof(ccPointSprite, color) == 8 &&
              offsetof(ccPointSprite, size) == 24);

class CCPointParticleSystem : public CCParticleSystem {
public:
    CCPointParticleSystem() = default;
    ~CCPointParticleSystem() override;

    // Null when the description is rejected.
    static platform::Ref<CCPointParticleSystem> particleWithFile(std::string_view plistFile);
    static platform::Ref<CCPointParticleSystem> particleWithTotalParticles(int numberOfParticles);

    bool initWithTotalParticles(int numberOfParticles) override;

    void updateQuadWithParticle(sCCParticle* particle, CGPoint newPosition) override;
    void postStep() override;
    // Nothing when no particle was written.
    void draw() override;

    // 0 only.
    void setStartSpin(float spin) override;
    void setStartSpinVar(float spin) override;
    void setEndSpin(float spin) override;
    void setEndSpinVar(float spin) override;
    // 0 ... 64; the end size also takes kCCParticleStartSizeEqualToEndSize.
    void setStartSize(float size) override;
    void setEndSize(float size) override;

    const ccPointSprite* vertices() const { return vertices_.data(); }
    GLuint verticesID() const { return verticesID_; }

protected:
    std::vector<ccPointSprite> vertices_;
    GLuint verticesID_ = 0;
};
