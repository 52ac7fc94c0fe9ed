/*
 * Tests the parsing and formatting of point, size and rect strings of the form "{x, y}" and "{{x,
 * y}, {w, h}}". Parsing is tolerant of spaces, tabs, signs, exponents, leading-dot numbers and
 * trailing text. Any structural mistake or unreadable number gives an all-zero result rather than
 * a partial one. Formatting writes the shortest number form, and rectFromString reads that output
 * back unchanged.
 */
#include "platform/foundation/GeometryStrings.h"

#include <gtest/gtest.h>

namespace geometry_strings_test {

using namespace platform;

TEST(GeometryStringsTest, ParsesTolerantlyAndZeroesMalformed) {
    struct Case {
        const char* text;
        Rect rect; // expected rect; pairs read the same text as point and size
    };
    std::vector<Case> rects = {
        {"{{1, 2}, {3, 4}}", makeRect(1, 2, 3, 4)},
        {"{{0,0},{32,64}}", makeRect(0, 0, 32, 64)},
        {"  { { -1.5 ,2.25e1 } ,\t{ .5, +3 } }  ", makeRect(-1.5f, 22.5f, 0.5f, 3)},
        {"{{1, 2}, {3, 4}} trailing", makeRect(1, 2, 3, 4)},
        {"{{1, 2}, {3}}", RectZero},
        {"{{1, 2} {3, 4}}", RectZero},
        {"{1, 2, 3, 4}", RectZero},
        {"{{a, 2}, {3, 4}}", RectZero},
        {"{{--1, 2}, {3, 4}}", RectZero},
        {"", RectZero},
    };
    for (const Case& c : rects)
        EXPECT_EQ(rectFromString(c.text), c.rect) << c.text;

    struct PairCase {
        const char* text;
        float a, b;
    };
    // The same text goes through both the point and the size parser; an unclosed brace, missing
    // braces or too few numbers give 0, 0.
    std::vector<PairCase> pairs = {
        {"{3, 4}", 3, 4}, {"{ 0.5 , -2 }", 0.5f, -2}, {"{3,4", 0, 0}, {"3, 4", 0, 0}, {"{3}", 0, 0},
        {"{}", 0, 0},
    };
    for (const PairCase& c : pairs) {
        EXPECT_EQ(pointFromString(c.text), makePoint(c.a, c.b)) << c.text;
        EXPECT_EQ(sizeFromString(c.text), makeSize(c.a, c.b)) << c.text;
    }
}

TEST(GeometryStringsTest, FormatsShortestAndReadsBack) {
    EXPECT_EQ(stringFromPoint(makePoint(3, 2.5f)), "{3, 2.5}");
    // The shortest form prints 0.1f as 0.1 and keeps the sign of negative zero as "-0".
    EXPECT_EQ(stringFromSize(makeSize(0.1f, -0.0f)), "{0.1, -0}");
    EXPECT_EQ(stringFromRect(makeRect(1, 2, 480, 320)), "{{1, 2}, {480, 320}}");
    // A repeating fraction, a large value, a tiny value and a very large value check that the
    // shortest output still reads back to the same floats.
    Rect odd = makeRect(1.0f / 3, 123456.7f, 1e-7f, 3e8f);
    EXPECT_EQ(rectFromString(stringFromRect(odd)), odd);
}

} // namespace geometry_strings_test
