#include "engine/CCPageTurn3D.h"

#include <cmath>

using platform::Ref;

Ref<CCPageTurn3D> CCPageTurn3D::actionWithSize(ccGridSize gridSize, ccTime duration) {
    return actionOf<CCPageTurn3D>(gridSize, duration);
}

void CCPageTurn3D::update(ccTime t) {
    CCGrid3D* grid = targetGrid();
    if (!grid) return;
    const float tt = t >= 0.25f ? t - 0.25f : 0;
    const float ay = -100 - 500 * tt * tt; // the cone's apex, on the y axis
    const float theta = 1.5707964f - 1.5707964f * sqrtf(t);
    const float sinTheta = sinf(theta), cosTheta = cosf(theta);

    for (int i = 0; i <= gridSize_.x; ++i) {
        for (int j = 0; j <= gridSize_.y; ++j) {
            ccVertex3F p = grid->originalVertex(ccg(i, j));
            const float R = sqrtf(p.x * p.x + (p.y - ay) * (p.y - ay));
            const float r = R * sinTheta;
            const float alpha = asinf(p.x / R);
            const float beta = alpha / sinTheta;
            const float cosBeta = cosf(beta);
            // A closed cone (the last update) has wrapped every point: without this the division above
            // leaves no number to draw.
            if (!(sinTheta > 0) || static_cast<double>(beta) > M_PI) {
                p.x = 0;
                p.y = sinTheta > 0 ? R + ay - r * (1 - cosBeta) * sinTheta : R + ay;
                p.z = 0.9f;
            } else {
                p.x = r * sinf(beta);
                p.y = R + ay - r * (1 - cosBeta) * sinTheta;
                p.z = r * (1 - cosBeta) * cosTheta * 0.01f;
                // The turned part stays above the page beneath.
                if (p.z < 0.9f) p.z = 0.9f;
            }
            grid->setVertex(ccg(i, j), p);
        }
    }
}

Ref<CCAction> CCPageTurn3D::copy() const {
    return sizeCopy<CCPageTurn3D>();
}
