// The tiled grid effects: grid actions on a CCTiledGrid3D whose every update computes each tile's corners
// from the tile's original place: they shake, shatter, shuffle, fade out, switch off, wave, jump or split
// the picture of a node. The engine's tile transitions are built on the fades, the switching off and the
// splits.
//
// Random numbers come from the C library's rand(). The shuffling effects (CCShuffleTiles, CCTurnOffTiles)
// reseed it with their seed at each start, unless the seed is −1; the shaking ones use it as they find it.
//
// Copies keep the construction arguments; what a start or an update builds is not copied. Units: grid
// sizes and tile positions in cells; ranges, amplitudes and offsets in pixels; durations in seconds. Main
// thread only.
#pragma once

#include <vector>

#include "engine/CCGridAction.h"
#include "engine/ccTypes.h"

// Every corner of every tile jumps by a random whole number of pixels in −range ... range − 1 on each
// update (x, y, and z too when asked).
class CCShakyTiles3D : public CCTiledGrid3DAction {
public:
    // Asserts 1 ≤ range ≤ INT_MAX / 2.
    static platform::Ref<CCShakyTiles3D> actionWithRange(int range, bool shakeZ, ccGridSize gridSize,
                                                         ccTime duration);
    bool initWithRange(int range, bool shakeZ, ccGridSize gridSize, ccTime duration);
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

private:
    int randrange_ = 0;
    bool shakeZ_ = false;
};

// The tiles jump apart once, at the first update this object ever makes, and stay there: a restart of the
// same object changes nothing more (a copy shatters again).
class CCShatteredTiles3D : public CCTiledGrid3DAction {
public:
    // Asserts 1 ≤ range ≤ INT_MAX / 2.
    static platform::Ref<CCShatteredTiles3D> actionWithRange(int range, bool shatterZ, ccGridSize gridSize,
                                                             ccTime duration);
    bool initWithRange(int range, bool shatterZ, ccGridSize gridSize, ccTime duration);
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

private:
    int randrange_ = 0;
    bool once_ = false;
    bool shatterZ_ = false;
};

// Every tile slides to the cell of a random permutation.
class CCShuffleTiles : public CCTiledGrid3DAction {
public:
    // Where a tile is, where it came from and how far it goes, in cells.
    struct Tile {
        CGPoint position;
        CGPoint startPosition;
        ccGridSize delta;
    };

    // `seed` −1 leaves the C generator as it is.
    static platform::Ref<CCShuffleTiles> actionWithSeed(int seed, ccGridSize gridSize, ccTime duration);
    bool initWithSeed(int seed, ccGridSize gridSize, ccTime duration);
    // Reseeds (unless −1) and draws the permutation.
    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

    // Shuffles the first `count` entries in place with rand().
    static void shuffle(int* array, int count);
    // The offset in cells from `pos` to the cell its tile goes to.
    ccGridSize getDelta(ccGridSize pos) const;
    // Moves the tile of `pos` by the record's position (in cells, truncated to whole pixels).
    void placeTile(ccGridSize pos, const Tile& tile);

    int seed() const { return seed_; }
    // Cell indices (i·rows + j) in their new order; empty before the first start.
    const std::vector<int>& tilesOrder() const { return tilesOrder_; }
    const std::vector<Tile>& tiles() const { return tiles_; }

private:
    int seed_ = 0;
    int tilesCount_ = 0;
    std::vector<int> tilesOrder_;
    std::vector<Tile> tiles_;
};

// Tiles shrink to nothing from the bottom-left corner towards the top right.
class CCFadeOutTRTiles : public CCTiledGrid3DAction {
public:
    static platform::Ref<CCFadeOutTRTiles> actionWithSize(ccGridSize gridSize, ccTime duration);
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

    // How much of the tile at `pos` shows at progress t: 0 switched off, 1 or more whole, shrunk between.
    virtual float testFunc(ccGridSize pos, ccTime t) const;
    void turnOnTile(ccGridSize pos);
    void turnOffTile(ccGridSize pos);
    // The tile at `pos` shrunk towards its centre to `distance` of its size.
    virtual void transformTile(ccGridSize pos, float distance);
};

// Tiles shrink from the top-right corner towards the bottom left.
class CCFadeOutBLTiles : public CCFadeOutTRTiles {
public:
    static platform::Ref<CCFadeOutBLTiles> actionWithSize(ccGridSize gridSize, ccTime duration);
    float testFunc(ccGridSize pos, ccTime t) const override;
    platform::Ref<CCAction> copy() const override;
};

// Rows flatten from the bottom upwards.
class CCFadeOutUpTiles : public CCFadeOutTRTiles {
public:
    static platform::Ref<CCFadeOutUpTiles> actionWithSize(ccGridSize gridSize, ccTime duration);
    float testFunc(ccGridSize pos, ccTime t) const override;
    // Shrinks the height only.
    void transformTile(ccGridSize pos, float distance) override;
    platform::Ref<CCAction> copy() const override;
};

// Rows flatten from the top downwards; the bottom row stays.
class CCFadeOutDownTiles : public CCFadeOutUpTiles {
public:
    static platform::Ref<CCFadeOutDownTiles> actionWithSize(ccGridSize gridSize, ccTime duration);
    float testFunc(ccGridSize pos, ccTime t) const override;
    platform::Ref<CCAction> copy() const override;
};

// Tiles switch off one by one in a random order; at the end all are off.
class CCTurnOffTiles : public CCTiledGrid3DAction {
public:
    // Seed 0.
    static platform::Ref<CCTurnOffTiles> actionWithSize(ccGridSize gridSize, ccTime duration);
    // `seed` −1 leaves the C generator as it is.
    static platform::Ref<CCTurnOffTiles> actionWithSeed(int seed, ccGridSize gridSize, ccTime duration);
    bool initWithSeed(int seed, ccGridSize gridSize, ccTime duration);
    // Reseeds (unless −1) and draws the order.
    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

    // Shuffles the first `count` entries in place with rand().
    static void shuffle(int* array, int count);
    void turnOnTile(ccGridSize pos);
    void turnOffTile(ccGridSize pos);

    int seed() const { return seed_; }
    // Cell indices (i·rows + j) in the order they switch off; empty before the first start.
    const std::vector<int>& tilesOrder() const { return tilesOrder_; }

private:
    int seed_ = 0;
    int tilesCount_ = 0;
    std::vector<int> tilesOrder_;
};

// Tiles rise and sink in z along diagonal waves, each tile flat.
class CCWavesTiles3D : public CCTiledGrid3DAction {
public:
    static platform::Ref<CCWavesTiles3D> actionWithWaves(int waves, float amplitude, ccGridSize gridSize,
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

// Tiles jump in z in a checkerboard, the two colours of cells in opposite phase.
class CCJumpTiles3D : public CCTiledGrid3DAction {
public:
    static platform::Ref<CCJumpTiles3D> actionWithJumps(int jumps, float amplitude, ccGridSize gridSize,
                                                        ccTime duration);
    bool initWithJumps(int jumps, float amplitude, ccGridSize gridSize, ccTime duration);
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

    float amplitude() const { return amplitude_; }
    void setAmplitude(float amplitude) { amplitude_ = amplitude; }
    float amplitudeRate() const { return amplitudeRate_; }
    void setAmplitudeRate(float amplitudeRate) override { amplitudeRate_ = amplitudeRate; }

private:
    int jumps_ = 0;
    float amplitude_ = 0;
    float amplitudeRate_ = 1;
};

// The picture cut into rows that slide out sideways, even rows to the left and odd rows to the right, by
// the window's width at the end.
class CCSplitRows : public CCTiledGrid3DAction {
public:
    // A grid of 1 × rows.
    static platform::Ref<CCSplitRows> actionWithRows(int rows, ccTime duration);
    bool initWithRows(int rows, ccTime duration);
    // Takes the window's size.
    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

private:
    int rows_ = 0;
    CGSize winSize_{};
};

// The picture cut into columns that slide out, even columns down and odd columns up, by the window's height
// at the end.
class CCSplitCols : public CCTiledGrid3DAction {
public:
    // A grid of cols × 1.
    static platform::Ref<CCSplitCols> actionWithCols(int cols, ccTime duration);
    bool initWithCols(int cols, ccTime duration);
    // Takes the window's size.
    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

private:
    int cols_ = 0;
    CGSize winSize_{};
};
