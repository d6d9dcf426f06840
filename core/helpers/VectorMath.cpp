/*
 * Computes on 2-D points, 3 x 3 matrices, quadratics and cubic curves through free functions that
 * keep no state between calls. Callers own the storage passed in by pointer, while V2New and
 * V2Duplicate hand back storage the caller then owns. No pointer is checked for null.
 */
#include "core/helpers/VectorMath.h"

#include <cmath>
#include <cstring>

double V2SquaredLength(const Point2Struct* a)
{
    return a->x * a->x + a->y * a->y;
}

double V2Length(const Point2Struct* a)
{
    return std::sqrt(V2SquaredLength(a));
}

Point2Struct* V2Negate(Point2Struct* a)
{
    a->x = -a->x;
    a->y = -a->y;
    return a;
}

Point2Struct* V2Normalize(Point2Struct* a)
{
    // The length is taken once, before x changes; measuring again for y would divide it by a
    // different number.
    const double length = V2Length(a);
    if (length != 0.0) {
        a->x /= length;
        a->y /= length;
    }
    return a;
}

Point2Struct* V2Scale(Point2Struct* a, double newLength)
{
    // (3, 4) with newLength 10 has length 5, so both parts are multiplied by 2 and give (6, 8).
    const double length = V2Length(a);
    if (length != 0.0) {
        a->x *= newLength / length;
        a->y *= newLength / length;
    }
    return a;
}

Point2Struct* V2Add(const Point2Struct* a, const Point2Struct* b, Point2Struct* c)
{
    c->x = a->x + b->x;
    c->y = a->y + b->y;
    return c;
}

Point2Struct* V2Sub(const Point2Struct* a, const Point2Struct* b, Point2Struct* c)
{
    c->x = a->x - b->x;
    c->y = a->y - b->y;
    return c;
}

double V2Dot(const Point2Struct* a, const Point2Struct* b)
{
    return a->x * b->x + a->y * b->y;
}

Point2Struct* V2Lerp(const Point2Struct* lo, const Point2Struct* hi, double alpha, Point2Struct* c)
{
    // An alpha of 0 gives lo and 1 gives hi; values outside that range are not clamped and extend
    // the line past its ends.
    c->x = lo->x + alpha * (hi->x - lo->x);
    c->y = lo->y + alpha * (hi->y - lo->y);
    return c;
}

Point2Struct* V2Combine(const Point2Struct* a, const Point2Struct* b, Point2Struct* c, double aScale, double bScale)
{
    c->x = aScale * a->x + bScale * b->x;
    c->y = aScale * a->y + bScale * b->y;
    return c;
}

Point2Struct* V2Mul(const Point2Struct* a, const Point2Struct* b, Point2Struct* c)
{
    c->x = a->x * b->x;
    c->y = a->y * b->y;
    return c;
}

double V2DistanceBetween2Points(const Point2Struct* a, const Point2Struct* b)
{
    const double dx = a->x - b->x;
    const double dy = a->y - b->y;
    return std::sqrt(dx * dx + dy * dy);
}

Point2Struct* V2MakePerpendicular(const Point2Struct* a, Point2Struct* ap)
{
    // x is saved first so that ap may be the same point as a. (3, 4) becomes (-4, 3), a quarter
    // turn.
    const double x = a->x;
    ap->x = -a->y;
    ap->y = x;
    return ap;
}

std::unique_ptr<Point2Struct> V2New(double x, double y)
{
    return std::make_unique<Point2Struct>(Point2Struct{x, y});
}

std::unique_ptr<Point2Struct> V2Duplicate(const Point2Struct* a)
{
    return std::make_unique<Point2Struct>(*a);
}

Point2Struct* V2MulPointByMatrix(Point2Struct* p, const Matrix3Struct* m)
{
    const auto& e = m->element;
    double w = p->x * e[0][2] + p->y * e[1][2] + e[2][2];
    if (w == 0.0)
        w = 1.0;
    // Both results are finished before p is written, since y still needs the old x. With an
    // identity matrix whose row 2 is (5, 7, 1), (1, 2) moves to (6, 9).
    const double x = (p->x * e[0][0] + p->y * e[1][0] + e[2][0]) / w;
    const double y = (p->x * e[0][1] + p->y * e[1][1] + e[2][1]) / w;
    p->x = x;
    p->y = y;
    return p;
}

Matrix3Struct* V2MatMul(const Matrix3Struct* a, const Matrix3Struct* b, Matrix3Struct* c)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Each element of c is stored while later sums still read a and b, which is why c has
            // to be a separate matrix.
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += a->element[i][k] * b->element[k][j];
            c->element[i][j] = sum;
        }
    return c;
}

int quadraticRoots(double a, double b, double c, double* roots)
{
    const double d = b * b - 4.0 * a * c;
    // The negated test also sends a NaN discriminant to the branch without roots.
    if (!(d >= 0.0)) {
        roots[0] = 0;
        roots[1] = 0;
        return 0;
    }
    // The sign choice keeps b and the root from cancelling each other.
    const double q = -0.5 * (b + (b < 0 ? -1.0 : 1.0) * std::sqrt(d));
    int count = 0;
    // For x^2 - 3x + 2, q is 2, giving 2 / 1 = 2 and then 2 / 2 = 1. With a of 0, q is -b and only
    // c / q remains.
    if (a != 0.0)
        roots[count++] = q / a;
    if (q != 0.0)
        roots[count++] = c / q;
    return count;
}

double bezierPoint(double t, double p0, double p1, double p2, double p3)
{
    return p0 + t * (3 * p1 - 3 * p0) + t * t * (3 * p0 - 6 * p1 + 3 * p2) + t * t * t * (p3 - p0 + 3 * p1 - 3 * p2);
}

double bezierTangent(double t, double p0, double p1, double p2, double p3)
{
    return 3 * (p1 - p0) + 2 * t * (3 * p0 - 6 * p1 + 3 * p2) + 3 * t * t * (p3 - p0 + 3 * p1 - 3 * p2);
}

void int_to_c_string(std::int32_t value, char* buffer)
{
    // The magnitude as unsigned, so that the most negative value has one.
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    int i = 0;
    // Digits come out lowest first, so -120 is built as "021-" and reversed at the end. The loop
    // runs once even for 0, which gives "0".
    do {
        buffer[i++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        buffer[i++] = '-';
    buffer[i] = '\0';
    int_to_c_string_reverse(buffer);
}

void int_to_c_string_reverse(char* text)
{
    // Empty text needs the special case, because n - 1 would wrap to a huge index.
    std::size_t n = std::strlen(text);
    for (std::size_t i = 0, j = n ? n - 1 : 0; i < j; ++i, --j) {
        const char t = text[i];
        text[i] = text[j];
        text[j] = t;
    }
}
