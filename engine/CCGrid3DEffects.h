// The 3D grid effects: grid actions on a CCGrid3D whose every update recomputes the grid's vertices from
// their original positions (neighbouring cells share vertices, so the picture bends). Those with an
// amplitude take the rate of an amplitude action (CCGridAction.h) through setAmplitudeRate; reading the
// rate back goes through amplitudeRate().
//
// Copies keep the construction arguments; amplitudeRate and the lens effect start again at their defaults.
// Units: positions, radii and amplitudes in window pixels, the grid's own coordinates whatever node carries
// it; waves and twirls are counts over the duration; durations in seconds. Main thread only.
#pragma once

#include "engine/CCGridAction.h"
#include "engine/ccTypes.h"

// Waves running diagonally across the picture, in z.
class CCWaves3D : public CCGrid3DAction {
public:
    static platform::Ref<CCWaves3D> actionWithWaves(int waves, float amplitude, ccGridSize gridSize,
                                                    ccTime duration);
    bool initWithWaves(int waves, float amplitude, ccGridSize gridSize, ccTime duration);
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

    float amplitude() const { return amplitude_; }
    void setAmplitude(float amplitude) { amplitude_ = amplitude; }
    // 1 after init.
    float amplitudeRate() const { return amplitudeRate_; }
    void setAmplitudeRate(float amplitudeRate) override { amplitudeRate_ = amplitudeRate; }

private:
    int waves_ = 0;
    float amplitude_ = 0;
    float amplitudeRate_ = 1;
};

// The picture turns over about its vertical middle: at the end it shows mirrored left to right. The grid is
// always 1 × 1.
class CCFlipX3D : public CCGrid3DAction {
public:
    static platform::Ref<CCFlipX3D> actionWithDuration(ccTime duration);
    bool initWithDuration(ccTime duration);
    // Raises "FlipX3D" / "Grid size must be (1,1)" for any other grid size.
    bool initWithSize(ccGridSize gridSize, ccTime duration);
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

protected:
    // Turns the picture over along `axis` (x: about its vertical middle, y: about its horizontal one).
    void flip(ccTime t, float ccVertex3F::*axis);
};

// The picture turns over about its horizontal middle.
class CCFlipY3D : public CCFlipX3D {
public:
    static platform::Ref<CCFlipY3D> actionWithDuration(ccTime duration);
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;
};

// A lens bulging the picture towards the viewer inside a circle. The lens is computed at the first update
// after a start and after the position moved; the updates in between leave the grid as it is.
class CCLens3D : public CCGrid3DAction {
public:
    static platform::Ref<CCLens3D> actionWithPosition(CGPoint position, float radius, ccGridSize gridSize,
                                                      ccTime duration);
    bool initWithPosition(CGPoint position, float radius, ccGridSize gridSize, ccTime duration);
    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

    CGPoint position() const { return position_; }
    // A new position makes the next update compute the lens again.
    void setPosition(CGPoint position);
    // 0.7 after init; takes effect at the next computation.
    float lensEffect() const { return lensEffect_; }
    void setLensEffect(float lensEffect) { lensEffect_ = lensEffect; }

private:
    CGPoint position_{};
    float radius_ = 0;
    float lensEffect_ = 0.7f;
    bool needsCompute_ = true;
};

// Circular waves in z around a point, fading out at the radius.
class CCRipple3D : public CCGrid3DAction {
public:
    static platform::Ref<CCRipple3D> actionWithPosition(CGPoint position, float radius, int waves,
                                                        float amplitude, ccGridSize gridSize,
                                                        ccTime duration);
    bool initWithPosition(CGPoint position, float radius, int waves, float amplitude, ccGridSize gridSize,
                          ccTime duration);
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

    CGPoint position() const { return position_; }
    void setPosition(CGPoint position) { position_ = position; }
    float amplitude() const { return amplitude_; }
    void setAmplitude(float amplitude) { amplitude_ = amplitude; }
    float amplitudeRate() const { return amplitudeRate_; }
    void setAmplitudeRate(float amplitudeRate) override { amplitudeRate_ = amplitudeRate; }

private:
    CGPoint position_{};
    float radius_ = 0;
    int waves_ = 0;
    float amplitude_ = 0;
    float amplitudeRate_ = 1;
};

// Every vertex jumps by a random whole number of pixels in −range ... range − 1 on each update, from the C
// library's rand() (x, y, and z too when asked).
class CCShaky3D : public CCGrid3DAction {
public:
    // Asserts 1 ≤ range ≤ INT_MAX / 2.
    static platform::Ref<CCShaky3D> actionWithRange(int range, bool shakeZ, ccGridSize gridSize,
                                                    ccTime duration);
    bool initWithRange(int range, bool shakeZ, ccGridSize gridSize, ccTime duration);
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

private:
    int randrange_ = 0;
    bool shakeZ_ = false;
};

// The inner points sway in x and y like the picture were seen through water; the border stays.
class CCLiquid : public CCGrid3DAction {
public:
    static platform::Ref<CCLiquid> actionWithWaves(int waves, float amplitude, ccGridSize gridSize,
                                                   ccTime duration);
    bool initWithWaves(int waves, float amplitude, ccGridSize gridSize, ccTime duration);
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

    float amplitude() const { return amplitude_; }
    void setAmplitude(float amplitude) { amplitude_ = amplitude; }
    float amplitudeRate() const { return amplitudeRate_; }
    void setAmplitudeRate(float amplitudeRate) override { amplitudeRate_ = amplitudeRate; }

private:
    int waves_ = 0;
    float amplitude_ = 0;
    float amplitudeRate_ = 1;
};

// Waves in the picture's plane: `vertical` sways x along y, then `horizontal` sways y along the new x.
class CCWaves : public CCGrid3DAction {
public:
    static platform::Ref<CCWaves> actionWithWaves(int waves, float amplitude, bool horizontal, bool vertical,
                                                  ccGridSize gridSize, ccTime duration);
    bool initWithWaves(int waves, float amplitude, bool horizontal, bool vertical, ccGridSize gridSize,
                       ccTime duration);
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

    float amplitude() const { return amplitude_; }
    void setAmplitude(float amplitude) { amplitude_ = amplitude; }
    float amplitudeRate() const { return amplitudeRate_; }
    void setAmplitudeRate(float amplitudeRate) override { amplitudeRate_ = amplitudeRate; }

private:
    int waves_ = 0;
    float amplitude_ = 0;
    float amplitudeRate_ = 1;
    bool vertical_ = false;
    bool horizontal_ = false;
};

// The picture twists about a point, more the farther a grid point is from the grid's centre.
class CCTwirl : public CCGrid3DAction {
public:
    static platform::Ref<CCTwirl> actionWithPosition(CGPoint position, int twirls, float amplitude,
                                                     ccGridSize gridSize, ccTime duration);
    bool initWithPosition(CGPoint position, int twirls, float amplitude, ccGridSize gridSize,
                          ccTime duration);
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

    CGPoint position() const { return position_; }
    void setPosition(CGPoint position) { position_ = position; }
    float amplitude() const { return amplitude_; }
    void setAmplitude(float amplitude) { amplitude_ = amplitude; }
    float amplitudeRate() const { return amplitudeRate_; }
    void setAmplitudeRate(float amplitudeRate) override { amplitudeRate_ = amplitudeRate; }

private:
    CGPoint position_{};
    int twirls_ = 0;
    float amplitude_ = 0;
    float amplitudeRate_ = 1;
};
