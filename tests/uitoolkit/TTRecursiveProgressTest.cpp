/*
 * Tests how a progress node maps its own 0 to 1 value into its slice of the parent's range and
 * passes the result up to the root, which alone tells a delegate. Nodes keep no value, and a root
 * without a delegate tells no one until one is set.
 */
#include "uitoolkit/ui/TTRecursiveProgress.h"

#include <gtest/gtest.h>

#include <vector>

namespace tt_recursive_progress_test {

using namespace platform;

struct Recorder : TTRecursiveProgressDelegate {
    void didSetProgress(float progress) override { reported.push_back(progress); }
    std::vector<float> reported;
};

TEST(TTRecursiveProgressTest, ASubTaskReportsItsSliceOfTheParentsSliceToTheRoot) {
    Recorder root;
    Ref<TTRecursiveProgress> overall = TTRecursiveProgress::progressWithDelegate(&root);
    EXPECT_EQ(overall->firstPercent(), 0);
    EXPECT_EQ(overall->lastPercent(), 1);
    Ref<TTRecursiveProgress> second = TTRecursiveProgress::progressWithParent(overall.get(), 0.5f, 1);
    Ref<TTRecursiveProgress> part = TTRecursiveProgress::progressWithParent(second.get(), 0, 0.5f);
    EXPECT_EQ(second->delegate(), nullptr);
    EXPECT_FLOAT_EQ(part->percentWidth(), 0.5f);

    // part spans 0 to 0.5 of second, so its 0.5 becomes 0.25 of second. second spans 0.5 to 1 of
    // overall, giving 0.5 + 0.25 × 0.5 = 0.625. second at 1 gives 1, and overall reports its own
    // 0.25 unchanged.
    part->setPercent(0.5f);
    second->setPercent(1);
    overall->setPercent(0.25f);
    ASSERT_EQ(root.reported.size(), 3u);
    EXPECT_FLOAT_EQ(root.reported[0], 0.625f);
    EXPECT_FLOAT_EQ(root.reported[1], 1);
    EXPECT_FLOAT_EQ(root.reported[2], 0.25f);
    EXPECT_EQ(part->percent(), 0) << "nothing is kept";
}

TEST(TTRecursiveProgressTest, ARootWithoutDelegateTellsNoOne) {
    Ref<TTRecursiveProgress> lone = TTRecursiveProgress::progressWithParent(nullptr, 0.2f, 0.4f);
    lone->setPercent(0.5f); // nothing to reach
    Recorder late;
    lone->setDelegate(&late);
    // Half of the 0.2 to 0.4 slice is 0.2 + 0.5 × 0.2 = 0.3, reported now that a delegate is set.
    lone->setPercent(0.5f);
    ASSERT_EQ(late.reported.size(), 1u);
    EXPECT_FLOAT_EQ(late.reported[0], 0.3f);
}

} // namespace tt_recursive_progress_test
