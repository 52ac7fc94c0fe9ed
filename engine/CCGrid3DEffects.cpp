/*
 * Grid deformation actions for CCGrid3D meshes: waves in z, a flip over x or y, a lens bulge, a
 * ripple, random shaking, liquid and 2D waves, and a twirl. Each factory builds its action through
 * made. Each initialiser first sets grid size and duration through initWithSize, then stores its
 * parameters. Updates read original vertices from the target's grid and write displaced ones, so a
 * frame depends on t and not on earlier frames. An update does nothing while the target has no
 * grid, and copy rebuilds an action from its stored parameters.
 */
#include "engine/CCGrid3DEffects.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/CCNode.h"
#include "engine/Support/CGPointExtension.h"
#include "platform/foundation/Exception.h"

using platform::Ref;

namespace {

// Single precision, as the effects compute.
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

// A new T through one of its initialisers; null when that fails.
template <class T, class... Params, class... Args> Ref<T> made(bool (T::*init)(Params...), Args... args) {
    auto action = platform::make<T>();
    // The initialiser comes in as a member pointer, so one template serves every factory; a false
    // return drops the new action and yields null.
    return (action.get()->*init)(args...) ? action : nullptr;
}

} // namespace

// ---- CCWaves3D

Ref<CCWaves3D> CCWaves3D::actionWithWaves(int waves, float amplitude, ccGridSize gridSize, ccTime duration) {
    return made(&CCWaves3D::initWithWaves, waves, amplitude, gridSize, duration);
}

bool CCWaves3D::initWithWaves(int waves, float amplitude, ccGridSize gridSize, ccTime duration) {
    if (!initWithSize(gridSize, duration)) return false;
    waves_ = waves;
    amplitude_ = amplitude;
    // A rate of 1 applies the full amplitude until something changes the rate.
    amplitudeRate_ = 1;
    return true;
}

void CCWaves3D::update(ccTime t) {
    CCGrid3D* grid = targetGrid();
    if (!grid) return;
    const float a = amplitude_ * amplitudeRate_;
    // phase = waves · 2π · t, so from t = 0 to 1 the surface passes through `waves` whole cycles
    // and ends where it began. With 2 waves, t = 0.25 gives phase π.
    const float phase = waves_ * t * kTwoPi;
    for (int i = 0; i <= gridSize_.x; ++i) {
        for (int j = 0; j <= gridSize_.y; ++j) {
            ccVertex3F v = grid->originalVertex(ccg(i, j));
            // Points with equal x + y share a height, so crests lie along lines of constant x + y.
            v.z += sinf((v.x + v.y) * 0.01f + phase) * a;
            grid->setVertex(ccg(i, j), v);
        }
    }
}

Ref<CCAction> CCWaves3D::copy() const {
    // The copy starts with amplitudeRate 1 again, because the factory's initialiser resets it.
    return actionWithWaves(waves_, amplitude_, gridSize_, duration_);
}

// ---- CCFlipX3D, CCFlipY3D

Ref<CCFlipX3D> CCFlipX3D::actionWithDuration(ccTime duration) {
    auto action = platform::make<CCFlipX3D>();
    return action->initWithDuration(duration) ? action : nullptr;
}

bool CCFlipX3D::initWithDuration(ccTime duration) {
    return initWithSize(ccg(1, 1), duration);
}

bool CCFlipX3D::initWithSize(ccGridSize gridSize, ccTime duration) {
    // Other sizes throw rather than return false, so the exception reaches whoever called the
    // factory.
    if (gridSize != ccg(1, 1)) throw platform::Exception("FlipX3D", "Grid size must be (1,1)");
    return CCGrid3DAction::initWithSize(gridSize, duration);
}

void CCFlipX3D::update(ccTime t) {
    flip(t, &ccVertex3F::x);
}

void CCFlipX3D::flip(ccTime t, float ccVertex3F::*axis) {
    CCGrid3D* grid = targetGrid();
    if (!grid) return;
    // angle runs from 0 to π over the action. m = cos(angle/2) falls from 1 to 0, while mz =
    // sin(angle) peaks at t = 0.5.
    const float angle = kPi * t;
    const float mz = sinf(angle);
    const float m = cosf(angle * 0.5f);
    // The vertex at `side` (0 or 1 along the axis) and `k` across it.
    const bool alongX = axis == &ccVertex3F::x;
    auto at = [&](int side, int k) { return alongX ? ccg(side, k) : ccg(k, side); };

    // a0 is the far corner's coordinate on the flip axis and a1 the origin's. On an unmoved grid
    // a1 = 0 < a0, so the near side is 0 and a is the full width or height.
    const float a0 = grid->originalVertex(ccg(1, 1)).*axis;
    const float a1 = grid->originalVertex(ccg(0, 0)).*axis;
    // The edge nearer the origin and the one across from it.
    int nearSide = 0, farSide = 1;
    float a = a0;
    if (!(a1 < a0)) {
        nearSide = 1;
        farSide = 0;
        a = a1;
    }
    // d grows from 0 to a. Near-edge points are set to d and far-edge points pulled back by d, so
    // at t = 1 the two edges have swapped places. Example: a = 480 at t = 0.5 gives m ≈ 0.7071, d
    // ≈ 140.6 and dz = floor(480 / 4) = 120.
    const float d = (1 - m) * a;
    const float dz = fabsf(floorf(a * mz * 0.25f));
    for (int k = 0; k <= 1; ++k) {
        ccVertex3F v = grid->originalVertex(at(nearSide, k));
        v.*axis = d;
        // The near edge rises by dz while the far edge sinks by the same amount.
        v.z += dz;
        grid->setVertex(at(nearSide, k), v);
    }
    for (int k = 0; k <= 1; ++k) {
        ccVertex3F v = grid->originalVertex(at(farSide, k));
        v.*axis -= d;
        v.z -= dz;
        grid->setVertex(at(farSide, k), v);
    }
}

Ref<CCAction> CCFlipX3D::copy() const {
    return sizeCopy<CCFlipX3D>();
}

Ref<CCFlipY3D> CCFlipY3D::actionWithDuration(ccTime duration) {
    auto action = platform::make<CCFlipY3D>();
    return action->initWithDuration(duration) ? action : nullptr;
}

void CCFlipY3D::update(ccTime t) {
    // This is the same flip along y: at() swaps its arguments, so side picks j instead of i.
    flip(t, &ccVertex3F::y);
}

Ref<CCAction> CCFlipY3D::copy() const {
    return sizeCopy<CCFlipY3D>();
}

// ---- CCLens3D

Ref<CCLens3D> CCLens3D::actionWithPosition(CGPoint position, float radius, ccGridSize gridSize,
                                           ccTime duration) {
    return made(&CCLens3D::initWithPosition, position, radius, gridSize, duration);
}

bool CCLens3D::initWithPosition(CGPoint position, float radius, ccGridSize gridSize, ccTime duration) {
    if (!initWithSize(gridSize, duration)) return false;
    position_ = position;
    radius_ = radius;
    // lensEffect_ is the exponent of the bulge profile and also scales the height.
    lensEffect_ = 0.7f;
    needsCompute_ = true;
    return true;
}

void CCLens3D::startWithTarget(CCNode* target) {
    CCGrid3DAction::startWithTarget(target);
    // A start may bring a new, flat grid: the lens is drawn on it again.
    needsCompute_ = true;
}

void CCLens3D::setPosition(CGPoint position) {
    // An unchanged position keeps the last computed lens and skips a recompute.
    if (position == position_) return;
    position_ = position;
    needsCompute_ = true;
}

void CCLens3D::update(ccTime) {
    CCGrid3D* grid = targetGrid();
    // The lens is computed once per start or position change; later updates return here without
    // touching the grid.
    if (!grid || !needsCompute_) return;
    for (int i = 0; i <= gridSize_.x; ++i) {
        for (int j = 0; j <= gridSize_.y; ++j) {
            ccVertex3F v = grid->originalVertex(ccg(i, j));
            CGPoint toward = ccpSub(position_, ccp(v.x, v.y));
            float d = ccpLength(toward);
            if (d < radius_) {
                // p = (r − d)/r falls from 1 at the centre to 0 at the rim, and n = p^0.7 · r.
                // Example: r = 100 and d = 50 give p = 0.5, n ≈ 61.6, and a rise in z of about
                // 43.1.
                float p = (radius_ - d) / radius_;
                if (p == 0) p = 0.001f;
                float n = expf(logf(p) * lensEffect_) * radius_;
                // At the exact centre the zero vector is not normalised, so that point keeps its
                // original height.
                if (d > 0) {
                    CGPoint offset = ccpMult(ccpNormalize(toward), n);
                    // offset has length n, so this adds n · lensEffect_ to z.
                    v.z += ccpLength(offset) * lensEffect_;
                }
            }
            // Points outside the radius are also written back as originals, which clears a lens
            // drawn at an earlier position.
            grid->setVertex(ccg(i, j), v);
        }
    }
    needsCompute_ = false;
}

Ref<CCAction> CCLens3D::copy() const {
    return actionWithPosition(position_, radius_, gridSize_, duration_);
}

// ---- CCRipple3D

Ref<CCRipple3D> CCRipple3D::actionWithPosition(CGPoint position, float radius, int waves, float amplitude,
                                               ccGridSize gridSize, ccTime duration) {
    return made(&CCRipple3D::initWithPosition, position, radius, waves, amplitude, gridSize, duration);
}

bool CCRipple3D::initWithPosition(CGPoint position, float radius, int waves, float amplitude,
                                  ccGridSize gridSize, ccTime duration) {
    if (!initWithSize(gridSize, duration)) return false;
    position_ = position;
    radius_ = radius;
    waves_ = waves;
    amplitude_ = amplitude;
    amplitudeRate_ = 1;
    return true;
}

void CCRipple3D::update(ccTime t) {
    CCGrid3D* grid = targetGrid();
    if (!grid) return;
    const float a = amplitude_ * amplitudeRate_;
    const float phase = waves_ * t * kTwoPi;
    for (int i = 0; i <= gridSize_.x; ++i) {
        for (int j = 0; j <= gridSize_.y; ++j) {
            ccVertex3F v = grid->originalVertex(ccg(i, j));
            float d = ccpLength(ccpSub(position_, ccp(v.x, v.y)));
            if (d < radius_) {
                float e = radius_ - d;
                // The fade is squared: full amplitude at the centre, a quarter at half the radius
                // (r = 100, d = 50 gives 0.25), and none at the rim.
                float fade = e / radius_;
                // Height depends on distance from the centre through e, so points at equal
                // distance move together as rings.
                v.z += sinf(e * 0.1f + phase) * a * (fade * fade);
            }
            grid->setVertex(ccg(i, j), v);
        }
    }
}

Ref<CCAction> CCRipple3D::copy() const {
    return actionWithPosition(position_, radius_, waves_, amplitude_, gridSize_, duration_);
}

// ---- CCShaky3D

Ref<CCShaky3D> CCShaky3D::actionWithRange(int range, bool shakeZ, ccGridSize gridSize, ccTime duration) {
    return made(&CCShaky3D::initWithRange, range, shakeZ, gridSize, duration);
}

bool CCShaky3D::initWithRange(int range, bool shakeZ, ccGridSize gridSize, ccTime duration) {
    // The jitter is a remainder by twice the range.
    PLATFORM_ASSERT(range >= 1 && range <= INT_MAX / 2, "Shaky3D: range must be between 1 and %d",
                    INT_MAX / 2);
    if (!initWithSize(gridSize, duration)) return false;
    randrange_ = range;
    shakeZ_ = shakeZ;
    return true;
}

void CCShaky3D::update(ccTime) {
    CCGrid3D* grid = targetGrid();
    if (!grid) return;
    // rand() % span − range lies in [−range, range − 1]: range 3 gives span 6 and offsets from −3
    // to 2.
    const int span = randrange_ * 2;
    for (int i = 0; i <= gridSize_.x; ++i) {
        for (int j = 0; j <= gridSize_.y; ++j) {
            ccVertex3F v = grid->originalVertex(ccg(i, j));
            // Each coordinate draws its own rand(), and every update starts again from the
            // original, so the shake never drifts.
            v.x += static_cast<float>(rand() % span - randrange_);
            v.y += static_cast<float>(rand() % span - randrange_);
            if (shakeZ_) v.z += static_cast<float>(rand() % span - randrange_);
            grid->setVertex(ccg(i, j), v);
        }
    }
}

Ref<CCAction> CCShaky3D::copy() const {
    return actionWithRange(randrange_, shakeZ_, gridSize_, duration_);
}

// ---- CCLiquid

Ref<CCLiquid> CCLiquid::actionWithWaves(int waves, float amplitude, ccGridSize gridSize, ccTime duration) {
    return made(&CCLiquid::initWithWaves, waves, amplitude, gridSize, duration);
}

bool CCLiquid::initWithWaves(int waves, float amplitude, ccGridSize gridSize, ccTime duration) {
    if (!initWithSize(gridSize, duration)) return false;
    waves_ = waves;
    amplitude_ = amplitude;
    amplitudeRate_ = 1;
    return true;
}

void CCLiquid::update(ccTime t) {
    CCGrid3D* grid = targetGrid();
    if (!grid) return;
    const float a = amplitude_ * amplitudeRate_;
    const float phase = waves_ * t * kTwoPi;
    // The border points stay, so the picture keeps its frame.
    for (int i = 1; i < gridSize_.x; ++i) {
        for (int j = 1; j < gridSize_.y; ++j) {
            ccVertex3F v = grid->originalVertex(ccg(i, j));
            // Points that share an original x shift x by the same amount, and likewise for y, so
            // grid lines stay straight while their spacing changes.
            v.x += sinf(v.x * 0.01f + phase) * a;
            v.y += sinf(v.y * 0.01f + phase) * a;
            grid->setVertex(ccg(i, j), v);
        }
    }
}

Ref<CCAction> CCLiquid::copy() const {
    return actionWithWaves(waves_, amplitude_, gridSize_, duration_);
}

// ---- CCWaves

Ref<CCWaves> CCWaves::actionWithWaves(int waves, float amplitude, bool horizontal, bool vertical,
                                      ccGridSize gridSize, ccTime duration) {
    return made(&CCWaves::initWithWaves, waves, amplitude, horizontal, vertical, gridSize, duration);
}

bool CCWaves::initWithWaves(int waves, float amplitude, bool horizontal, bool vertical, ccGridSize gridSize,
                            ccTime duration) {
    if (!initWithSize(gridSize, duration)) return false;
    waves_ = waves;
    amplitude_ = amplitude;
    amplitudeRate_ = 1;
    horizontal_ = horizontal;
    vertical_ = vertical;
    return true;
}

void CCWaves::update(ccTime t) {
    CCGrid3D* grid = targetGrid();
    if (!grid) return;
    const float a = amplitude_ * amplitudeRate_;
    const float phase = waves_ * t * kTwoPi;
    for (int i = 0; i <= gridSize_.x; ++i) {
        for (int j = 0; j <= gridSize_.y; ++j) {
            ccVertex3F v = grid->originalVertex(ccg(i, j));
            // The vertical flag moves x by a sine of y, so vertical lines become wavy; the
            // horizontal flag moves y by a sine of x.
            if (vertical_) v.x += sinf(v.y * 0.01f + phase) * a;
            if (horizontal_) v.y += sinf(v.x * 0.01f + phase) * a;
            grid->setVertex(ccg(i, j), v);
        }
    }
}

Ref<CCAction> CCWaves::copy() const {
    return actionWithWaves(waves_, amplitude_, horizontal_, vertical_, gridSize_, duration_);
}

// ---- CCTwirl

Ref<CCTwirl> CCTwirl::actionWithPosition(CGPoint position, int twirls, float amplitude, ccGridSize gridSize,
                                         ccTime duration) {
    return made(&CCTwirl::initWithPosition, position, twirls, amplitude, gridSize, duration);
}

bool CCTwirl::initWithPosition(CGPoint position, int twirls, float amplitude, ccGridSize gridSize,
                               ccTime duration) {
    if (!initWithSize(gridSize, duration)) return false;
    setPosition(position);
    twirls_ = twirls;
    amplitude_ = amplitude;
    amplitudeRate_ = 1;
    return true;
}

void CCTwirl::update(ccTime t) {
    CCGrid3D* grid = targetGrid();
    if (!grid) return;
    const CGPoint c = position_;
    const float a = amplitude_ * amplitudeRate_;
    // turn swings between −1 and 1, through `twirls` whole cycles over the action, and sets the
    // direction and strength of the rotation.
    const float turn = cosf(1.5707964f + twirls_ * t * kTwoPi);
    for (int i = 0; i <= gridSize_.x; ++i) {
        for (int j = 0; j <= gridSize_.y; ++j) {
            ccVertex3F v = grid->originalVertex(ccg(i, j));
            // Distance is counted in grid cells from the grid's middle, not in pixels from
            // position_. On a 10 × 10 grid, point (0, 0) is about 7.07 cells out, so the outer
            // points twist most and the middle point not at all.
            float dx = i - gridSize_.x * 0.5f, dy = j - gridSize_.y * 0.5f;
            float angle = sqrtf(dx * dx + dy * dy) * turn * (a * 0.1f);
            float cosA = cosf(angle), sinA = sinf(angle);
            // This rotates the vertex about position_ by angle, clockwise for positive angles in
            // y-up coordinates.
            float x = c.x + cosA * (v.x - c.x) + sinA * (v.y - c.y);
            float y = c.y + cosA * (v.y - c.y) - sinA * (v.x - c.x);
            v.x = x;
            v.y = y;
            grid->setVertex(ccg(i, j), v);
        }
    }
}

Ref<CCAction> CCTwirl::copy() const {
    // The copy starts with amplitudeRate 1 again, because the factory's initialiser resets it.
    return actionWithPosition(position_, twirls_, amplitude_, gridSize_, duration_);
}
