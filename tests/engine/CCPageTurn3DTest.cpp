/*
 * Tests a page-turn grid action on a 16×12 grid. The fixture starts the action on a fresh node and
 * keeps the node's 3D grid. Each test then drives update with chosen times and compares the grid's
 * vertices with its original ones. One test checks the flat start; the other checks that every
 * sampled time leaves finite vertices no lower than 0.9, the state at exactly 1, the half-way
 * corners, and that a copy keeps the grid size.
 */
#include "engine/CCPageTurn3D.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/GridTestSupport.h"

namespace cc_page_turn3d_test {

using namespace gridtest;

class CCPageTurn3DTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        node = CCNode::node();
        turn = CCPageTurn3D::actionWithSize(ccg(16, 12), 1);
        turn->startWithTarget(node.get());
        // The grid is read only after startWithTarget; if the node has no 3D grid by then, the
        // assertion stops every test.
        grid = dynamic_cast<CCGrid3D*>(node->grid());
        ASSERT_TRUE(grid);
    }

    Ref<CCNode> node;
    Ref<CCPageTurn3D> turn;
    CCGrid3D* grid = nullptr;
};

TEST_F(CCPageTurn3DTest, AtTheStartThePageLiesFlatJustAboveThePlane) {
    turn->update(0);
    for (size_t k = 0; k < grid->vertices().size(); ++k) {
        const ccVertex3F& v = grid->vertices()[k];
        const ccVertex3F& o = grid->originalVertices()[k];
        // The tolerance grows with coordinates above 1: an original x of 300 allows 0.3, while
        // anything at or below 1 gets 0.001.
        EXPECT_NEAR(v.x, o.x, 1e-3f * std::max(1.0f, o.x)) << k;
        EXPECT_NEAR(v.y, o.y, 1e-3f * std::max(1.0f, o.y)) << k;
        // z is compared exactly: at time 0 every vertex sits at 0.9, not at its original depth.
        EXPECT_EQ(v.z, 0.9f) << k;
    }
}

TEST_F(CCPageTurn3DTest, EveryUpdateGivesNumbersAndTheLastWrapsThePageAway) {
    std::vector<float> times;
    for (int k = 0; k <= 20; ++k)
        times.push_back(k / 20.0f);
    // The extra times crowd toward 1 from below, ending at the largest float under 1.
    times.insert(times.end(), {0.99f, 0.999f, 0.9999f, std::nextafter(1.0f, 0.0f)});
    for (float t : times) {
        SCOPED_TRACE(t);
        turn->update(t);
        for (const ccVertex3F& v : grid->vertices()) {
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
            ASSERT_GE(v.z, 0.9f);
        }
    }
    // At exactly 1 every x collapses to 0 and z stays at 0.9, while y is only required to be
    // finite.
    turn->update(1);
    for (size_t k = 0; k < grid->vertices().size(); ++k) {
        const ccVertex3F& v = grid->vertices()[k];
        ASSERT_TRUE(std::isfinite(v.y)) << k;
        EXPECT_EQ(v.x, 0) << k;
        EXPECT_EQ(v.z, 0.9f) << k;
    }
    // Half-way the bottom-right corner has lifted off while the top-left one still lies where it was.
    turn->update(0.5f);
    ccVertex3F corner = grid->vertex(ccg(16, 0)), topLeft = grid->vertex(ccg(0, 12));
    EXPECT_LT(corner.x, 400);
    EXPECT_NEAR(topLeft.x, 0, 1e-3f);
    // A copy of the action reports the same 16×12 grid size.
    EXPECT_EQ(CCAction::copyOf(turn.get())->gridSize(), ccg(16, 12));
}

} // namespace cc_page_turn3d_test
