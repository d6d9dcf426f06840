#include "core/helpers/VectorMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

TEST(VectorMath, QuadraticRootsTable)
{
    struct Case {
        double a, b, c;
        int count;
        double r0, r1;
    };
    const Case cases[] = {
        {1, -3, 2, 2, 2, 1},
        {0, 2, -4, 1, 2, 0},
        {1, 0, 1, 0, 0, 0},
        {1, 2, 1, 2, -1, -1},
        {0, 0, 1, 0, 0, 0},
        // Cancellation-prone: the small root keeps its digits.
        {1, -1e8, 1, 2, 1e8, 1e-8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        double roots[2] = {-7, -7};
        EXPECT_EQ(quadraticRoots(c.a, c.b, c.c, roots), c.count);
        if (c.count >= 1) {
            EXPECT_DOUBLE_EQ(roots[0], c.r0);
        }
        if (c.count == 2) {
            EXPECT_DOUBLE_EQ(roots[1], c.r1);
        }
        if (c.a == 1 && c.b == 0) {
            EXPECT_EQ(roots[0] + roots[1], 0);
        }
    }
    double nanRoots[2] = {5, 5};
    EXPECT_EQ(quadraticRoots(NAN, 1, 1, nanRoots), 0);
    EXPECT_EQ(nanRoots[0], 0);
}

TEST(VectorMath, VectorsAndMatrices)
{
    Point2Struct v{3, 4};
    V2Scale(&v, 10);
    EXPECT_DOUBLE_EQ(v.x, 6);
    EXPECT_DOUBLE_EQ(v.y, 8);
    Point2Struct zero{0, 0};
    V2Normalize(&zero);
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
    V2Scale(&zero, 5);
    EXPECT_EQ(zero.x, 0);
    EXPECT_DOUBLE_EQ(V2Length(&v), 10);

    Point2Struct a{1, 2}, b{3, 5}, c;
    EXPECT_DOUBLE_EQ(V2Combine(&a, &b, &c, 2, -1)->x, -1);
    EXPECT_DOUBLE_EQ(V2Lerp(&a, &b, 0.5, &c)->y, 3.5);
    EXPECT_DOUBLE_EQ(V2MakePerpendicular(&a, &c)->x, -2);
    EXPECT_DOUBLE_EQ(c.y, 1);
    V2MakePerpendicular(&a, &a); // in place
    EXPECT_DOUBLE_EQ(a.x, -2);
    EXPECT_DOUBLE_EQ(a.y, 1);
    EXPECT_DOUBLE_EQ(V2DistanceBetween2Points(&b, &c), std::sqrt(25.0 + 16.0));
    auto copy = V2Duplicate(&b);
    EXPECT_EQ(copy->y, 5);

    // Translation in row 2; a projective column that sums to 0 divides by 1.
    Matrix3Struct m;
    m.element[0][0] = 1;
    m.element[1][1] = 1;
    m.element[2][0] = 10;
    m.element[2][1] = 20;
    m.element[0][2] = 1;
    m.element[1][2] = 1;
    m.element[2][2] = -3;
    Point2Struct p{1, 2};
    V2MulPointByMatrix(&p, &m);
    EXPECT_DOUBLE_EQ(p.x, 11);
    EXPECT_DOUBLE_EQ(p.y, 22);
    Point2Struct q{2, 2};
    V2MulPointByMatrix(&q, &m);
    EXPECT_DOUBLE_EQ(q.x, 12);

    Matrix3Struct s, t, r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            s.element[i][j] = i * 3 + j;
            t.element[i][j] = i == j ? 2 : 0;
        }
    V2MatMul(&s, &t, &r);
    EXPECT_DOUBLE_EQ(r.element[1][2], 10);
    EXPECT_DOUBLE_EQ(r.element[2][0], 12);
}

TEST(VectorMath, BezierCoordinate)
{
    EXPECT_DOUBLE_EQ(bezierPoint(0, 1, 2, 3, 4), 1);
    EXPECT_DOUBLE_EQ(bezierPoint(1, 1, 2, 3, 4), 4);
    EXPECT_DOUBLE_EQ(bezierPoint(0.5, 0, 0, 1, 1), 0.5);
    EXPECT_DOUBLE_EQ(bezierTangent(0, 0, 1, 2, 3), 3);
    // Numerical derivative check.
    const double h = 1e-6;
    EXPECT_NEAR(bezierTangent(0.3, 0, 5, -2, 1), (bezierPoint(0.3 + h, 0, 5, -2, 1) - bezierPoint(0.3 - h, 0, 5, -2, 1)) / (2 * h), 1e-6);
}

TEST(VectorMath, IntegerText)
{
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"}, {7, "7"}, {-7, "-7"}, {1234567, "1234567"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (const auto& [value, text] : cases) {
        char buffer[12];
        std::memset(buffer, 'x', sizeof(buffer));
        int_to_c_string(value, buffer);
        EXPECT_STREQ(buffer, text);
    }
    char word[] = "abc";
    int_to_c_string_reverse(word);
    EXPECT_STREQ(word, "cba");
    char empty[] = "";
    int_to_c_string_reverse(empty);
    EXPECT_STREQ(empty, "");
}
