/*
 * Tests the page-turn scene transition. Its back flag decides both whether the incoming scene is
 * drawn on top and whether the grid action it builds comes wrapped in a CCReverseTime. The second
 * test runs replacements through a real director, in a landscape and a portrait view. It checks
 * that the turned scene's grid has 16 cells along the longer side and is switched off once the
 * transition ends.
 */
#include "engine/CCPageTurnTransition.h"

#include <gtest/gtest.h>

#include "tests/engine/GridTestSupport.h"

namespace cc_page_turn_transition_test {

using namespace gridtest;

class CCPageTurnTransitionTest : public GridTest {};

TEST_F(CCPageTurnTransitionTest, TheIncomingSceneIsOnTopOnlyWhenTurningBack) {
    for (bool back : {false, true}) {
        auto transition = CCPageTurnTransition::transitionWithDuration(1, CCScene::node().get(), back);
        ASSERT_TRUE(transition);
        EXPECT_EQ(transition->back(), back);
        EXPECT_EQ(transition->inSceneOnTop(), back);
        EXPECT_EQ(dynamic_cast<CCReverseTime*>(transition->actionWithSize(ccg(2, 2)).get()) != nullptr, back);
    }
}

TEST_F(CCPageTurnTransitionTest, ThePageHasSixteenCellsAlongTheLongerSide) {
    const struct {
        CGSize view;
        ccGridSize grid;
    } cases[] = {{{480, 320}, {16, 12}}, {{320, 480}, {12, 16}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view.width);
        makeDirector(c.view);
        auto out = CCScene::node();
        director->runWithScene(out.get());
        refreshes(1);
        for (bool back : {false, true}) {
            auto in = CCScene::node();
            director->replaceScene(CCPageTurnTransition::transitionWithDuration(1, in.get(), back).get());
            refreshes(3);
            // Going forward the outgoing scene is the one turned; going back it is the incoming
            // scene, the one drawn on top.
            CCNode* turned = back ? in.get() : out.get();
            ASSERT_TRUE(turned->grid());
            EXPECT_EQ(turned->grid()->gridSize(), c.grid);
            director->replaceScene(out.get());
            refreshes(2);
            // After replacing back to the first scene and two more refreshes, the turned scene
            // still has its grid, but it is no longer active.
            EXPECT_FALSE(turned->grid()->active());
        }
    }
}

} // namespace cc_page_turn_transition_test
