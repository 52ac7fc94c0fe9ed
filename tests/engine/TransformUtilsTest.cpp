/*
 * Checks that CGAffineToGL lays an affine transform out as a 4 × 4 column-major GL matrix (a, b in
 * column 0, c, d in column 1, tx, ty in column 3) and that GLToCGAffine brings back the same
 * transform.
 */
#include "engine/Support/TransformUtils.h"

#include <gtest/gtest.h>

namespace transform_utils_test {

TEST(TransformUtilsTest, AffineToGLIsColumnMajor) {
    CGAffineTransform t = CGAffineTransformMake(2, 3, 4, 5, 6, 7);
    float m[16];
    // Filling with -1 first shows that every entry, the zeros and ones included, is written by the
    // conversion.
    for (float& f : m)
        f = -1;
    CGAffineToGL(&t, m);
    const float expected[16] = {2, 3, 0, 0, 4, 5, 0, 0, 0, 0, 1, 0, 6, 7, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], expected[i]) << i;

    CGAffineTransform back;
    GLToCGAffine(m, &back);
    EXPECT_EQ(back, t);
}

} // namespace transform_utils_test
