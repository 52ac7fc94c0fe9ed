/*
 * Tests the tiled grid actions by starting each on a bare node and calling update with chosen
 * progress values, then comparing the node's tiled grid against its original tiles. start keeps
 * the node alive in the fixture and hands back the grid the action installed, so a test must start
 * an action before reading its grid. The cases cover the fade test values and shrinking,
 * switch-off order, shuffle permutations and pixel truncation, shaky and shattered offsets, row
 * and column splits, waves and jumps in z, and copies made with CCAction::copyOf. Where an effect
 * draws on rand, tests call srand first so results can be compared.
 */
#include "engine/CCTiledGridEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Assertions.h"

#include "tests/engine/EngineTypesTesting.h"
#include "tests/engine/GridTestSupport.h"

namespace cc_tiled_grid_effects_test {

using namespace gridtest;

class CCTiledGridEffectsTest : public GridTest {
protected:
    // Starts the effect on a node of its own (not running: the test drives the updates) and answers the
    // node's grid.
    CCTiledGrid3D* start(CCTiledGrid3DAction* action) {
        // Nodes are kept in nodes_ for the whole test, because the grid pointer returned belongs
        // to the node.
        auto node = CCNode::node();
        nodes_.push_back(node);
        action->startWithTarget(node.get());
        // Answers null if the action installed some other kind of grid, which callers catch with
        // ASSERT_TRUE.
        return dynamic_cast<CCTiledGrid3D*>(node->grid());
    }
    // A switched-off tile is stored as an all-zero quad.
    static bool isOff(const ccQuad3& q) { return q == ccQuad3{}; }
    // The corners moved by (dx, dy, dz) from the original tile.
    static void expectMoved(const ccQuad3& q, const ccQuad3& o, float dx, float dy, float dz) {
        // Checks the same offset on all four corners, so it asserts a rigid move with no shrink or
        // tilt.
        for (auto [c, from] : {std::pair{q.bl, o.bl}, {q.br, o.br}, {q.tl, o.tl}, {q.tr, o.tr}}) {
            EXPECT_FLOAT_EQ(c.x - from.x, dx);
            EXPECT_FLOAT_EQ(c.y - from.y, dy);
            EXPECT_FLOAT_EQ(c.z - from.z, dz);
        }
    }

    std::vector<Ref<CCNode>> nodes_;
};

// A value of 1 keeps a tile whole, 0 switches it off, and values in between shrink it, as the next
// test measures.
TEST_F(CCTiledGridEffectsTest, FadeTestValuesDecideWhichTilesShow) {
    enum Kind { TR, BL, Up, Down };
    const struct {
        Kind kind;
        float t;
        ccGridSize cell;
        float expected;
    } cases[] = {
        {TR, 0, {0, 0}, 1},
        {TR, 0, {2, 1}, 1},
        {TR, 1, {0, 0}, 0},
        {TR, 1, {2, 1}, powf(0.6f, 6)},
        {BL, 0.3f, {0, 0}, 1},
        {BL, 1, {0, 0}, 1},
        {BL, 1, {2, 1}, 0},
        {BL, 0.5f, {1, 1}, powf(1.25f, 6)},
        {Up, 0, {0, 0}, 1},
        {Up, 0, {2, 1}, 1},
        {Up, 1, {0, 1}, powf(0.5f, 6)},
        {Down, 0.5f, {2, 0}, 1},
        {Down, 1, {1, 0}, 1},
        {Down, 1, {1, 1}, 0},
        {Down, 0.5f, {0, 1}, 1},
    };
    // Indexed by Kind, so the order here must match the enum.
    const Ref<CCFadeOutTRTiles> fades[] = {
        CCFadeOutTRTiles::actionWithSize(ccg(3, 2), 1), CCFadeOutBLTiles::actionWithSize(ccg(3, 2), 1),
        CCFadeOutUpTiles::actionWithSize(ccg(3, 2), 1), CCFadeOutDownTiles::actionWithSize(ccg(3, 2), 1)};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " t " + std::to_string(c.t) + " cell " +
                     std::to_string(c.cell.x) + "," + std::to_string(c.cell.y));
        EXPECT_FLOAT_EQ(fades[c.kind]->testFunc(c.cell, c.t), c.expected);
    }
}

// A 3 × 2 grid here has 160-pixel tiles; the fade shrinks each side by half of (1 − value).
TEST_F(CCTiledGridEffectsTest, FadesSwitchTilesOffOnOrShrinkThemTowardsTheirCentre) {
    auto tr = CCFadeOutTRTiles::actionWithSize(ccg(3, 2), 1);
    CCTiledGrid3D* grid = start(tr.get());
    ASSERT_TRUE(grid);
    tr->update(0);
    EXPECT_EQ(grid->vertices(), grid->originalVertices());
    tr->update(1);
    EXPECT_TRUE(isOff(grid->tile(ccg(0, 0))));
    // (1 − 0.046656) / 2 is about 0.477, so each side of the top-right tile moves in by about 76.3
    // pixels.
    const float k = (1 - powf(0.6f, 6)) / 2; // shrink of the top-right cell, per side
    ccQuad3 shrunk = grid->tile(ccg(2, 1)), from = grid->originalTile(ccg(2, 1));
    EXPECT_FLOAT_EQ(shrunk.bl.x, from.bl.x + 160 * k);
    EXPECT_FLOAT_EQ(shrunk.bl.y, from.bl.y + 160 * k);
    EXPECT_FLOAT_EQ(shrunk.tr.x, from.tr.x - 160 * k);
    EXPECT_FLOAT_EQ(shrunk.tr.y, from.tr.y - 160 * k);
    EXPECT_FLOAT_EQ(shrunk.br.x, from.br.x - 160 * k);
    EXPECT_FLOAT_EQ(shrunk.tl.y, from.tl.y - 160 * k);

    // Up and down shrink the height only.
    auto up = CCFadeOutUpTiles::actionWithSize(ccg(3, 2), 1);
    CCTiledGrid3D* upGrid = start(up.get());
    up->update(1);
    EXPECT_TRUE(isOff(upGrid->tile(ccg(1, 0))));
    ccQuad3 row1 = upGrid->tile(ccg(1, 1)), row1From = upGrid->originalTile(ccg(1, 1));
    // (1 − 1/64) / 2 = 0.4921875, so each horizontal edge moves in by 78.75 pixels while x stays
    // put.
    const float kUp = (1 - powf(0.5f, 6)) / 2;
    EXPECT_FLOAT_EQ(row1.bl.x, row1From.bl.x);
    EXPECT_FLOAT_EQ(row1.tr.x, row1From.tr.x);
    EXPECT_FLOAT_EQ(row1.bl.y, row1From.bl.y + 160 * kUp);
    EXPECT_FLOAT_EQ(row1.tl.y, row1From.tl.y - 160 * kUp);

    // A tile switched off comes back whole when the test value says so.
    tr->update(0);
    EXPECT_EQ(grid->vertices(), grid->originalVertices());
}

// A 4 × 3 grid has 12 tiles, and tilesOrder must be a permutation of 0–11.
TEST_F(CCTiledGridEffectsTest, TurnOffTilesSwitchesOffTheFirstOfItsOrder) {
    auto turnOff = CCTurnOffTiles::actionWithSeed(3, ccg(4, 3), 1);
    CCTiledGrid3D* grid = start(turnOff.get());
    ASSERT_TRUE(grid);
    std::vector<int> order = turnOff->tilesOrder();
    ASSERT_EQ(order.size(), 12u);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(sorted[k], k);

    // The count switched off is 12 × t rounded down: 0.5 gives 6, 0.49 gives 5.88 and so 5, and 1
    // gives all 12.
    for (const auto& [t, off] : {std::pair{0.5f, 6}, {0.49f, 5}, {0.0f, 0}, {1.0f, 12}}) {
        SCOPED_TRACE(t);
        turnOff->update(t);
        for (int k = 0; k < 12; ++k) {
            // An order value k maps to column k / 3 and row k % 3, since the grid has 3 rows.
            ccGridSize cell = ccg(order[k] / 3, order[k] % 3);
            EXPECT_EQ(isOff(grid->tile(cell)), k < off) << k;
            if (k >= off) {
                EXPECT_EQ(grid->tile(cell), grid->originalTile(cell));
            }
        }
    }

    // The seed decides the order; −1 leaves the generator as the caller left it.
    srand(99);
    auto again = CCTurnOffTiles::actionWithSeed(3, ccg(4, 3), 1);
    start(again.get());
    EXPECT_EQ(again->tilesOrder(), order);

    std::vector<int> unseeded[2];
    for (int run = 0; run < 2; ++run) {
        srand(1234);
        auto loose = CCTurnOffTiles::actionWithSeed(-1, ccg(4, 3), 1);
        start(loose.get());
        unseeded[run] = loose->tilesOrder();
    }
    EXPECT_EQ(unseeded[0], unseeded[1]);
    std::vector<int> expected(12);
    for (int k = 0; k < 12; ++k)
        expected[k] = k;
    // With seed −1 the order is exactly shuffle applied to 0–11 after the same srand, so the
    // action draws on rand as the caller left it.
    srand(1234);
    CCTurnOffTiles::shuffle(expected.data(), 12);
    EXPECT_EQ(unseeded[0], expected);

    // actionWithSize gives seed 0.
    EXPECT_EQ(CCTurnOffTiles::actionWithSize(ccg(2, 2), 1)->seed(), 0);
}

TEST_F(CCTiledGridEffectsTest, ShuffledTilesSlideToAPermutationDecidedByTheSeed) {
    auto shuffle = CCShuffleTiles::actionWithSeed(17, ccg(4, 4), 1);
    CCTiledGrid3D* grid = start(shuffle.get());
    ASSERT_TRUE(grid);
    std::vector<int> order = shuffle->tilesOrder();
    ASSERT_EQ(shuffle->tiles().size(), 16u);

    shuffle->update(1);
    std::vector<bool> reached(16, false);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // Order index i × 4 + j gives the destination d of cell (i, j), located at (d / 4, d %
            // 4), and getDelta is that cell minus (i, j).
            int destination = order[i * 4 + j];
            ccGridSize delta = shuffle->getDelta(ccg(i, j));
            EXPECT_EQ(delta, ccg(destination / 4 - i, destination % 4 - j));
            // The steps are whole pixels here, so the tile lands exactly on its destination's cell.
            EXPECT_EQ(grid->tile(ccg(i, j)).bl, grid->originalTile(ccg(destination / 4, destination % 4)).bl);
            reached[destination] = true;
        }
    // All 16 destinations reached means the order is a permutation.
    EXPECT_EQ(std::count(reached.begin(), reached.end(), true), 16);

    auto same = CCShuffleTiles::actionWithSeed(17, ccg(4, 4), 1);
    start(same.get());
    EXPECT_EQ(same->tilesOrder(), order);
    // The copy keeps the seed, but its order stays empty until it is started.
    auto copy = CCAction::copyOf(shuffle.get());
    EXPECT_EQ(copy->seed(), 17);
    EXPECT_TRUE(copy->tilesOrder().empty());
}

TEST_F(CCTiledGridEffectsTest, PlacingATileTruncatesItsOffsetToWholePixels) {
    // 160 columns of a 480-pixel window: a step of 3.
    auto shuffle = CCShuffleTiles::actionWithSeed(1, ccg(160, 1), 1);
    CCTiledGrid3D* grid = start(shuffle.get());
    ASSERT_EQ(grid->step().x, 3);
    shuffle->placeTile(ccg(5, 0), CCShuffleTiles::Tile{ccp(0.5f, 0), ccp(5, 0), ccg(1, 0)});
    // A position of 0.5 steps times the 3-pixel step is 1.5 pixels, truncated to 1; −0.5 gives
    // −1.5, truncated towards zero to −1.
    expectMoved(grid->tile(ccg(5, 0)), grid->originalTile(ccg(5, 0)), 1, 0, 0);
    shuffle->placeTile(ccg(5, 0), CCShuffleTiles::Tile{ccp(-0.5f, 0), ccp(5, 0), ccg(-1, 0)});
    expectMoved(grid->tile(ccg(5, 0)), grid->originalTile(ccg(5, 0)), -1, 0, 0);
}

TEST_F(CCTiledGridEffectsTest, ShakyTilesOfRangeOneMoveEachCornerByMinusOneOrNothing) {
    for (bool shakeZ : {false, true}) {
        SCOPED_TRACE(shakeZ);
        auto shaky = CCShakyTiles3D::actionWithRange(1, shakeZ, ccg(6, 4), 1);
        CCTiledGrid3D* grid = start(shaky.get());
        // Seeded after start and just before update, so only this update's random draws are fixed.
        srand(21);
        shaky->update(0.5f);
        int moved = 0, movedZ = 0;
        for (size_t n = 0; n < grid->vertices().size(); ++n) {
            const ccQuad3& q = grid->vertices()[n];
            const ccQuad3& o = grid->originalVertices()[n];
            for (auto [c, from] : {std::pair{q.bl, o.bl}, {q.br, o.br}, {q.tl, o.tl}, {q.tr, o.tr}}) {
                for (float d : {c.x - from.x, c.y - from.y, c.z - from.z})
                    EXPECT_TRUE(d == 0 || d == -1) << d;
                moved += c.x != from.x;
                movedZ += c.z != from.z;
            }
        }
        EXPECT_GT(moved, 0);
        EXPECT_EQ(movedZ > 0, shakeZ);
    }
    // Zero and negative ranges must both assert with the same message from either action.
    for (int range : {0, -3}) {
        EXPECT_EQ(test::assertionMessage([&] { CCShakyTiles3D::actionWithRange(range, true, ccg(2, 2), 1); }),
                  "Tiles: range must be between 1 and 1073741823");
        EXPECT_EQ(
            test::assertionMessage([&] { CCShatteredTiles3D::actionWithRange(range, true, ccg(2, 2), 1); }),
            "Tiles: range must be between 1 and 1073741823");
    }
}

TEST_F(CCTiledGridEffectsTest, ShatteredTilesJumpOnlyAtTheFirstUpdateOfTheObject) {
    auto shattered = CCShatteredTiles3D::actionWithRange(5, true, ccg(4, 3), 1);
    CCTiledGrid3D* grid = start(shattered.get());
    // The first update moves the tiles; a later update at another time leaves them where the first
    // one put them.
    shattered->update(0);
    std::vector<ccQuad3> first = grid->vertices();
    EXPECT_NE(first, grid->originalVertices());
    shattered->update(0.5f);
    EXPECT_EQ(grid->vertices(), first);

    // A restart brings a flat grid, which stays flat.
    shattered->stop();
    CCTiledGrid3D* again = start(shattered.get());
    shattered->update(0.1f);
    EXPECT_EQ(again->vertices(), again->originalVertices());

    // A copy is a new object, so its first update shatters again.
    auto copy = CCAction::copyOf(shattered.get());
    CCTiledGrid3D* copied = start(copy.get());
    copy->update(0.1f);
    EXPECT_NE(copied->vertices(), copied->originalVertices());
}

TEST_F(CCTiledGridEffectsTest, SplitsSlideAlternateRowsOrColumnsOutOfTheWindow) {
    auto rows = CCSplitRows::actionWithRows(3, 1);
    CCTiledGrid3D* rowGrid = start(rows.get());
    EXPECT_EQ(rowGrid->gridSize(), ccg(1, 3));
    // Split rows form a 1 × 3 grid; at t = 1 the middle row moves 480 pixels one way and the
    // others 480 the other way, a full window width.
    rows->update(1);
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        expectMoved(rowGrid->tile(ccg(0, j)), rowGrid->originalTile(ccg(0, j)), j == 1 ? 480 : -480, 0, 0);
    }
    // At t = 0.25 the offset is 480 × 0.25 = 120 pixels.
    rows->update(0.25f);
    expectMoved(rowGrid->tile(ccg(0, 2)), rowGrid->originalTile(ccg(0, 2)), -120, 0, 0);

    auto cols = CCSplitCols::actionWithCols(3, 1);
    CCTiledGrid3D* colGrid = start(cols.get());
    EXPECT_EQ(colGrid->gridSize(), ccg(3, 1));
    cols->update(1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Columns move by the 320-pixel window height, the middle one up and the others down.
        expectMoved(colGrid->tile(ccg(i, 0)), colGrid->originalTile(ccg(i, 0)), 0, i == 1 ? 320 : -320, 0);
    }
}

TEST_F(CCTiledGridEffectsTest, WavesAndJumpsLiftWholeTiles) {
    auto jumps = CCJumpTiles3D::actionWithJumps(1, 30, ccg(4, 3), 1);
    CCTiledGrid3D* grid = start(jumps.get());
    // Amplitude 30 at rate 0.5 with one jump at t = 0.25 puts the sine at 1, so z is ±15.
    jumps->setAmplitudeRate(0.5f);
    jumps->update(0.25f);
    // The sign alternates with i + j: cells (0, 0) and (1, 1) go up and (1, 0) goes down, all four
    // corners alike, with x unchanged.
    ccQuad3 even = grid->tile(ccg(0, 0)), odd = grid->tile(ccg(1, 0)), evenToo = grid->tile(ccg(1, 1));
    EXPECT_NEAR(even.bl.z, 15, 1e-5f);
    EXPECT_NEAR(even.tr.z, 15, 1e-5f);
    EXPECT_NEAR(odd.br.z, -15, 1e-5f);
    EXPECT_NEAR(evenToo.tl.z, 15, 1e-5f);
    EXPECT_EQ(odd.bl.x, grid->originalTile(ccg(1, 0)).bl.x);

    auto waves = CCWavesTiles3D::actionWithWaves(2, 10, ccg(4, 4), 1);
    CCTiledGrid3D* waveGrid = start(waves.get());
    waves->update(0.125f);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            ccQuad3 q = waveGrid->tile(ccg(i, j)), o = waveGrid->originalTile(ccg(i, j));
            // The height comes from the tile's original bottom-left corner, and every corner of
            // the tile takes it, so the tile lifts flat.
            float z = sinf((o.bl.x + o.bl.y) * 0.01f + 2 * 0.125f * 6.2831855f) * 10;
            EXPECT_FLOAT_EQ(q.bl.z, z);
            EXPECT_EQ(q.br.z, q.bl.z);
            EXPECT_EQ(q.tl.z, q.bl.z);
            EXPECT_EQ(q.tr.z, q.bl.z);
            EXPECT_EQ(q.tr.x, o.tr.x);
        }
}

TEST_F(CCTiledGridEffectsTest, CopiesKeepTheArgumentsAndDrawTheSame) {
    const struct {
        const char* name;
        std::function<Ref<CCTiledGrid3DAction>()> make;
    } cases[] = {
        {"shaky",
         [] { return Ref<CCTiledGrid3DAction>(CCShakyTiles3D::actionWithRange(3, true, ccg(6, 4), 2)); }},
        {"shattered",
         [] {
             return Ref<CCTiledGrid3DAction>(CCShatteredTiles3D::actionWithRange(3, false, ccg(6, 4), 2));
         }},
        {"shuffle", [] { return Ref<CCTiledGrid3DAction>(CCShuffleTiles::actionWithSeed(8, ccg(6, 4), 2)); }},
        {"fadeTR", [] { return Ref<CCTiledGrid3DAction>(CCFadeOutTRTiles::actionWithSize(ccg(6, 4), 2)); }},
        {"fadeBL", [] { return Ref<CCTiledGrid3DAction>(CCFadeOutBLTiles::actionWithSize(ccg(6, 4), 2)); }},
        {"fadeUp", [] { return Ref<CCTiledGrid3DAction>(CCFadeOutUpTiles::actionWithSize(ccg(6, 4), 2)); }},
        {"fadeDown",
         [] { return Ref<CCTiledGrid3DAction>(CCFadeOutDownTiles::actionWithSize(ccg(6, 4), 2)); }},
        {"turnOff", [] { return Ref<CCTiledGrid3DAction>(CCTurnOffTiles::actionWithSeed(4, ccg(6, 4), 2)); }},
        {"waves",
         [] { return Ref<CCTiledGrid3DAction>(CCWavesTiles3D::actionWithWaves(2, 9, ccg(6, 4), 2)); }},
        {"jumps",
         [] { return Ref<CCTiledGrid3DAction>(CCJumpTiles3D::actionWithJumps(2, 9, ccg(6, 4), 2)); }},
        {"rows", [] { return Ref<CCTiledGrid3DAction>(CCSplitRows::actionWithRows(5, 2)); }},
        {"cols", [] { return Ref<CCTiledGrid3DAction>(CCSplitCols::actionWithCols(5, 2)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<CCTiledGrid3DAction> original = c.make();
        // The amplitude rate is changed on the original only, to check it is not carried over: the
        // copy answers 1.
        if (auto* waves = dynamic_cast<CCWavesTiles3D*>(original.get())) waves->setAmplitudeRate(0.5f);
        Ref<CCTiledGrid3DAction> copy = CCAction::copyOf(original.get());
        ASSERT_TRUE(copy);
        EXPECT_EQ(typeid(*copy), typeid(*original));
        EXPECT_EQ(copy->duration(), 2);
        EXPECT_EQ(copy->gridSize(), original->gridSize());
        if (auto* waves = dynamic_cast<CCWavesTiles3D*>(copy.get())) {
            EXPECT_EQ(waves->amplitudeRate(), 1);
        }

        // A freshly made action is compared against the copy, each started on its own node with
        // the same srand before its update, so effects that use rand must match too.
        Ref<CCTiledGrid3DAction> fresh = c.make();
        CCTiledGrid3D* copied = start(copy.get());
        CCTiledGrid3D* made = start(fresh.get());
        srand(5);
        copy->update(0.6f);
        srand(5);
        fresh->update(0.6f);
        EXPECT_EQ(copied->vertices(), made->vertices());
        // Also checks that at t = 0.6 every effect moved something, so the equality above is not
        // between two untouched grids.
        EXPECT_NE(copied->vertices(), copied->originalVertices());
    }
}

} // namespace cc_tiled_grid_effects_test
