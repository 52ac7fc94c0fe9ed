/*
 * Implements the tiled grid effects as CCTiledGrid3DAction subclasses. Each factory makes the
 * object through the made helper and its initialiser. startWithTarget, where it is overridden,
 * prepares state for one run, such as a shuffled cell order or the window size. update(t) rebuilds
 * tiles from the grid's originalTile and stores them with setTile, so an update does not build on
 * the last. Every update returns early when targetGrid() gives null. The shaking and shuffling
 * helpers share the C library's rand() state, which CCShuffleTiles and CCTurnOffTiles reseed at
 * start. Cells are indexed i·rows + j, with i the column and j the row.
 */
#include "engine/CCTiledGridEffects.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <utility>

#include "engine/CCDirector.h"
#include "engine/CCNode.h"
#include "engine/Support/CGPointExtension.h"

using platform::Ref;

namespace {

// Single precision, as the effects compute.
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

// A new T through one of its initialisers; null when that fails.
template <class T, class... Params, class... Args> Ref<T> made(bool (T::*init)(Params...), Args... args) {
    // The object is made first and the member initialiser is called on it, so each factory is one
    // line and a failed init gives null.
    auto action = platform::make<T>();
    return (action.get()->*init)(args...) ? action : nullptr;
}

// A random whole number in −range ... range − 1.
float jitter(int range) {
    // E.g. range 3 gives rand() % 6 − 3, one of −3 ... 2; range must be at least 1 or the
    // remainder divides by zero.
    return static_cast<float>(rand() % (range * 2) - range);
}

// The corners in the order the shaking effects draw for them.
void shakeTile(ccQuad3& q, int range, bool withZ) {
    // One rand() call per coordinate in this fixed order, so a given generator state always shakes
    // a grid the same way.
    q.bl.x += jitter(range);
    q.br.x += jitter(range);
    q.tl.x += jitter(range);
    q.tr.x += jitter(range);
    q.bl.y += jitter(range);
    q.br.y += jitter(range);
    q.tl.y += jitter(range);
    q.tr.y += jitter(range);
    if (withZ) {
        q.bl.z += jitter(range);
        q.br.z += jitter(range);
        q.tl.z += jitter(range);
        q.tr.z += jitter(range);
    }
}

void shakeGrid(CCTiledGrid3D* grid, int range, bool withZ) {
    const ccGridSize size = grid->gridSize();
    for (int i = 0; i < size.x; ++i) {
        for (int j = 0; j < size.y; ++j) {
            // Shaking starts from the original tile, so offsets never add up over updates; each
            // update is a fresh jitter around the rest place.
            ccQuad3 coords = grid->originalTile(ccg(i, j));
            shakeTile(coords, range, withZ);
            grid->setTile(ccg(i, j), coords);
        }
    }
}

void assertRange(int range) {
    // The jitter is a remainder by twice the range.
    PLATFORM_ASSERT(range >= 1 && range <= INT_MAX / 2, "Tiles: range must be between 1 and %d", INT_MAX / 2);
}

// 0, 1, ... count − 1, shuffled with rand().
std::vector<int> shuffledOrder(int count) {
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // The permutation depends on the rand() state at this call, which the callers may have just
    // reseeded.
    CCShuffleTiles::shuffle(order.data(), count);
    return order;
}

void addToZ(ccQuad3& q, float dz) {
    q.bl.z += dz;
    q.br.z += dz;
    q.tl.z += dz;
    q.tr.z += dz;
}

} // namespace

// ---- CCShakyTiles3D

Ref<CCShakyTiles3D> CCShakyTiles3D::actionWithRange(int range, bool shakeZ, ccGridSize gridSize,
                                                    ccTime duration) {
    // The header's arguments are passed straight to the initialiser through made.
    return made(&CCShakyTiles3D::initWithRange, range, shakeZ, gridSize, duration);
}

bool CCShakyTiles3D::initWithRange(int range, bool shakeZ, ccGridSize gridSize, ccTime duration) {
    assertRange(range);
    // The range is checked before the base init, so a bad range asserts even when the grid init
    // would fail.
    if (!initWithSize(gridSize, duration)) return false;
    randrange_ = range;
    shakeZ_ = shakeZ;
    return true;
}

void CCShakyTiles3D::update(ccTime) {
    // Called on every update, so the tiles keep trembling for the whole duration, whatever the
    // progress t.
    if (CCTiledGrid3D* grid = targetGrid()) shakeGrid(grid, randrange_, shakeZ_);
}

Ref<CCAction> CCShakyTiles3D::copy() const {
    return actionWithRange(randrange_, shakeZ_, gridSize_, duration_);
}

// ---- CCShatteredTiles3D

Ref<CCShatteredTiles3D> CCShatteredTiles3D::actionWithRange(int range, bool shatterZ, ccGridSize gridSize,
                                                            ccTime duration) {
    return made(&CCShatteredTiles3D::initWithRange, range, shatterZ, gridSize, duration);
}

bool CCShatteredTiles3D::initWithRange(int range, bool shatterZ, ccGridSize gridSize, ccTime duration) {
    assertRange(range);
    if (!initWithSize(gridSize, duration)) return false;
    randrange_ = range;
    // once_ is reset only here, so a restart of the same object does not shatter again.
    once_ = false;
    shatterZ_ = shatterZ;
    return true;
}

void CCShatteredTiles3D::update(ccTime) {
    // The tiles stay where the first shake left them; later updates leave the grid untouched.
    if (once_) return;
    CCTiledGrid3D* grid = targetGrid();
    if (!grid) return;
    shakeGrid(grid, randrange_, shatterZ_);
    // Set only after a grid was shaken, so an update with no grid does not use up the shatter.
    once_ = true;
}

Ref<CCAction> CCShatteredTiles3D::copy() const {
    return actionWithRange(randrange_, shatterZ_, gridSize_, duration_);
}

// ---- CCShuffleTiles

Ref<CCShuffleTiles> CCShuffleTiles::actionWithSeed(int seed, ccGridSize gridSize, ccTime duration) {
    return made(&CCShuffleTiles::initWithSeed, seed, gridSize, duration);
}

bool CCShuffleTiles::initWithSeed(int seed, ccGridSize gridSize, ccTime duration) {
    if (!initWithSize(gridSize, duration)) return false;
    seed_ = seed;
    tilesOrder_.clear();
    tiles_.clear();
    return true;
}

void CCShuffleTiles::shuffle(int* array, int count) {
    for (int k = count - 1; k >= 0; --k) {
        // m is in 0 ... k, so every position can swap with itself or one below it; a count of 0 or
        // less does nothing.
        int m = rand() % (k + 1);
        std::swap(array[k], array[m]);
    }
}

ccGridSize CCShuffleTiles::getDelta(ccGridSize pos) const {
    // The cell's entry in the permutation names its destination. On a 3 × 2 grid (2 rows), pos (1,
    // 0) reads index 2; a value of 5 means cell (2, 1), a delta of (1, 1).
    int v = tilesOrder_[static_cast<size_t>(pos.x) * gridSize_.y + pos.y];
    return ccg(v / gridSize_.y - pos.x, v % gridSize_.y - pos.y);
}

void CCShuffleTiles::startWithTarget(CCNode* target) {
    CCTiledGrid3DAction::startWithTarget(target);
    // Reseeding at each start makes every run of the same seed draw the same permutation.
    if (seed_ != -1) srand(static_cast<unsigned>(seed_));
    tilesCount_ = gridSize_.x * gridSize_.y;
    tilesOrder_ = shuffledOrder(tilesCount_);
    tiles_.clear();
    tiles_.reserve(static_cast<size_t>(tilesCount_));
    for (int i = 0; i < gridSize_.x; ++i) {
        for (int j = 0; j < gridSize_.y; ++j) {
            CGPoint start = ccp(static_cast<float>(i), static_cast<float>(j));
            // tiles_ is filled column by column; update walks the grid in the same order and reads
            // tiles_ by a running index, so the two loops must stay alike.
            tiles_.push_back(Tile{start, start, getDelta(ccg(i, j))});
        }
    }
}

void CCShuffleTiles::placeTile(ccGridSize pos, const Tile& tile) {
    CCTiledGrid3D* grid = targetGrid();
    if (!grid) return;
    ccQuad3 coords = grid->originalTile(pos);
    CGPoint step = grid->step();
    // Whole pixels, truncated toward zero.
    float dx = static_cast<float>(static_cast<int>(tile.position.x * step.x));
    float dy = static_cast<float>(static_cast<int>(tile.position.y * step.y));
    // All four corners move by the same offset, so the tile slides without changing shape.
    for (ccVertex3F* corner : {&coords.bl, &coords.br, &coords.tl, &coords.tr}) {
        corner->x += dx;
        corner->y += dy;
    }
    grid->setTile(pos, coords);
}

void CCShuffleTiles::update(ccTime t) {
    if (!targetGrid()) return;
    size_t k = 0;
    for (int i = 0; i < gridSize_.x; ++i) {
        for (int j = 0; j < gridSize_.y; ++j, ++k) {
            Tile& tile = tiles_[k];
            // Linear in t: at t = 1 each tile sits exactly on its destination cell.
            tile.position = ccp(tile.delta.x * t, tile.delta.y * t);
            placeTile(ccg(i, j), tile);
        }
    }
}

Ref<CCAction> CCShuffleTiles::copy() const {
    return actionWithSeed(seed_, gridSize_, duration_);
}

// ---- CCFadeOutTRTiles and family

Ref<CCFadeOutTRTiles> CCFadeOutTRTiles::actionWithSize(ccGridSize gridSize, ccTime duration) {
    return actionOf<CCFadeOutTRTiles>(gridSize, duration);
}

float CCFadeOutTRTiles::testFunc(ccGridSize pos, ccTime t) const {
    // At t = 0, n is 0, so every tile is whole and nothing divides by zero.
    float n = gridSize_.x * t + gridSize_.y * t;
    if (n == 0) return 1;
    // The sixth power sharpens the edge. On a 4 × 4 grid at t = 0.5, n is 4: tile (1, 1) gives (2
    // / 4)^6 ≈ 0.016, tile (3, 3) gives (6 / 4)^6 ≈ 11 (whole), and tile (0, 0) gives 0 (off).
    return powf(static_cast<float>(pos.x + pos.y) / n, 6);
}

void CCFadeOutTRTiles::turnOnTile(ccGridSize pos) {
    setTile(pos, originalTile(pos));
}

void CCFadeOutTRTiles::turnOffTile(ccGridSize pos) {
    // An all-zero quad collapses the tile to a point, so nothing of it is drawn.
    setTile(pos, ccQuad3{});
}

void CCFadeOutTRTiles::transformTile(ccGridSize pos, float distance) {
    ccQuad3 coords = originalTile(pos);
    CGPoint step = targetGrid()->step();
    // Each corner moves towards the centre by half a step times (1 − distance), so the tile keeps
    // distance of its width and height; at 0.25 each side moves in by 0.375 of a step.
    const float k = 1 - distance;
    coords.bl.x += step.x / 2 * k;
    coords.bl.y += step.y / 2 * k;
    coords.br.x -= step.x / 2 * k;
    coords.br.y += step.y / 2 * k;
    coords.tl.x += step.x / 2 * k;
    coords.tl.y -= step.y / 2 * k;
    coords.tr.x -= step.x / 2 * k;
    coords.tr.y -= step.y / 2 * k;
    setTile(pos, coords);
}

void CCFadeOutTRTiles::update(ccTime t) {
    if (!targetGrid()) return;
    for (int i = 0; i < gridSize_.x; ++i) {
        for (int j = 0; j < gridSize_.y; ++j) {
            float distance = testFunc(ccg(i, j), t);
            // Exactly 0 switches the tile off, below 1 shrinks it, and 1 or more shows the whole
            // tile.
            if (distance == 0)
                turnOffTile(ccg(i, j));
            else if (distance < 1)
                transformTile(ccg(i, j), distance);
            else
                turnOnTile(ccg(i, j));
        }
    }
}

Ref<CCAction> CCFadeOutTRTiles::copy() const {
    return sizeCopy<CCFadeOutTRTiles>();
}

Ref<CCFadeOutBLTiles> CCFadeOutBLTiles::actionWithSize(ccGridSize gridSize, ccTime duration) {
    return actionOf<CCFadeOutBLTiles>(gridSize, duration);
}

float CCFadeOutBLTiles::testFunc(ccGridSize pos, ccTime t) const {
    // The bottom-left tile (0, 0) always stays whole.
    if (pos.x + pos.y == 0) return 1;
    float n = gridSize_.x * (1 - t) + gridSize_.y * (1 - t);
    // On a 4 × 4 grid at t = 0.5, n is 4: tile (3, 3) gives (4 / 6)^6 ≈ 0.09, tile (1, 1) gives 64
    // (whole); at t = 1 every tile but (0, 0) gets 0 and switches off.
    return powf(n / static_cast<float>(pos.x + pos.y), 6);
}

Ref<CCAction> CCFadeOutBLTiles::copy() const {
    return sizeCopy<CCFadeOutBLTiles>();
}

Ref<CCFadeOutUpTiles> CCFadeOutUpTiles::actionWithSize(ccGridSize gridSize, ccTime duration) {
    return actionOf<CCFadeOutUpTiles>(gridSize, duration);
}

float CCFadeOutUpTiles::testFunc(ccGridSize pos, ccTime t) const {
    float n = gridSize_.y * t;
    if (n == 0) return 1;
    // Only the row counts: the bottom row gives 0 and switches off as soon as t > 0, higher rows
    // follow as t grows.
    return powf(static_cast<float>(pos.y) / n, 6);
}

void CCFadeOutUpTiles::transformTile(ccGridSize pos, float distance) {
    ccQuad3 coords = originalTile(pos);
    CGPoint step = targetGrid()->step();
    const float k = 1 - distance;
    // Only y moves, so the row flattens to a horizontal strip and keeps its width.
    coords.bl.y += step.y / 2 * k;
    coords.br.y += step.y / 2 * k;
    coords.tl.y -= step.y / 2 * k;
    coords.tr.y -= step.y / 2 * k;
    setTile(pos, coords);
}

Ref<CCAction> CCFadeOutUpTiles::copy() const {
    return sizeCopy<CCFadeOutUpTiles>();
}

Ref<CCFadeOutDownTiles> CCFadeOutDownTiles::actionWithSize(ccGridSize gridSize, ccTime duration) {
    return actionOf<CCFadeOutDownTiles>(gridSize, duration);
}

float CCFadeOutDownTiles::testFunc(ccGridSize pos, ccTime t) const {
    // The bottom row is never shrunk.
    if (pos.y == 0) return 1;
    // At t = 1 the numerator is 0, so every row but the bottom one switches off.
    return powf(gridSize_.y * (1 - t) / static_cast<float>(pos.y), 6);
}

Ref<CCAction> CCFadeOutDownTiles::copy() const {
    return sizeCopy<CCFadeOutDownTiles>();
}

// ---- CCTurnOffTiles

Ref<CCTurnOffTiles> CCTurnOffTiles::actionWithSize(ccGridSize gridSize, ccTime duration) {
    // Seed 0 reseeds the generator at each start, so this factory gives the same order every run.
    return actionWithSeed(0, gridSize, duration);
}

Ref<CCTurnOffTiles> CCTurnOffTiles::actionWithSeed(int seed, ccGridSize gridSize, ccTime duration) {
    return made(&CCTurnOffTiles::initWithSeed, seed, gridSize, duration);
}

bool CCTurnOffTiles::initWithSeed(int seed, ccGridSize gridSize, ccTime duration) {
    if (!initWithSize(gridSize, duration)) return false;
    seed_ = seed;
    tilesOrder_.clear();
    return true;
}

void CCTurnOffTiles::shuffle(int* array, int count) {
    CCShuffleTiles::shuffle(array, count);
}

void CCTurnOffTiles::turnOnTile(ccGridSize pos) {
    setTile(pos, originalTile(pos));
}

void CCTurnOffTiles::turnOffTile(ccGridSize pos) {
    setTile(pos, ccQuad3{});
}

void CCTurnOffTiles::startWithTarget(CCNode* target) {
    CCTiledGrid3DAction::startWithTarget(target);
    if (seed_ != -1) srand(static_cast<unsigned>(seed_));
    tilesCount_ = gridSize_.x * gridSize_.y;
    // Unlike CCShuffleTiles, only the order is kept; tiles are switched on or off in place.
    tilesOrder_ = shuffledOrder(tilesCount_);
}

void CCTurnOffTiles::update(ccTime t) {
    if (!targetGrid()) return;
    // The first `off` cells of the order are switched off: 12 tiles at t = 0.5 gives 6; at t = 1
    // all of them.
    const int off = static_cast<int>(t * static_cast<float>(tilesCount_));
    for (int k = 0; k < tilesCount_; ++k) {
        int v = tilesOrder_[static_cast<size_t>(k)];
        ccGridSize pos = ccg(v / gridSize_.y, v % gridSize_.y);
        // Cells past the count are switched back on, so a lower t, as in a reversed run, restores
        // them.
        if (k < off)
            turnOffTile(pos);
        else
            turnOnTile(pos);
    }
}

Ref<CCAction> CCTurnOffTiles::copy() const {
    return actionWithSeed(seed_, gridSize_, duration_);
}

// ---- CCWavesTiles3D

Ref<CCWavesTiles3D> CCWavesTiles3D::actionWithWaves(int waves, float amplitude, ccGridSize gridSize,
                                                    ccTime duration) {
    return made(&CCWavesTiles3D::initWithWaves, waves, amplitude, gridSize, duration);
}

bool CCWavesTiles3D::initWithWaves(int waves, float amplitude, ccGridSize gridSize, ccTime duration) {
    if (!initWithSize(gridSize, duration)) return false;
    waves_ = waves;
    amplitude_ = amplitude;
    amplitudeRate_ = 1;
    return true;
}

void CCWavesTiles3D::update(ccTime t) {
    CCTiledGrid3D* grid = targetGrid();
    if (!grid) return;
    // The wave's time part; `waves` whole cycles over the duration.
    const float phase = waves_ * t * kTwoPi;
    for (int i = 0; i < gridSize_.x; ++i) {
        for (int j = 0; j < gridSize_.y; ++j) {
            ccQuad3 coords = grid->originalTile(ccg(i, j));
            // The phase depends on bl.x + bl.y, so the crests run diagonally; the 0.01 spreads one
            // cycle over about 628 pixels of that sum.
            float z = sinf((coords.bl.x + coords.bl.y) * 0.01f + phase) * amplitude_ * amplitudeRate_;
            // All four corners get the same z, so each tile moves as a flat piece.
            coords.bl.z = coords.br.z = coords.tl.z = coords.tr.z = z;
            grid->setTile(ccg(i, j), coords);
        }
    }
}

Ref<CCAction> CCWavesTiles3D::copy() const {
    return actionWithWaves(waves_, amplitude_, gridSize_, duration_);
}

// ---- CCJumpTiles3D

Ref<CCJumpTiles3D> CCJumpTiles3D::actionWithJumps(int jumps, float amplitude, ccGridSize gridSize,
                                                  ccTime duration) {
    return made(&CCJumpTiles3D::initWithJumps, jumps, amplitude, gridSize, duration);
}

bool CCJumpTiles3D::initWithJumps(int jumps, float amplitude, ccGridSize gridSize, ccTime duration) {
    if (!initWithSize(gridSize, duration)) return false;
    jumps_ = jumps;
    amplitude_ = amplitude;
    amplitudeRate_ = 1;
    return true;
}

void CCJumpTiles3D::update(ccTime t) {
    CCTiledGrid3D* grid = targetGrid();
    if (!grid) return;
    const float sinz = sinf(kTwoPi * t * jumps_) * amplitude_ * amplitudeRate_;
    // sin(π(1 + 2·t·jumps)) equals −sin(2π·t·jumps), so the other cells move in opposite phase.
    const float sinz2 = sinf(kPi * (1 + 2 * t * jumps_)) * amplitude_ * amplitudeRate_;
    for (int i = 0; i < gridSize_.x; ++i) {
        for (int j = 0; j < gridSize_.y; ++j) {
            ccQuad3 coords = grid->originalTile(ccg(i, j));
            // (i + j) parity picks the checkerboard colour.
            addToZ(coords, (i + j) % 2 == 0 ? sinz : sinz2);
            grid->setTile(ccg(i, j), coords);
        }
    }
}

Ref<CCAction> CCJumpTiles3D::copy() const {
    return actionWithJumps(jumps_, amplitude_, gridSize_, duration_);
}

// ---- CCSplitRows, CCSplitCols

Ref<CCSplitRows> CCSplitRows::actionWithRows(int rows, ccTime duration) {
    return made(&CCSplitRows::initWithRows, rows, duration);
}

bool CCSplitRows::initWithRows(int rows, ccTime duration) {
    // One column of `rows` tiles, so each tile is a full-width row.
    if (!initWithSize(ccg(1, rows), duration)) return false;
    rows_ = rows;
    return true;
}

void CCSplitRows::startWithTarget(CCNode* target) {
    CCTiledGrid3DAction::startWithTarget(target);
    // The window size is read at start, so a later size change does not alter a running split.
    winSize_ = CCDirector::sharedDirector()->winSize();
}

void CCSplitRows::update(ccTime t) {
    CCTiledGrid3D* grid = targetGrid();
    if (!grid) return;
    for (int j = 0; j < gridSize_.y; ++j) {
        ccQuad3 coords = grid->originalTile(ccg(0, j));
        // Even rows go left and odd rows right; at t = 1 each row is one window width away.
        const float dx = (j % 2 == 0 ? -1.0f : 1.0f) * winSize_.width * t;
        coords.bl.x += dx;
        coords.br.x += dx;
        coords.tl.x += dx;
        coords.tr.x += dx;
        grid->setTile(ccg(0, j), coords);
    }
}

Ref<CCAction> CCSplitRows::copy() const {
    return actionWithRows(rows_, duration_);
}

Ref<CCSplitCols> CCSplitCols::actionWithCols(int cols, ccTime duration) {
    return made(&CCSplitCols::initWithCols, cols, duration);
}

bool CCSplitCols::initWithCols(int cols, ccTime duration) {
    // `cols` columns of one tile each, so each tile is a full-height column.
    if (!initWithSize(ccg(cols, 1), duration)) return false;
    cols_ = cols;
    return true;
}

void CCSplitCols::startWithTarget(CCNode* target) {
    CCTiledGrid3DAction::startWithTarget(target);
    winSize_ = CCDirector::sharedDirector()->winSize();
}

void CCSplitCols::update(ccTime t) {
    CCTiledGrid3D* grid = targetGrid();
    if (!grid) return;
    for (int i = 0; i < gridSize_.x; ++i) {
        ccQuad3 coords = grid->originalTile(ccg(i, 0));
        // Even columns go down and odd columns up; at t = 1 each column is one window height away.
        const float dy = (i % 2 == 0 ? -1.0f : 1.0f) * winSize_.height * t;
        coords.bl.y += dy;
        coords.br.y += dy;
        coords.tl.y += dy;
        coords.tr.y += dy;
        grid->setTile(ccg(i, 0), coords);
    }
}

Ref<CCAction> CCSplitCols::copy() const {
    return actionWithCols(cols_, duration_);
}
